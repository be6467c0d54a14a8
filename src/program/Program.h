#pragma once
#include "ground/GameError.h"
#include "ground/RunContext.h"
#include "net/HttpProxy.h"
#include "net/Js.h"
#include "program/KeptSessions.h"
#include "program/QuizState.h"
#include "store/IniFile.h"
#include "store/RoleRecord.h"

#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class Host;
class WinInetHttp;
struct Ops;

// Everything the program shares: the role table, the live login, the log, the program-wide
// settings. Created once (main, or a test) and passed by reference to every operation. Its
// clock, host, folder and traffic count are the RunContext the lower floors see.
struct Program : RunContext {
    Program(Clock& clock, Host& host, const QString& programDir);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Folders and the settings file (programDir is the RunContext's).
    QString dataDir() const;          // holds the daily log files
    QString settingsPath() const;     // programDir/Setting.ini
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
    QString LogText;                  // newest line first, at most LogTextLimit characters
    bool LogWindowOpen = false;

    // The transport. Slot 0 is the general reader, slot 1 keeps a second answer while the
    // first stays loaded, slot 2 is where CheckGameResult judges answers. The shared client
    // carries the live role's cookies; a login starting afresh replaces it (NewHttpClient).
    // Start-up applies HttpTimeOutMs to it.
    std::array<Js, 3> JsSlots;
    std::shared_ptr<WinInetHttp> Http;
    WinInetHttp& NewHttpClient();
    // The proxy of the role whose login runs or is live: every new client takes it up.
    HttpProxy SessionProxy;
    // The sessions of the roles logged in earlier (the live one among them), for switching
    // back without a login.
    KeptSessions Sessions;
    // Lets go of every client, the live one and the kept ones, and so of their connections
    // (a server about to stop need not wait for them). No request may follow.
    void closeClients();

    // What later features plug into a login (EnsureLogin): the refreshes run after every new
    // login unless the caller skips them (buildings, backpack, garrison, in that order), and the
    // item use of the action-point top-up (role, comma list of item names; true when one was used).
    std::vector<std::function<void(Program&, quint8)>> PostLoginRefreshes;
    std::function<bool(Program&, quint8, const QString&)> UseItemForExecution;
    // The tavern's recruitment for the troops (role, arms, roster size wanted, 0 = the tavern's
    // maximum; true when the roster holds that many), for the small accounts' tribute run.
    std::function<bool(Program&, quint8, const QString& arms, int limit)> RecruitGeneralsByArm;

    // Program-wide settings of "UserInfo".
    qint32 QuestionTime = 30;
    qint32 HttpTimeOutMs = 5000;
    QString BrowserPath;
    QString WebAddress;               // the web page of play ("127.0.0.1:8480"); empty: none

    // The daily quiz: its bank and the round of the quiz mode.
    QuizState Quiz;

    // Scheduler state shared with the window.
    bool SchedulerIdle = true;
    std::vector<bool> RoleTicked;     // 1 .. capacity
    qint16 CycleRole = 1;
    double PauseUntil = 0;            // no tick runs before this time
    quint32 TickStart = 0;            // tick count at the start of the running tick
    // Play stops without waiting for the running tick: its next request throws PlayStopped.
    bool StopRequested = false;
    void throwIfStopping() const
    {
        if (StopRequested)
            throw PlayStopped();
    }

    // The captcha text of the current gfan login: recognised, or confirmed in the captcha dialog.
    QString CaptchaText;

    // Texts handed to and back from the pickers.
    QString PickedRoles;
    QString ChooserText;
    // The order the equipment tools visit generals in: ",3,1," = general 3, then general 1.
    QString EquipOrder = QStringLiteral(",");

    // Where program-wide warnings go: role 0 log lines unless a command line mode prints them.
    std::function<void(const QString&)> warn;
    // Told of every line WriteLog puts in front of LogText (the web page's log).
    std::function<void(const QString& line)> onLogLine;
    // Serves the web page of play on a changed address at once, where the program can (the
    // window): false when it cannot, and what to tell the user either way.
    std::function<bool(const QString& address, QString* message)> serveWebPage;
    bool warnedUndecodable = false;
    QSet<QString> toldUnwritable;     // files whose failed writes were told (once each)

    RoleRecord& role(int i) { return Roles[static_cast<size_t>(i)]; }

    // Running for weeks (src/ops): notices to the user's webhook, the status file, old logs.
    // Absent in most tests; every ops function then does nothing.
    // Shared only so that Program need not know Ops to delete it.
    std::shared_ptr<Ops> ops;
};

// Marks the scheduler busy for a scope: SchedulerIdle is set again on every way out of it.
struct SchedulerBusy {
    Program& p;
    explicit SchedulerBusy(Program& prog) : p(prog) { p.SchedulerIdle = false; }
    ~SchedulerBusy() { p.SchedulerIdle = true; }
    SchedulerBusy(const SchedulerBusy&) = delete;
    SchedulerBusy& operator=(const SchedulerBusy&) = delete;
};
