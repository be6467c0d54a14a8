// 10,000 WriteLog calls with a full log window text, against 10,000 plain appends of the
// same lines to a file (opened for appending and closed again per line, as the daily log
// is), in the same run. Program time runs on a manual clock so the 1 ms yield after each
// line costs nothing.
#include "ground/Clock.h"
#include "ground/CodePage.h"
#include "ground/Host.h"
#include "program/ActivityLog.h"
#include "program/Program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int Lines = 10000;

QString Line(int i) { return QStringLiteral("在线奖励：领取成功 第%1次 farm harvest ok").arg(i); }

void BM_PlainFileAppends(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("plain.txt"));
    for (auto _ : state) {
        for (int i = 0; i < Lines; ++i) {
            QFile file(path);
            file.open(QIODevice::WriteOnly | QIODevice::Append);
            file.write(ToCodePage(QStringLiteral("2026-12-13 20:29:47    ") + Line(i) + QStringLiteral("\r\n")));
        }
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}

void BM_WriteLogFullWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    ManualClock clock;
    Host host;
    Program p(clock, host, dir.path());
    p.role(3).GamePlayerName = QStringLiteral("张三");
    p.role(3).GameServer = QStringLiteral("S12");
    p.LogText = QString(LogTextLimit, QLatin1Char('x'));
    for (auto _ : state) {
        for (int i = 0; i < Lines; ++i)
            WriteLog(p, 3, Line(i));
        state.PauseTiming();
        QDir(p.dataDir()).removeRecursively();
        state.ResumeTiming();
    }
}
}

BENCHMARK(BM_PlainFileAppends)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteLogFullWindow)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
