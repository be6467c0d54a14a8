#pragma once
// Small makers for the military and item dialogs' controls: each control is named as the
// program knows it (tests and screenshots find them by name).
#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <variant>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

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

// While a dialog talks to the game its controls are disabled, so a click during the wait does
// not start another read, and the cursor waits; both come back on every way out.
class DialogBusy {
public:
    explicit DialogBusy(QWidget* dialog);
    ~DialogBusy();
    DialogBusy(const DialogBusy&) = delete;
    DialogBusy& operator=(const DialogBusy&) = delete;

private:
    std::vector<QPointer<QWidget>> disabled_;
    WaitCursor wait_;
};
