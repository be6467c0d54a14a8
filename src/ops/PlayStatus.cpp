#include "ops/PlayStatus.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Wait.h"
#include "program/ListLines.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "program/TurnRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
QString LoginState(const Program& p, int n)
{
    const RoleRecord& r = p.Roles[static_cast<size_t>(n)];
    if (n == p.CurrentRole && !p.GatewayUrl.isEmpty())
        return QStringLiteral("logged in");
    if (LoginPaused(r.turns, p.clock->now()))
        return QStringLiteral("paused");
    if (r.failedLoginVisits > 0)
        return QStringLiteral("login failing");
    if (!p.RoleTicked[static_cast<size_t>(n)])
        return QStringLiteral("unticked");
    return QStringLiteral("waiting");
}

// Returns an empty object when no entry matches, which StatusReport reads as a role the running
// program does not have in play.
QJsonObject RoleOf(const QJsonObject& file, int n, const RoleRecord& r)
{
    for (const QJsonValue v : file.value(QStringLiteral("roles")).toArray()) {
        const QJsonObject o = v.toObject();
        // The same role: the position may have moved under a role list changed meanwhile.
        if (o.value(QStringLiteral("role")).toInt() == n && o.value(QStringLiteral("user")).toString() == r.GameUser
            && o.value(QStringLiteral("server")).toString() == r.GameServer)
            return o;
    }
    return {};
}

QString Field(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// When the role's kept session was opened; 0 when it keeps none.
double KeptSince(const Program& p, int n)
{
    const KeptSession* s = p.Sessions.find(static_cast<quint8>(n));
    return s ? s->openedAt : 0.0;
}
}

QString PlayStatusPath(const Program& p) { return QDir(p.dataDir()).filePath(QStringLiteral("status.json")); }

QJsonObject PlayStatusJson(const Program& p)
{
    QJsonArray roles;
    for (int n = 1; n <= p.RoleCount; ++n) {
        const RoleRecord& r = p.Roles[static_cast<size_t>(n)];
        QJsonArray tasks;
        for (int k = 0; k < TaskCount; ++k)
            if (TaskTicked(r.TaskList, k))
                tasks.append(QJsonObject{{QStringLiteral("task"), k}, {QStringLiteral("due"), TaskDue(r, k)}});
        roles.append(QJsonObject{{QStringLiteral("role"), n},
                                 {QStringLiteral("user"), r.GameUser},
                                 {QStringLiteral("server"), r.GameServer},
                                 {QStringLiteral("login"), LoginState(p, n)},
                                 {QStringLiteral("failed_visits"), r.failedLoginVisits},
                                 {QStringLiteral("paused_until"), LoginPaused(r.turns, p.clock->now()) ? r.turns.restUntil : 0.0},
                                 {QStringLiteral("session_since"), KeptSince(p, n)},
                                 {QStringLiteral("tasks"), tasks}});
    }
    return {{QStringLiteral("pid"), QCoreApplication::applicationPid()},
            {QStringLiteral("updated"), p.clock->now()},
            {QStringLiteral("running"), p.Running},
            {QStringLiteral("paused_until"), p.PauseUntil > p.clock->now() ? p.PauseUntil : 0.0},
            {QStringLiteral("quiz"), p.Quiz.active},
            {QStringLiteral("roles"), roles}};
}

bool WritePlayStatus(const Program& p)
{
    QSaveFile file(PlayStatusPath(p));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(PlayStatusJson(p)).toJson(QJsonDocument::Indented));
    // A failed write above also shows up here: commit then returns false and the former status
    // file stays.
    return file.commit();
}

