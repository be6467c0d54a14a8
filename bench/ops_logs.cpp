// Compressing a past day's activity log (what happens once a day, after midnight, inside a
// scheduler tick): a 20 MB day of log lines through GzipFile, against zlib's compress2 of the
// same bytes in memory (the reference: deflate alone, no file work).
#include "ground/CodePage.h"
#include "ops/LogRetention.h"

#include "RatioReporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
// The size is tested before each append, so the day ends on a whole line at or just past 20 MB.
// Lines are one second apart: i = 3725 gives 01:02:05, number 6 and amount 26075, and the clock
// starts over at i = 86400.
QByteArray DayOfLines()
{
    QByteArray day;
    for (int i = 0; day.size() < 20 * 1024 * 1024; ++i)
        day += ToCodePage(QStringLiteral("2026-12-13 %1:%2:%3    【1区】 %4.赵安      收资源：收获成功，获得粮食%5\r\n")
                              .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
                              .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(i % 60, 2, 10, QLatin1Char('0'))
                              .arg(i % 40 + 1)
                              .arg(i * 7 % 100000));
    return day;
}

// Built on the first call, which each benchmark makes before its timed loop; both compress the
// same bytes.
const QByteArray& Day()
{
    static const QByteArray day = DayOfLines();
    return day;
}

void BM_GzipDayLog(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Log20261213.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(Day());
    // Closing flushes buffered bytes, so GzipFile, given just the path, finds the whole day.
    f.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(GzipFile(path, path + QStringLiteral(".gz")));
    state.counters["ratio"] = double(Day().size()) / double(QFile(path + QStringLiteral(".gz")).size());
}

void BM_Compress2InMemory(benchmark::State& state)
{
    // compressBound is the worst case, so the output always fits.
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(Day().size()))), Qt::Uninitialized);
    for (auto _ : state) {
        // compress2 reads the capacity here and overwrites it with the compressed length, so every
        // pass must set it again.
        uLongf size = static_cast<uLongf>(out.size());
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(Day().constData()),
                  static_cast<uLong>(Day().size()), Z_DEFAULT_COMPRESSION);
    }
}
BENCHMARK(BM_Compress2InMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GzipDayLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The key must equal the full run name, and an option such as MinTime would add a suffix to
    // it. A benchmark left out by a filter yields 0, and nothing is printed.
    const double gzip = reporter.times["BM_GzipDayLog"];
    const double reference = reporter.times["BM_Compress2InMemory"];
    if (gzip > 0 && reference > 0)
        std::printf("20 MB day log to .gz / compress2 in memory: %.2fx (target: within 1.5x)\n", gzip / reference);
    benchmark::Shutdown();
    return 0;
}
