/*
 * Turns the Outcome of a finished run into plain text for a reader. ReportText lays out one run as
 * fixed-width tables followed by its findings, and SessionsComparisonText sets two runs of the
 * same scenario side by side. Both take their averages from MeansPerRoleDay, so the figures of the
 * two texts can be compared. The outcomes are only read, and each text is built in a local string
 * through a stream.
 */
#include "LongPlay.h"

#include "program/Tasks.h"

#include <QTextStream>

#include <algorithm>

namespace longplay {

namespace {

// The number is padded to two places so that 3 and 12 line up in the tables; the refusal lines
// trim that space off again. NoTask gets a fixed label instead of a name lookup.
QString TaskTitle(int task)
{
    return task == NoTask ? QStringLiteral("(登录、刷新)") : QStringLiteral("%1 %2").arg(task, 2).arg(TaskName(task).trimmed());
}

// Role 0 stands for the program as a whole, and an unset task or day is left out. Role 2 on day 3
// without a task gives "check [role 2, day 3] text".
QString FindingLine(const Finding& f)
{
    QString where = f.role ? QStringLiteral("role %1").arg(f.role) : QStringLiteral("program");
    if (f.task != NoTask)
        where += QStringLiteral(", ") + TaskName(f.task).trimmed();
    if (f.day)
        where += QStringLiteral(", day %1").arg(f.day);
    // All three values go in with one arg call, so a "%1" inside a finding's text is not taken for
    // a placeholder.
    return QStringLiteral("%1 [%2] %3").arg(f.check, where, f.text);
}

}  // namespace

QString ReportText(const Outcome& o)
{
    QString text;
    QTextStream out(&text);
    out << "Long play \"" << o.scenario << "\": " << o.roles << " roles, " << o.days << " game days, " << o.requests
        << " requests, " << QString::number(o.wallSeconds, 'f', 1) << " s\n\n";

    // The widths in the rows must match this heading: 24 for the title, then 7, 10, 11 and 10.
    out << "Tasks                      runs  requests  successes  refusals\n";
    for (const auto& [task, t] : o.tasks)
        out << TaskTitle(task).leftJustified(24) << QString::number(t.runs).rightJustified(7)
            << QString::number(t.requests).rightJustified(10) << QString::number(t.successes).rightJustified(11)
            << QString::number(t.refusals).rightJustified(10) << "\n";

    out << "\nRequests / logins per role and game day\nrole";
    for (int day = 1; day <= o.days; ++day)
        out << QStringLiteral("day %1").arg(day).rightJustified(13);
    out << "\n";
    for (int role = 1; role <= o.roles; ++role) {
        out << QString::number(role).rightJustified(4);
        for (int day = 1; day <= o.days; ++day) {
            // A role with nothing recorded on a day prints a default RoleDay, which keeps its
            // later days under the right headings.
            const auto it = o.roleDays.find({role, day});
            const RoleDay d = it == o.roleDays.end() ? RoleDay{} : it->second;
            out << QStringLiteral("%1 / %2").arg(d.requests).arg(d.logins).rightJustified(13);
        }
        out << "\n";
    }
    if (o.roles > 0 && o.days > 0) {
        const RoleDayMeans means = MeansPerRoleDay(o);
        out << "mean per role-day: " << QString::number(means.requests, 'f', 1) << " requests, "
            << QString::number(means.logins, 'f', 1) << " logins\n";
    }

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
    // The conditional picks which counter to raise; a null known pointer means the finding is
    // open.
    for (const Finding& f : o.findings)
        (f.known ? known : open) += 1;
    out << "\nFindings: " << open << " open, " << known << " known\n";
    // Two passes over the same list put the open findings before the known ones.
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

// Divides by roles times days, not by the number of entries, so idle role-days pull the mean down:
// 60 requests over 2 roles and 3 days give 10, even if only 4 role-days have entries.
RoleDayMeans MeansPerRoleDay(const Outcome& o)
{
    RoleDayMeans means;
    const double roleDays = double(o.roles) * o.days;
    // Without roles or days there is nothing to divide by, and the default means are returned.
    if (roleDays <= 0)
        return means;
    for (const auto& [key, d] : o.roleDays) {
        // Only the cells that ReportText prints in its grid count towards the mean.
        if (key.first < 1 || key.first > o.roles || key.second < 1 || key.second > o.days)
            continue;
        means.requests += double(d.requests);
        means.logins += double(d.logins);
    }
    means.requests /= roleDays;
    means.logins /= roleDays;
    return means;
}

QString SessionsComparisonText(const Outcome& kept, const Outcome& shared)
{
    QString text;
    QTextStream out(&text);
    const RoleDayMeans k = MeansPerRoleDay(kept);
    const RoleDayMeans s = MeansPerRoleDay(shared);
    // The ratio has one decimal, so 50 against 4 gives "12.5x"; a zero divisor gives "-".
    const auto times = [](double a, double b) { return b > 0 ? QString::number(a / b, 'f', 1) + u'x' : QStringLiteral("-"); };
    out << "Kept sessions against one shared session (KeepSessions 0), the same scenario\n"
        << "per role-day                kept     shared   shared/kept\n"
        << "logins              " << QString::number(k.logins, 'f', 1).rightJustified(12)
        << QString::number(s.logins, 'f', 1).rightJustified(11) << times(s.logins, k.logins).rightJustified(14) << "\n"
        << "requests            " << QString::number(k.requests, 'f', 1).rightJustified(12)
        << QString::number(s.requests, 'f', 1).rightJustified(11) << times(s.requests, k.requests).rightJustified(14) << "\n";
    // The percentage divides by the shared run's requests, so this line needs them above zero.
    // With 80 kept and 120 shared it says 33% fewer.
    if (s.logins > 0 && s.requests > 0)
        out << "kept sessions: " << times(s.logins, k.logins) << " fewer logins, "
            << QString::number(100 * (1 - k.requests / s.requests), 'f', 0)
            << "% fewer requests (the goal: ten times fewer logins, a third fewer requests)\n";

    out << "\nWork done (successes)        kept     shared\n";
    // Merges both runs by task number. A task that only one run has still gets a row, with 0 for
    // the other, because the map creates the pair zeroed.
    std::map<int, std::pair<qint64, qint64>> work;
    for (const auto& [task, t] : kept.tasks)
        work[task].first = t.successes;
    for (const auto& [task, t] : shared.tasks)
        work[task].second = t.successes;
    for (const auto& [task, w] : work)
        if (task != NoTask)
            out << TaskTitle(task).leftJustified(24) << QString::number(w.first).rightJustified(10)
                << QString::number(w.second).rightJustified(11) << "\n";
    const auto open = [](const Outcome& o) {
        return std::count_if(o.findings.begin(), o.findings.end(), [](const Finding& f) { return !f.known; });
    };
    out << "(the quiz's own logins are in its line: it logs roles in inside its task)\n";
    out << QStringLiteral("findings open").leftJustified(24) << QString::number(open(kept)).rightJustified(10)
        << QString::number(open(shared)).rightJustified(11) << "\n";
    out.flush();
    return text;
}

}  // namespace longplay