QJsonObject StatusReport(Program& p, const QJsonObject& statusFile, qint64 liveProcess)
{
    const bool live = liveProcess != 0 && statusFile.value(QStringLiteral("pid")).toInteger() == liveProcess;
    const QJsonObject file = live ? statusFile : QJsonObject();
    const double pausedUntil = file.value(QStringLiteral("paused_until")).toDouble();
    QJsonArray roles;
    for (int n = 1; n <= p.RoleCount; ++n) {
        const RoleRecord& r = p.role(n);
        const QJsonObject known = RoleOf(file, n, r);
        QJsonArray tasks;
        for (int k = 0; k < TaskCount; ++k) {
            if (!TaskTicked(r.TaskList, k))
                continue;
            double due = 0;
            for (const QJsonValue t : known.value(QStringLiteral("tasks")).toArray())
                if (t.toObject().value(QStringLiteral("task")).toInt() == k)
                    due = t.toObject().value(QStringLiteral("due")).toDouble();
            tasks.append(QJsonObject{{QStringLiteral("task"), k},
                                     {QStringLiteral("name"), TaskName(k).trimmed()},
                                     {QStringLiteral("next"), FormatDue(p, due).trimmed()}});
        }
        const QString login = !live ? QStringLiteral("stopped")
                              : known.isEmpty() ? QStringLiteral("not in play")   // added since play started
                                                : Field(known, "login");
        const double rolePausedUntil = live ? known.value(QStringLiteral("paused_until")).toDouble() : 0;
        const double sessionSince = live ? known.value(QStringLiteral("session_since")).toDouble() : 0;
        roles.append(QJsonObject{{QStringLiteral("role"), n},
                                 {QStringLiteral("channel"), r.GameCop},
                                 {QStringLiteral("server"), r.GameServer},
                                 {QStringLiteral("name"), r.GamePlayerName},
                                 {QStringLiteral("login"), login},
                                 {QStringLiteral("failed_visits"), known.value(QStringLiteral("failed_visits")).toInt()},
                                 {QStringLiteral("paused_until"), rolePausedUntil > 0 ? FormatGeneralDate(rolePausedUntil) : QString()},
                                 {QStringLiteral("session"), sessionSince > 0 ? QStringLiteral("kept") : QString()},
                                 {QStringLiteral("session_since"), sessionSince > 0 ? FormatGeneralDate(sessionSince) : QString()},
                                 {QStringLiteral("tasks"), tasks}});
    }
    return {{QStringLiteral("running"), live && file.value(QStringLiteral("running")).toBool()},
            {QStringLiteral("pid"), live ? liveProcess : 0},
            {QStringLiteral("paused_until"), pausedUntil > 0 ? FormatGeneralDate(pausedUntil) : QString()},
            {QStringLiteral("quiz"), file.value(QStringLiteral("quiz")).toBool()},
            {QStringLiteral("updated"), live ? FormatGeneralDate(file.value(QStringLiteral("updated")).toDouble()) : QString()},
            {QStringLiteral("roles"), roles}};
}

QStringList StatusLines(const QJsonObject& report)
{
    QString play;
    if (report.value(QStringLiteral("pid")).toInteger() == 0) {
        play = QStringLiteral("play: not running");
    } else {
        play = QStringLiteral("play: %1 (process %2, as of %3)")
                   .arg(report.value(QStringLiteral("running")).toBool() ? QStringLiteral("running") : QStringLiteral("stopped"))
                   .arg(report.value(QStringLiteral("pid")).toInteger())
                   .arg(Field(report, "updated"));
        if (!Field(report, "paused_until").isEmpty())
            play += QStringLiteral(", paused until ") + Field(report, "paused_until");
        if (report.value(QStringLiteral("quiz")).toBool())
            play += QStringLiteral(", quiz running");
    }
    QStringList lines{play};
    for (const QJsonValue v : report.value(QStringLiteral("roles")).toArray()) {
        const QJsonObject r = v.toObject();
        QString login = Field(r, "login");
        if (!Field(r, "paused_until").isEmpty())
            login += QStringLiteral(" until ") + Field(r, "paused_until");
        const int failed = r.value(QStringLiteral("failed_visits")).toInt();
        if (failed > 0)
            login += QStringLiteral(" (%1 visits)").arg(failed);
        const QString session = Field(r, "session_since").isEmpty() ? QString() : QStringLiteral("session since ") + Field(r, "session_since");
        QStringList tasks;
        for (const QJsonValue t : r.value(QStringLiteral("tasks")).toArray()) {
            const QString next = Field(t.toObject(), "next");
            tasks << Field(t.toObject(), "name") + (next.isEmpty() ? QString() : QLatin1Char(' ') + next);
        }
        lines << (PadText(QString::number(r.value(QStringLiteral("role")).toInt()), 4) + PadText(Field(r, "channel"), 16)
                  + PadText(Field(r, "server"), 12) + PadText(Field(r, "name"), 20) + PadText(login, 26)
                  + (session.isEmpty() ? QString() : PadText(session, 34))
                  + (tasks.isEmpty() ? QStringLiteral("no tasks ticked") : tasks.join(QStringLiteral("; "))))
                     .trimmed();
    }
    return lines;
}
