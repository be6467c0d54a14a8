#include "LongPlay.h"

#include "shell/Tasks.h"

#include <QTextStream>

namespace longplay {

namespace {

QString TaskTitle(int task)
{
    return task == NoTask ? QStringLiteral("(登录、刷新)") : QStringLiteral("%1 %2").arg(task, 2).arg(TaskName(task).trimmed());
}

QString FindingLine(const Finding& f)
{
    QString where = f.role ? QStringLiteral("role %1").arg(f.role) : QStringLiteral("program");
    if (f.task != NoTask)
        where += QStringLiteral(", ") + TaskName(f.task).trimmed();
    if (f.day)
        where += QStringLiteral(", day %1").arg(f.day);
    return QStringLiteral("%1 [%2] %3").arg(f.check, where, f.text);
}

}  // namespace

QString ReportText(const Outcome& o)
{
    QString text;
    QTextStream out(&text);
    out << "Long play \"" << o.scenario << "\": " << o.roles << " roles, " << o.days << " game days, " << o.requests
        << " requests, " << QString::number(o.wallSeconds, 'f', 1) << " s\n\n";

    out << "Tasks                      runs  requests  successes  refusals\n";
    for (const auto& [task, t] : o.tasks)
        out << TaskTitle(task).leftJustified(24) << QString::number(t.runs).rightJustified(7)
            << QString::number(t.requests).rightJustified(10) << QString::number(t.successes).rightJustified(11)
            << QString::number(t.refusals).rightJustified(10) << "\n";

    out << "\nRequests / logins per role and game day\nrole";
    for (int day = 1; day <= o.days; ++day)
        out << QStringLiteral("day %1").arg(day).rightJustified(13);
    out << "\n";
    qint64 requests = 0, logins = 0, roleDays = 0;
    for (int role = 1; role <= o.roles; ++role) {
        out << QString::number(role).rightJustified(4);
        for (int day = 1; day <= o.days; ++day) {
            const auto it = o.roleDays.find({role, day});
            const RoleDay d = it == o.roleDays.end() ? RoleDay{} : it->second;
            out << QStringLiteral("%1 / %2").arg(d.requests).arg(d.logins).rightJustified(13);
            requests += d.requests;
            logins += d.logins;
            ++roleDays;
        }
        out << "\n";
    }
    if (roleDays)
        out << "mean per role-day: " << QString::number(double(requests) / roleDays, 'f', 1) << " requests, "
            << QString::number(double(logins) / roleDays, 'f', 1) << " logins\n";

    out << "\nGame day   wall s   requests   RSS kB   log bytes   reports\n";
    for (const DayFigures& d : o.dayFigures)
        out << QString::number(d.day).rightJustified(8) << QString::number(d.wallSeconds, 'f', 1).rightJustified(9)
            << QString::number(d.requests).rightJustified(11) << QString::number(d.rssKb).rightJustified(9)
            << QString::number(d.logBytes).rightJustified(12) << QString::number(d.reports).rightJustified(10) << "\n";

    out << "\nRefused most often (role, task: request -> answer)\n";
    for (const Refusal& r : o.mostRefused)
        out << QString::number(r.times).rightJustified(8) << "  role " << r.role << ", " << TaskTitle(r.task).trimmed() << ": "
            << r.request.left(90) << " -> " << r.answer.left(70) << "\n";

    int open = 0, known = 0;
    for (const Finding& f : o.findings)
        (f.known ? known : open) += 1;
    out << "\nFindings: " << open << " open, " << known << " known\n";
    for (const Finding& f : o.findings)
        if (!f.known)
            out << "  FAIL  " << FindingLine(f) << "\n";
    for (const Finding& f : o.findings)
        if (f.known)
            out << "  known " << FindingLine(f) << "  (" << f.known->reason << ")\n";
    for (const KnownFault& k : o.unusedExemptions)
        out << "  exemption that nothing fell under (cured?): " << k.check << " " << k.task << " (" << k.reason << ")\n";
    out.flush();
    return text;
}

}  // namespace longplay
