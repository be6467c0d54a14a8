#pragma once
#include "program/Program.h"
#include "program/Settings.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"
#include "window/main/frmMain.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The one QApplication of the test program, on the offscreen platform unless told otherwise.
QApplication& TestApp();

// The main window with its message boxes answered by the test.
class TestWindow : public frmMain {
public:
    using frmMain::frmMain;
    void message(const QString& text) override { messages << text; }
    bool confirm(const QString& text) override
    {
        questions << text;
        return answer;
    }
    QStringList messages;
    QStringList questions;
    bool answer = true;
};

// A program folder with roles in its settings file, and the main window opened on it.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() { TestApp(); }
    ~MainWindowTest() override;

    // Stores role RoleCount + 1 in the settings file (before the window opens).
    void addRole(const QString& server, const QString& name, const QString& taskList = QString());
    TestWindow& open();
    template <typename T>
    T& find(const char* objectName)
    {
        T* widget = window->findChild<T*>(QString::fromLatin1(objectName));
        if (!widget) {
            ADD_FAILURE() << "no control " << objectName;
            std::abort();
        }
        return *widget;
    }
    // The texts of a list's lines, and which lines are ticked.
    QStringList lines(const char* list);
    std::vector<bool> ticks(const char* list);

    TestProgram t;
    std::unique_ptr<TestWindow> window;
};
