#pragma once
// Small makers for the military and item dialogs' controls: each control is named as the
// program knows it (tests and screenshots find them by name).
#include <QString>

#include <initializer_list>
#include <variant>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

QPushButton* NamedButton(QWidget* parent, const char* objectName, const QString& caption);
// A list in the aligned font; `multi` lets the user pick several rows with single clicks.
QListWidget* NamedList(QWidget* parent, const char* objectName, bool multi);
QLineEdit* NamedEdit(QWidget* parent, const char* objectName, const QString& text = {}, int widthInDigits = 0);

// Texts and controls in one line, held by a widget of that name (hiding it hides the line).
QWidget* NamedLine(QWidget* parent, const char* objectName, std::initializer_list<std::variant<const char*, QWidget*>> parts);

// A wait cursor while a dialog talks to the game.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
