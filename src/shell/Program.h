#pragma once
#include "roles/IniFile.h"
#include "roles/RoleRecord.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class Host;

// Everything the program shares: the role table, the live login, the log, the program-wide
// settings. Created once (main, or a test) and passed by reference to every operation.
struct Program {
    Program(Clock& clock, Host& host, const QString& programDir);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Clock* clock;
    Host* host;

    // Folders and the settings file.
    QString programDir;
    QString dataDir() const;          // holds the daily log files
    QString settingsPath() const;     // programDir/Setting.ini
    QString dailyLogPath() const;     // today's log file: data folder / "Log" + yyyyMMdd + ".txt"
    IniFile settings;

    // The role table: Roles[1 .. capacity]; entry 0 is unused.
    int capacity = RoleCapacity;
    std::vector<RoleRecord> Roles;
    qint16 RoleCount = 0;
    qint16 SelectedRole = 0;
    qint16 CurrentRole = 0;
    bool Running = false;

    // The live game session and the log.
    QString LastMessage;
    QString GatewayUrl;
    quint8 LoginFailures = 0;
    QString LogText;
    bool LogWindowOpen = false;
    qint32 TrafficChars = 0;

    // Program-wide settings of "UserInfo".
    qint32 QuestionTime = 30;
    qint32 HttpTimeOutMs = 5000;
    QString BrowserPath;

    // Scheduler state shared with the window.
    bool SchedulerIdle = true;
    std::vector<bool> RoleTicked;     // 1 .. capacity
    qint16 CycleRole = 1;
    quint32 TickStart = 0;            // tick count at the start of the running tick

    // Texts handed to and back from the pickers.
    QString PickedRoles;
    QString ChooserText;

    // Where program-wide warnings go (role 0 log lines once the activity log is wired in).
    std::function<void(const QString&)> warn;
    bool warnedUndecodable = false;

    RoleRecord& role(int i) { return Roles[static_cast<size_t>(i)]; }
};
