#pragma once
// The long-play check: the real program (scheduler, portal logins over loopback HTTP, every
// task) against the simulated world, both on one manual clock that jumps to the next moment
// anything is due, so that game days pass in seconds. What it finds is told by check, role,
// task and game day.
#include "Recorder.h"
#include "Scenario.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace longplay {

struct Finding {
    QString check;     // "progress", "busy", "spending", "growth", "stored"
    int role = 0;      // 0: the program's, not one role's
    int task = NoTask;
    int day = 0;       // 0: the whole run
    QString text;
    std::optional<KnownFault> known;   // the scenario's exemption it falls under
};

struct DayFigures {
    int day = 0;
    double wallSeconds = 0;
    qint64 requests = 0;
    qint64 rssKb = 0;
    qint64 logBytes = 0;     // the day's log file
    int reports = 0;         // report windows opened
};

struct Outcome {
    QString scenario;
    int roles = 0;
    int days = 0;
    double wallSeconds = 0;
    qint64 requests = 0;
    std::map<int, TaskTally> tasks;
    std::map<std::pair<int, int>, RoleDay> roleDays;
    std::vector<DayFigures> dayFigures;
    std::vector<Refusal> mostRefused;   // what the game refused most often
    std::vector<Finding> findings;
    std::vector<KnownFault> unusedExemptions;   // listed, but nothing fell under them

    bool passed() const;   // no finding outside the exemptions
};

struct RunOptions {
    QString folder;        // the program folder to use, kept with the world's request log; empty: a temporary one
    bool keepSessions = true;   // false: [UserInfo] KeepSessions 0, one shared session
    std::function<void(const QString&)> progress;   // a line per game day
};

// Throws std::runtime_error when the scenario cannot be set up.
Outcome Play(const Scenario& scenario, const RunOptions& options = {});

// The report: per task runs, successes, refusals and requests; per role and game day requests
// and logins; per game day wall time, requests and memory; then the findings.
QString ReportText(const Outcome& outcome);

// Requests and logins per role and game day, on average.
struct RoleDayMeans {
    double requests = 0;
    double logins = 0;
};
RoleDayMeans MeansPerRoleDay(const Outcome& outcome);
// The same scenario played with kept sessions and with one shared session: logins and requests
// per role-day side by side, and the work each did (successes per task, findings).
QString SessionsComparisonText(const Outcome& kept, const Outcome& shared);

}  // namespace longplay
