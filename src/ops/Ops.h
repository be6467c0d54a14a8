#pragma once
#include <QString>

#include <memory>

struct Program;
class Webhook;

// What keeps a program running for weeks on a server: notices to the user's webhook, the
// status file for `quillmoor status`, and the retention of the daily logs. Owned by Program;
// without it (most tests) the functions below do nothing but count.
struct Ops {
    std::unique_ptr<Webhook> webhook;
    QString sender;               // names this program and machine in every notice
    int keepLogDays = DefaultKeepLogDays;
    double prunedDay = -1;        // the day whose logs were last pruned
    double statusWritten = -1;    // when the status file was last written

    static constexpr int DefaultKeepLogDays = 30;
    static constexpr double StatusEverySeconds = 5;
    static constexpr int FailedVisitsNotice = 3;   // failed login visits in a row that are told
    ~Ops();
};

// Settings of "UserInfo": the webhook (off while empty; sealed at rest) and the days the
// daily logs are kept.
inline const QString WebhookUrlKey = QStringLiteral("WebhookUrl");
inline const QString LogKeepDaysKey = QStringLiteral("LogKeepDays");

// Start-up of play or the window: reads the settings, prunes the old logs, writes the status.
void InstallOps(Program& p);
// Every scheduler tick, also while paused: failed notices into the log, the logs of past days
// once per day (at start and after midnight), the status file every few seconds.
void TickOps(Program& p);
// Sends a notice to the webhook, if one is set, without waiting for it.
void Notify(Program& p, const QString& text);
// A scheduler visit logged the role in, or failed to; the third failure in a row is told.
void NoteLoginVisit(Program& p, quint8 role, bool loggedIn);
// A role's failed login paused it alone until the given time (told once per pause).
void NoteRolePaused(Program& p, quint8 role, double until);
// Play started or stopped (stopping is told).
void NotePlayStarted(Program& p);
void NotePlayStopped(Program& p);
// The program ends: waits a few seconds for the notices still being sent, logs their
// failures, writes the last status.
void FinishOps(Program& p);
