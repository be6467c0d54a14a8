#pragma once
#include "ground/Clock.h"
#include "ground/Host.h"
#include "program/Program.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// A host that records what the core asked of the window.
class RecordingHost : public Host {
public:
    void pumpEvents() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    // Kept without the line break, as the lines read.
    void logTextChanged(const QString& line) override { logLines << QString(line).remove(QStringLiteral("\r\n")); }
    void showReport(const QString& path) override;
    bool showNotice(const QString& title, const QString& text) override
    {
        if (noticeWindow)
            notices << title + u'|' + text;
        return noticeWindow;
    }
    void message(const QString& text) override { messages << text; }
    bool confirm(const QString& text) override
    {
        questions << text;
        return confirmAnswer;
    }
    bool confirmDestructive(const QString& text) override
    {
        destructiveQuestions << text;
        return confirmAnswer;
    }
    void pressStart() override { ++startPresses; }
    void refreshRoleList() override { ++roleListRefreshes; }
    QString roleListLine(int role) const override { return roleLines.value(role); }
    void setFramesEnabled(bool enabled) override { framesEnabled.push_back(enabled); }
    void setQuizMode(bool quiz) override { quizModes.push_back(quiz); }

    // Runs on every pump: a test's stand-in for a timer or a click arriving during a wait.
    std::function<void()> onPump;
    int pumps = 0;
    int startPresses = 0;
    int roleListRefreshes = 0;
    QMap<int, QString> roleLines;   // what the role list shows, by role
    std::vector<bool> framesEnabled;   // every call, in order
    std::vector<bool> quizModes;
    QStringList logLines;
    QStringList messages;
    QStringList questions;      // every confirm(), answered with confirmAnswer
    QStringList destructiveQuestions;   // every confirmDestructive() (Cancel preselected), likewise
    bool confirmAnswer = true;
    bool noticeWindow = true;   // false: a host without a window, as headless play is
    QStringList notices;        // "title|text" of every notice shown whole
    QStringList reportPaths;
    QStringList reportTexts;   // the report files' contents as the viewer read them (code page)
};

// A Program on a manual clock and a recording host, in a fresh temporary program folder,
// with its own secret key file.
class TestProgram {
public:
    TestProgram();
    QString dir() const { return folder.path(); }
    // Reads Setting.ini again into a fresh program (what a restart would see).
    void reload();

    QTemporaryDir folder;
    ManualClock clock;
    RecordingHost host;
    Program p;
    QStringList warnings;
};

// Raw text of a file (code page), for assertions about what is on disk.
QString ReadFileText(const QString& path);
