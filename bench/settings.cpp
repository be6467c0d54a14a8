// Start-up cost of the settings file and the cost of removing a role, with 255 full roles.
#include "program/Settings.h"
#include "support/TestProgram.h"

#include <benchmark/benchmark.h>

namespace {
void FillRoles(TestProgram& t)
{
    t.p.RoleCount = 255;
    IniFile::Batch batch(t.p.settings);
    for (int n = 1; n <= 255; ++n) {
        RoleRecord& r = t.p.role(n);
        r.GameCop = QStringLiteral("官方");
        r.GameServer = QStringLiteral("双线%1区").arg(n % 20);
        r.GameUser = QStringLiteral("user%1").arg(n);
        r.GamePwd = QStringLiteral("password%1").arg(n);
        r.GameUrl = QStringLiteral("http://127.0.0.1:8080/s1/sanguo/index.jsp?userName=user%1&uuid=abcdef").arg(n);
        r.GamePlayerName = QStringLiteral("玩家%1").arg(n);
        r.TaskList = QStringLiteral("111111111111111111111");
        r.ChuZhengCount = 6;
        r.ChuZhengList.assign(6, QueueEntry{QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,a%2Cb%2Cc,19,20")});
        r.AutoShuaJiangNumber = 3;
        r.AutoShuaJiangStr.assign(3, QStringLiteral("2026-12-14 20:00:00,1,7,0"));
        SaveRoleSettings(t.p, quint8(n), SaveRewrite);
    }
}

void LoadAllSettings255(benchmark::State& state)
{
    TestProgram t;
    FillRoles(t);
    for (auto _ : state) {
        t.p.settings.load();
        LoadAllSettings(t.p);
        benchmark::DoNotOptimize(t.p.role(255).GamePwd);
    }
    state.counters["roles"] = t.p.RoleCount;
}
BENCHMARK(LoadAllSettings255)->Unit(benchmark::kMillisecond);

// The file alone: reading and parsing it (the part of the above that every write repeats, as a
// write applies its changes to the file as it is on disk).
void ReadSettingsFile255(benchmark::State& state)
{
    TestProgram t;
    FillRoles(t);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.p.settings.load());
}
BENCHMARK(ReadSettingsFile255)->Unit(benchmark::kMillisecond);

// One key written while 255 roles are stored: what a feature's single-key write costs.
void WriteOneKeyOf255(benchmark::State& state)
{
    TestProgram t;
    FillRoles(t);
    int n = 0;
    for (auto _ : state)
        WriteIniValue(t.p, RoleSection(128), QStringLiteral("GamePlayerNation"), QString::number(++n));
}
BENCHMARK(WriteOneKeyOf255)->Unit(benchmark::kMillisecond);

void RemoveFirstOf255(benchmark::State& state)
{
    TestProgram t;
    for (auto _ : state) {
        state.PauseTiming();
        FillRoles(t);
        const int writes = t.p.settings.writeCount();
        state.ResumeTiming();
        RemoveRole(t.p, 1);
        state.counters["file_writes"] = t.p.settings.writeCount() - writes;
    }
}
BENCHMARK(RemoveFirstOf255)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK_MAIN();
