#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct Program;

// What a running play or window knows of its roles and nobody else can see: who is logged in,
// whose logins fail, and the next run of every ticked task. It writes this to
// data/status.json (owner-only, atomically) for `quillmoor status`.
QString PlayStatusPath(const Program& p);
QJsonObject PlayStatusJson(const Program& p);
bool WritePlayStatus(const Program& p);

// The status report of the roles of p's settings file (loaded), with what the file of the
// program that runs on the folder says (liveProcess: its process id, 0 when none runs).
// Keys: running, pid, paused_until, quiz, updated, roles[{role, channel, server, name, login,
// failed_visits, paused_until, session, session_since, tasks[{task, name, next}]}]. "next" is the
// task list's own text of the time; a role's paused_until is set while its failed login rests it
// alone; session is "kept" while the role keeps its game session, opened at session_since.
QJsonObject StatusReport(Program& p, const QJsonObject& statusFile, qint64 liveProcess);
// The report for a person: a line on play, then one line per role.
QStringList StatusLines(const QJsonObject& report);
