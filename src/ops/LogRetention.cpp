/*
 * Scans a folder for daily logs of days before today, deletes the expired ones and replaces the
 * remaining plain ones with gzip copies. PruneDailyLogs turns each file name into a day number,
 * compares it with today's and passes the files worth keeping to GzipFile. A plain log that is
 * kept is deleted only after GzipFile returned true, that is, once the finished copy is in place.
 */
#include "ops/LogRetention.h"

#include "ground/Dates.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <zlib.h>
#include <cmath>

namespace {
constexpr qint64 ChunkBytes = 256 * 1024;

// The day a log file name stands for, as a date number; 0 when it is no daily log.
double DayOfLogName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^Log(\\d{8})\\.txt(\\.gz)?$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return 0;
    const QDate date = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
    // Days count from 1899-12-30, so Log20240115.txt gives 45306. Eight digits that form no date,
    // such as 20241301, give 0.
    return date.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(date)) : 0;
}
}

bool GzipFile(const QString& path, const QString& gzPath)
{
    QFile in(path);
    QSaveFile out(gzPath);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    z_stream z{};
    // Window bits 15 plus 16 make zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    QByteArray buffer(static_cast<qsizetype>(ChunkBytes), Qt::Uninitialized);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        QByteArray chunk = in.read(ChunkBytes);
        // An empty file is at its end after the first read, so it still gets the finishing call
        // and becomes a valid gzip file.
        flush = in.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        ok = in.error() == QFileDevice::NoError;
        z.next_in = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(chunk.size());
        // A completely filled buffer may mean that more output is pending, so deflate is called
        // again until it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = static_cast<uInt>(buffer.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR)
                ok = false;
            const qint64 produced = buffer.size() - z.avail_out;
            ok = ok && out.write(buffer.constData(), produced) == produced;
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

LogPruning PruneDailyLogs(const QString& dataDir, double today, int keepDays)
{
    LogPruning result;
    const QDir dir(dataDir);
    const double day = std::floor(today);
    for (const QString& name : dir.entryList({QStringLiteral("Log*.txt"), QStringLiteral("Log*.txt.gz")}, QDir::Files)) {
        const double logDay = DayOfLogName(name);
        if (logDay <= 0 || logDay >= day)
            continue;   // not a daily log, or today's (or a clock set back: a later day's)
        const QString path = dir.filePath(name);
        // With keepDays 30 and today 45306, the log of day 45276 is removed and that of 45277
        // compressed.
        if (keepDays > 0 && day - logDay >= keepDays) {
            (QFile::remove(path) ? result.removed : result.failed) += 1;
        } else if (!name.endsWith(QLatin1String(".gz"))) {
            // A compressed copy left by an earlier run that stopped before the removal is made anew.
            if (GzipFile(path, path + QStringLiteral(".gz")) && QFile::remove(path))
                ++result.compressed;
            else
                ++result.failed;
        }
    }
    return result;
}
