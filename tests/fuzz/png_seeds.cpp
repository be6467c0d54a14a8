// Writes the decoder test corpus as files: the seeds of the PNG fuzz run.
#include "captcha/PngCorpus.h"

#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    int n = 0;
    for (const auto& corpus : {DecoderCorpus(), QtWrittenCorpus()})
        for (const CorpusPicture& c : corpus) {
            QFile file(QDir(dir).filePath(QStringLiteral("seed%1.png").arg(++n, 3, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) || file.write(c.file) != c.file.size()) return 1;
        }
    std::printf("%d seeds in %s\n", n, argv[1]);
    return 0;
}
