#pragma once
#include <QString>

class QWidget;

// Shows a report file read-only in a maximised window (the program's stand-in for Notepad).
// The file is read before this returns, so the caller may delete it at once.
void ShowReportWindow(const QString& path, QWidget* parent = nullptr);
