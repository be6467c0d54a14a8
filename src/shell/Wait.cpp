#include "shell/Wait.h"

#include "shell/Clock.h"
#include "shell/CodePage.h"
#include "shell/Host.h"
#include "shell/Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {
// Seconds since midnight. Kept in double precision: a single-precision timer cannot see a
// 1 ms step late in the day, and a zero wait would spin until the timer ticked over.
double SecondsOfDay(const Clock& clock)
{
    const double d = clock.now();
    return (d - std::floor(d)) * 86400.0;
}
}

void WaitMs(Program& p, qint32 ms)
{
    const double start = SecondsOfDay(*p.clock);
    const double end = start + ms / 1000.0;
    double now = start;
    for (;;) {
        const qint64 n = static_cast<qint64>(std::floor((end - now) * 50.0));
        for (qint64 i = 0; i <= n; ++i) {
            p.clock->sleepMs(1);
            p.host->pumpEvents();
        }
        now = SecondsOfDay(*p.clock);
        if (now > end || now < start)
            return;
    }
}

QString PadText(const QString& text, qint16 width, bool rightAlign)
{
    const int length = CodePageWidth(text);
    if (length >= width)
        return text;
    const QString blanks(width - length, QLatin1Char(' '));
    return rightAlign ? blanks + text : text + blanks;
}

bool ShowTextInNotepad(Program& p, const QString& name, const QString& text)
{
    QString fileName = name;
    while (fileName.startsWith(QLatin1Char('\\')) || fileName.startsWith(QLatin1Char('/')))
        fileName.remove(0, 1);
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    const QString path = QDir(p.programDir).filePath(fileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(ToCodePage(text + QStringLiteral("\r\n")));
    }
    // The viewer has read the file when showReport returns; the file is only a hand-over.
    p.host->showReport(path);
    QFile::remove(path);
    return true;
}
