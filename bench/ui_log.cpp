// The log window with fast lines: 10,000 log lines with the window open, against the same
// lines with it closed (the window then ignores them). Both write LogText in full, newest
// first, capped at 100000 characters, and let the window process its events after each line.
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "support/TestProgram.h"
#include "window/main/frmLog.h"
#include "window/main/frmMain.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {
constexpr int LinesPerRun = 10000;

void WriteLines(benchmark::State& state, bool windowOpen)
{
    TestProgram t;
    frmMain window(t.p);
    window.show();
    QCoreApplication::processEvents();
    if (!windowOpen)
        window.findChild<QPushButton*>(QStringLiteral("Command10"))->click();
    // Start from a full log, as after a few hours of play.
    for (int i = 0; i < 2000; ++i)
        WriteLog(t.p, 0, QStringLiteral("收资源：收获成功，获得粮食%1").arg(i));
    window.logWindow().flushPending();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < LinesPerRun; ++i, ++n)
            WriteLog(t.p, 0, QStringLiteral("建设建筑：民居升级成功 %1").arg(n));
        window.logWindow().flushPending();   // the window is up to date at the end of the run
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

void BM_LogLines_WindowOpen(benchmark::State& state) { WriteLines(state, true); }
void BM_LogLines_WindowClosed(benchmark::State& state) { WriteLines(state, false); }
BENCHMARK(BM_LogLines_WindowClosed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LogLines_WindowOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double open = reporter.times["BM_LogLines_WindowOpen/min_time:1.000"];
    const double closed = reporter.times["BM_LogLines_WindowClosed/min_time:1.000"];
    if (open > 0 && closed > 0)
        std::printf("log window open / closed, %d lines: %.2fx (target: within 2x)\n", LinesPerRun, open / closed);
    benchmark::Shutdown();
    return 0;
}
