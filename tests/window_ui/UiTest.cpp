/*
 * Sets up what a window test runs on: roles go into the program record and its settings file
 * first, then the window opens on that record, and the list helpers read back its rows.
 */
#include "UiTest.h"

#include "support/UiApp.h"

#include <QListWidget>

QApplication& TestApp() { return UiTestApp(); }

// The window was built on t.p, so it must go before t does.
MainWindowTest::~MainWindowTest() { window.reset(); }

void MainWindowTest::addRole(const QString& server, const QString& name, const QString& taskList)
{
    // Numbers start at 1: the first call raises RoleCount from 0 to 1 and fills role(1).
    const int n = ++t.p.RoleCount;
    RoleRecord& r = t.p.role(n);
    r.GameCop = QStringLiteral("官方");
    r.GameServer = server;
    r.GamePlayerName = name;
    r.GamePlayerNation = QStringLiteral("魏");
    SaveRoleSettings(t.p, static_cast<quint8>(n), SaveResetDefaults);
    // Set after the save and written by its own call, so record and file both hold the given list.
    r.TaskList = taskList;
    WriteIniValue(t.p, RoleSection(n), QStringLiteral("TaskList"), taskList);
}

TestWindow& MainWindowTest::open()
{
    // A second call destroys the earlier window, leaving references to it dangling.
    window = std::make_unique<TestWindow>(t.p);
    window->show();
    QCoreApplication::processEvents();
    return *window;
}

QStringList MainWindowTest::lines(const char* list)
{
    QStringList texts;
    auto& widget = find<QListWidget>(list);
    for (int k = 0; k < widget.count(); ++k)
        texts << widget.item(k)->text();
    return texts;
}

// One entry per row, in row order; a partially checked row counts as false.
std::vector<bool> MainWindowTest::ticks(const char* list)
{
    std::vector<bool> ticked;
    auto& widget = find<QListWidget>(list);
    for (int k = 0; k < widget.count(); ++k)
        ticked.push_back(widget.item(k)->checkState() == Qt::Checked);
    return ticked;
}
