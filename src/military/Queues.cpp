/*
 * Answers whether and when the generals named by a queue entry are available, and brings entries
 * forward or puts them off. The questions about generals read the last roster, bounded by both its
 * count and its actual size. The waking functions work on two times that have to fit together: an
 * entry's `nextRun` and the role's `ExpeditionDue`. WakeQueue takes the second from
 * GetWjReturnTime, so the role comes up when the first general is back.
 */
#include "military/Queues.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "military/QueueRules.h"
#include "military/RosterRules.h"
#include "program/ActivityLog.h"
#include "program/Program.h"

#include <algorithm>
#include <functional>

namespace {

constexpr double WakeHorizonDays = 0.1458333;   // 3.5 hours
constexpr double UnknownReturnDays = 100;
constexpr double OneHour = 60 * OneMinute;

const RoleRecord& Role(const Program& p, quint8 role) { return p.Roles[role]; }

// The generals of the roster that the list names (all for an empty list).
void ForListed(const RoleRecord& r, const QString& ids, const std::function<void(const GeneralRecord&)>& f)
{
    const size_t count = std::min<size_t>(r.generalCount, r.generals.size());
    for (size_t i = 0; i < count; ++i)
        if (ids.isEmpty() || IdListContains(ids, r.generals[i].id))
            f(r.generals[i]);
}

// The return time the listed generals give, or 0 when they tell nothing. A busy general
// without a timer (stationed with an ally, say) tells nothing about when the first is back.
double KnownReturnTime(const Program& p, quint8 role, const QString& ids, int which)
{
    const double now = p.clock->now();
    const bool latest = which == LatestReturn;
    // Each search starts from the value any real return time beats: 0 for the latest, now + 100
    // days for the earliest.
    double r = latest ? 0 : now + UnknownReturnDays;
    ForListed(Role(p, role), ids, [&](const GeneralRecord& g) {
        const bool idle = g.status == IdleStatus;
        if (!latest && g.returnTime == 0 && !idle)
            return;
        // The latest search needs <= so that an idle general with time 0 can replace the starting
        // 0 and be turned into now. With < a list of idle generals would look unknown.
        if (latest ? r <= g.returnTime : r > g.returnTime) {
            r = g.returnTime;
            if (r == 0 && idle)
                r = now;
        }
    });
    // An untouched earliest search still holds now + 100 days and is reported as 0, as is any
    // return that far away.
    return r >= now + UnknownReturnDays ? 0 : r;
}

}  // namespace

double GetQueueStart(const Program& p, quint8 role, const QString& definition)
{
    return QueueStartTime(definition, Role(p, role).ServerDayStart, p.clock->now());
}

bool CheckWjExist(const Program& p, quint8 role, const QString& ids)
{
    const RoleRecord& r = Role(p, role);
    const size_t count = std::min<size_t>(r.generalCount, r.generals.size());
    for (const QString& id : SplitIdList(ids)) {
        const auto end = r.generals.begin() + static_cast<std::ptrdiff_t>(count);
        if (std::none_of(r.generals.begin(), end, [&id](const GeneralRecord& g) { return g.id == id; }))
            return false;
    }
    return true;
}

bool IsWjIdle(const Program& p, quint8 role, const QString& ids)
{
    bool idle = true;
    // Ids that are not in the roster are passed over, so a list of only such ids counts as idle;
    // CheckWjExist is what finds them.
    ForListed(Role(p, role), ids, [&idle](const GeneralRecord& g) { idle = idle && g.status == IdleStatus; });
    return idle;
}

double GetWjReturnTime(const Program& p, quint8 role, const QString& ids, int which)
{
    const double now = p.clock->now();
    if (which == LatestReturn) {
        const double r = KnownReturnTime(p, role, ids, LatestReturn);
        return r == 0 ? now + UnknownReturnDays : r;
    }
    // Generals without a timer must not push the entry months away: the latest known return
    // then, or an hour.
    double due = KnownReturnTime(p, role, ids, EarliestReturn);
    if (due == 0)
        due = KnownReturnTime(p, role, ids, LatestReturn);
    // A busy general without a timer and another back in two hours give two hours; the first one
    // alone gives one hour.
    return due != 0 ? due : now + OneHour;
}

void WakeQueue(Program& p, quint8 role, int mode)
{
    RoleRecord& r = p.role(role);
    const double now = p.clock->now();
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max<qint16>(r.ChuZhengCount, 0)), r.ChuZhengList.size());
    for (size_t j = 0; j < count; ++j) {
        QueueEntry& entry = r.ChuZhengList[j];
        // An entry due soon does not end the search: with entries of this mode due in 1 and 6
        // hours, the second is woken.
        if (DefinitionMode(entry.definition) != mode || entry.nextRun <= now + WakeHorizonDays)
            continue;
        entry.nextRun = now;
        r.ExpeditionDue = GetWjReturnTime(p, role, DefinitionField(entry.definition, QueueField::OfficerIds), EarliestReturn);
        return;
    }
}

void WakeTributeQueues(Program& p)
{
    if (p.RoleCount < 2)
        return;
    const QString cities = p.role(1).dispatchCities;
    const double now = p.clock->now();
    // Role numbers are used directly as indexes into Roles, so a vector of 5 reaches role 4 at
    // most, whatever RoleCount says.
    const int last = std::min<int>(p.RoleCount, static_cast<int>(p.Roles.size()) - 1);
    for (int i = 2; i <= last; ++i) {
        RoleRecord& r = p.role(i);
        if (r.GameServer != p.role(1).GameServer)   // its tribute cannot reach role 1's cities
            continue;
        const size_t count = std::min<size_t>(static_cast<size_t>(std::max<qint16>(r.ChuZhengCount, 0)), r.ChuZhengList.size());
        for (size_t j = 0; j < count; ++j) {
            QueueEntry& entry = r.ChuZhengList[j];
            if (DefinitionMode(entry.definition) != SmallTribute)
                continue;
            const QStringList targets = SplitIdList(DefinitionField(entry.definition, QueueField::TargetIds));
            const bool aimed = std::any_of(targets.begin(), targets.end(),
                                           [&cities](const QString& id) { return IdListContains(cities, id); });
            // Tests the role's due time, not the entry's. Once the first aimed entry sets it to
            // now, the test fails for the rest, so at most one entry per role is brought forward.
            if (aimed && r.ExpeditionDue > now + WakeHorizonDays) {
                entry.nextRun = now;
                r.ExpeditionDue = now;
            }
        }
    }
}

bool PauseEntryIfGeneralGone(Program& p, quint8 role, int entry)
{
    RoleRecord& r = p.role(role);
    if (entry < 0 || static_cast<size_t>(entry) >= r.ChuZhengList.size())
        return false;
    QueueEntry& e = r.ChuZhengList[static_cast<size_t>(entry)];
    // An empty id list passes this check, so an entry open to every general is not paused here.
    if (CheckWjExist(p, role, DefinitionField(e.definition, QueueField::OfficerIds)))
        return false;
    // One day on. Only this entry is put off; the role's ExpeditionDue stays as it was.
    e.nextRun = p.clock->now() + 1;
    WriteLog(p, role, QStringLiteral("武将列表中有武将存在，该队列暂停，请检查军事设置：") + GeneralNamesText(e.definition));
    return true;
}
