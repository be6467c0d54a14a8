// LoadPNG against QImage (Qt's reader, libpng) loading the same files: a captcha of the gfan
// portal and a 1000 x 1000 truecolour picture written by libpng. The counter "vs_QImage" is
// LoadPNG's time over QImage's, both measured in the same run, interleaved.
#include "captcha/LoadPNG.h"
#include "sim/Captcha.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QByteArray PhotoLikePicture()
{
    // Smooth gradients with fine noise compress like a photograph.
    QImage image(1000, 1000, QImage::Format_RGB32);
    sim::Rng rng(5);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(rng.next() % 24);
            line[x] = qRgb((x / 4 + noise) % 256, (y / 4 + noise / 2) % 256,
                           int(128 + 100 * std::sin((x + y) / 80.0)) % 256);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Files {
    QTemporaryDir dir;
    QString captcha, truecolour;
    Files()
    {
        sim::Rng rng(9);
        captcha = write("captcha.png", sim::DrawCaptcha(QStringLiteral("2718"), sim::CaptchaKind::Truecolour, false, rng));
        truecolour = write("truecolour.png", PhotoLikePicture());
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
};

const Files& TheFiles()
{
    static const Files files;
    return files;
}

void LoadOurs(const QString& path)
{
    LoadPNG png;
    QImage box;
    png.PicBox(&box);
    png.SetOwnBkgndColor(false, 0);
    png.OpenPNG(path);
    benchmark::DoNotOptimize(box.constBits());
}

void LoadQt(const QString& path)
{
    QImage image(path, "PNG");
    benchmark::DoNotOptimize(image.constBits());
}

qint64 Nanoseconds(void (*load)(const QString&), const QString& path, int times)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i) load(path);
    return timer.nsecsElapsed();
}

void Measure(benchmark::State& state, const QString& path, bool ours)
{
    for (auto _ : state) (ours ? LoadOurs : LoadQt)(path);
    if (!ours) return;
    // The ratio from rounds of both, interleaved so drifts of the machine hit both alike.
    const int times = path == TheFiles().captcha ? 400 : 4;
    qint64 oursTotal = 0, qtTotal = 0;
    for (int round = 0; round < 5; ++round) {
        oursTotal += Nanoseconds(LoadOurs, path, times);
        qtTotal += Nanoseconds(LoadQt, path, times);
    }
    state.counters["vs_QImage"] = double(oursTotal) / double(qtTotal);
}

void BM_LoadPNG_Captcha(benchmark::State& state) { Measure(state, TheFiles().captcha, true); }
void BM_QImage_Captcha(benchmark::State& state) { Measure(state, TheFiles().captcha, false); }
void BM_LoadPNG_Truecolour1000(benchmark::State& state) { Measure(state, TheFiles().truecolour, true); }
void BM_QImage_Truecolour1000(benchmark::State& state) { Measure(state, TheFiles().truecolour, false); }

}  // namespace

BENCHMARK(BM_LoadPNG_Captcha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QImage_Captcha)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPNG_Truecolour1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImage_Truecolour1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
