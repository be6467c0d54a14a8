#pragma once
// The one QApplication of a widget test program (a folder ending in _ui), on the offscreen
// platform unless told otherwise. Header-only: the support library links no widgets.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

inline QApplication& UiTestApp()
{
    static int argc = 1;
    static char name[] = "quillmoor_ui_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own globals may be gone by the time static objects are.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A dialog's control by its name; the test fails at once when there is none.
template <typename T>
T& Control(const QWidget& dialog, const char* objectName)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(objectName));
    if (!widget) {
        ADD_FAILURE() << "no control " << objectName;
        std::abort();
    }
    return *widget;
}
