#include "ground/Wait.h"

#include "ground/Clock.h"
#include "ground/CodePage.h"
#include "ground/Host.h"
#include "ground/ProgramFolder.h"
#include "ground/RunContext.h"

#include <QFile>
#include <cmath>

namespace {
// Seconds since midnight. Kept in double precision: a single-precision timer cannot see a
// 1 ms step late in the day, and a zero wait would spin until the timer ticked over.
double SecondsOfDay(const Clock& clock)
{
    const double d = clock.now();
    return (d - std::floor(d)) * 86400.0;
}

// The slicing shared by both waits: about ms / 20 slices between clock readings, ending
// past the end time or when the day changes. A slice returning true ends the wait early.
template <class Slice>
bool WaitSlices(RunContext& p, qint32 ms, Slice slice)
{
    const double start = SecondsOfDay(*p.clock);
    const double end = start + ms / 1000.0;
    double now = start;
    for (;;) {
        const qint64 n = static_cast<qint64>(std::floor((end - now) * 50.0));
        for (qint64 i = 0; i <= n; ++i)
            if (slice())
                return true;
        now = SecondsOfDay(*p.clock);
        if (now > end || now < start)
            return false;
    }
}
}

void WaitMs(RunContext& p, qint32 ms)
{
    WaitSlices(p, ms, [&p] {
        p.clock->sleepMs(1);
        p.host->pumpEvents();
        return false;
    });
}

bool WaitMsFor(RunContext& p, qint32 ms, const std::function<void(int)>& idle, const std::function<bool()>& done)
{
    return WaitSlices(p, ms, [&] {
        idle(1);
        p.clock->spentBlockedMs(1);
        p.host->pumpEvents();
        return done();
    });
}

QString PadText(const QString& text, qint16 width, bool rightAlign)
{
    const int length = CodePageWidth(text);
    if (length >= width)
        return text;
    const QString blanks(width - length, QLatin1Char(' '));
    return rightAlign ? blanks + text : text + blanks;
}

bool ShowTextInNotepad(RunContext& p, const QString& name, const QString& text)
{
    const QString path = FileInProgramFolder(p.programDir, name);
    if (path.isEmpty())
        return false;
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
