// One scheduler visit of a role with 20 expedition queue entries, against the in-process
// simulated world: the visit when they are due (five single-general bandit entries dispatch,
// fifteen find their generals away) and the common visit when none is due yet, which must
// not send a single request. An empty request over the same loopback is the reference.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "military/MilitaryTasks.h"
#include "military/QueueRules.h"
#include "play/Scheduler.h"
#include "session/GameRequests.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Entries = 20;

QString Definition(const QString& officerIds, const QString& names)
{
    QStringList d(QueueField::Count, QStringLiteral("0"));
    d[QueueField::GeneralNames] = names;
    d[QueueField::TargetNames] = QString();
    d[QueueField::OfficerIds] = officerIds;
    d[QueueField::Mode] = QString::number(Bandits);
    d[QueueField::TargetType] = QStringLiteral("1");
    d[QueueField::BattleEvent] = QStringLiteral("2");
    d[QueueField::TargetIds] = QString();
    d[QueueField::StrengthLimit] = QStringLiteral("80");
    d[QueueField::StartNow] = QStringLiteral("True");
    d[QueueField::RunsPerDay] = QStringLiteral("50");
    d[QueueField::TroopText] = QStringLiteral("B100B0B0B0B0");
    return d.join(u',');
}

// A role whose only ticked task is 出征, with 20 entries, and a world it can fight in; every
// visit starts from the same world.
struct ExpeditionVisit {
    ExpeditionVisit()
    {
        RefreshBuildings(w.p, w.R);
        w.p.RoleTicked[w.R] = true;
        RoleRecord& r = w.role;
        r.TaskList = QStringLiteral("00001");
        r.ServerDayStart = w.p.clock->now() - 0.25;
        r.QuizStart = w.p.clock->now() + 365;
        const char* const names[] = {"关平", "廖化", "周仓", "马岱", "黄月英"};
        for (int j = 0; j < Entries; ++j) {
            const int g = j % 5;
            r.ChuZhengList.push_back(QueueEntry{j < 5 ? Definition(QString::number(101 + g), QString::fromUtf8(names[g]))
                                                      : Definition(QStringLiteral("101%2C102"), QStringLiteral("关平%2C廖化"))});
        }
        r.ChuZhengCount = Entries;
        w.world([this](sim::World& world, sim::Player& player) {
            player.money = player.food = 100'000'000;
            sim::Army& army = world.armies().army(world, player);
            for (sim::General& g : army.generals) {
                g.state.clear();
                g.status = QStringLiteral("空闲");
            }
            army.recruits = 2000;
            sim::PlayerAffairs& affairs = world.affairs().of(world, player);
            affairs.bandits.clear();
            for (int k = 0; k < 6; ++k)
                affairs.bandits.push_back({QString::number(31 + k), 3 + k, 500 + 200LL * k});
            affairs.banditsUntil = sim::NowMs(world) + 1000 * sim::kHourMs;
            startArmy = army;
            startAffairs = affairs;
            startPlayer = player;
        });
    }
    // The world and the role as they were before the first visit.
    void reset(double expeditionDue)
    {
        w.world([this](sim::World& world, sim::Player& player) {
            world.armies().army(world, player) = startArmy;
            world.affairs().of(world, player) = startAffairs;
            player = startPlayer;
        });
        for (QueueEntry& e : w.role.ChuZhengList)
            e = QueueEntry{e.definition};
        w.role.ExpeditionDue = expeditionDue;
        w.clearRecords();
    }
    void visit() { SchedulerTick(w.p, table); }

    GameWorld w;
    std::vector<TaskRow> table = MilitaryTaskRows();
    sim::Army startArmy;
    sim::PlayerAffairs startAffairs;
    sim::Player startPlayer;
};

double RequestsPerDueVisit = 0;

void BM_VisitWithEveryEntryDue(benchmark::State& state)
{
    ExpeditionVisit v;
    qint64 requests = 0;
    qint64 battles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.reset(0);
        state.ResumeTiming();
        v.visit();
        state.PauseTiming();
        requests += v.w.bodies().size();
        battles += v.w.bodiesWith(QStringLiteral("serverType=battle")).size();
        state.ResumeTiming();
    }
    RequestsPerDueVisit = state.iterations() ? double(requests) / double(state.iterations()) : 0;
    state.counters["requests"] = benchmark::Counter(double(requests), benchmark::Counter::kAvgIterations);
    state.counters["battles"] = benchmark::Counter(double(battles), benchmark::Counter::kAvgIterations);
}

void BM_VisitWithNoEntryDue(benchmark::State& state)
{
    ExpeditionVisit v;
    v.reset(v.w.p.clock->now() + 1);
    for (auto _ : state)
        v.visit();
    const qsizetype sent = v.w.bodies().size();
    state.counters["requests"] = double(sent);
    if (sent != 0)
        state.SkipWithError("a visit with nothing due sent requests");
}

void BM_EmptyRequestOverTheLoopback(benchmark::State& state)
{
    GameWorld w;
    w.script("serverType=junshi&eventID=1", Ok());
    for (auto _ : state)
        benchmark::DoNotOptimize(SendGameRequest(w.p, QStringLiteral("serverType=junshi&eventID=1")));
}

}  // namespace

BENCHMARK(BM_VisitWithEveryEntryDue)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_VisitWithNoEntryDue)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_EmptyRequestOverTheLoopback)->Unit(benchmark::kMicrosecond)->MinTime(1);

// The time a benchmark of this run took per iteration, in microseconds (every benchmark here
// reports in them); its name may carry options.
double TimeOf(const RatioReporter& reporter, const std::string& name)
{
    for (const auto& [run, time] : reporter.times)
        if (run.rfind(name, 0) == 0)
            return time;
    return 0;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double due = TimeOf(reporter, "BM_VisitWithEveryEntryDue");
    const double idle = TimeOf(reporter, "BM_VisitWithNoEntryDue");
    const double request = TimeOf(reporter, "BM_EmptyRequestOverTheLoopback");
    if (due > 0 && request > 0)
        std::printf("visit with 20 due entries (%.0f requests) / one empty request over the loopback: %.1fx\n",
                    RequestsPerDueVisit, due / request);
    if (idle > 0 && request > 0)
        std::printf("visit with no entry due (no request) / one empty request over the loopback: %.4fx\n", idle / request);
    benchmark::Shutdown();
    return 0;
}
