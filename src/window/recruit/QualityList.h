#pragma once
class QComboBox;
class QWidget;

// The quality choices of the recruitment dialogs (传说4星 .. 普通), showing `quality` (the first
// choice when the list does not offer it).
QComboBox* QualityList(QWidget* parent, const char* objectName, int quality);
