// What kept sessions cost and save: 255 roles on the simulated world (in this process), each
// entering through its stored game link. Memory: the resident size and the open descriptors
// with one shared session, then with all 255 sessions kept. Time: serving a role again by a
// switch to its kept session, against a login, measured in the same run.
#include "RatioReporter.h"

#include "program/Program.h"
#include "session/SessionKeeper.h"
#include "support/ResidentMemory.h"
#include "support/SimRoles.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {
constexpr int Roles = 255;

SimRoles& World()
{
    static std::unique_ptr<SimRoles> world = [] {
        auto w = std::make_unique<SimRoles>();
        for (int n = 1; n <= Roles; ++n)
            w->addRole(QStringLiteral("s%1").arg(n % 3 + 1), QStringLiteral("角色%1").arg(n));
        return w;
    }();
    return *world;
}

// Heap bytes in use, in KiB (glibc).
double HeapKiB() { return static_cast<double>(mallinfo2().uordblks) / 1024; }

double OpenDescriptors() { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size(); }

void LogEveryRoleIn(Program& p)
{
    for (int n = 1; n <= Roles; ++n)
        EnsureLogin(p, static_cast<quint8>(n), true);
}

void BM_MemoryOf255KeptSessions(benchmark::State& state)
{
    Program& p = World().p;
    for (auto _ : state) {
        // One shared session first: the world and the role table have all they will hold.
        p.Sessions.policy.keep = false;
        LogEveryRoleIn(p);
        LogEveryRoleIn(p);
        const double shared = double(ResidentKb());
        const double sharedHeap = HeapKiB();
        const double sharedFds = OpenDescriptors();
        p.Sessions.policy.keep = true;
        LogEveryRoleIn(p);
        LogEveryRoleIn(p);   // every one a switch now
        const double kept = double(ResidentKb());
        state.counters["heap_KiB_per_session"] = (HeapKiB() - sharedHeap) / Roles;
        state.counters["sessions"] = static_cast<double>(p.Sessions.keptCount());
        state.counters["rss_shared_MiB"] = shared / 1024;
        state.counters["rss_kept_MiB"] = kept / 1024;
        state.counters["KiB_per_session"] = (kept - shared) / Roles;
        state.counters["fds_shared"] = sharedFds;
        state.counters["fds_kept"] = OpenDescriptors();
    }
}

// Role n, then role n+1, ...: every EnsureLogin serves another role.
void ServeTheNextRole(benchmark::State& state, bool keep)
{
    Program& p = World().p;
    p.Sessions.policy.keep = keep;
    if (keep)
        LogEveryRoleIn(p);
    int n = 0;
    for (auto _ : state) {
        n = n % Roles + 1;
        EnsureLogin(p, static_cast<quint8>(n), true);
    }
}

void BM_ServeAgainByLogin(benchmark::State& state) { ServeTheNextRole(state, false); }
void BM_ServeAgainBySwitch(benchmark::State& state) { ServeTheNextRole(state, true); }

BENCHMARK(BM_MemoryOf255KeptSessions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServeAgainByLogin)->MinTime(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServeAgainBySwitch)->MinTime(1)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto timeOf = [&reporter](const std::string& name) {
        for (const auto& [run, time] : reporter.times)
            if (run.rfind(name, 0) == 0)
                return time;
        return 0.0;
    };
    const double login = timeOf("BM_ServeAgainByLogin");
    const double keptSwitch = timeOf("BM_ServeAgainBySwitch");
    if (login > 0 && keptSwitch > 0)
        std::printf("a switch to a kept session takes 1/%.0f of a login\n", login / keptSwitch);
    World().p.closeClients();
    benchmark::Shutdown();
}
