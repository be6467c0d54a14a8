#pragma once
#include <QString>

// The daily activity logs ("Log" + yyyyMMdd + ".txt" in the data folder) of past days are
// gzip-compressed ("….txt.gz", readable with zless), and removed once they are keepDays old
// or older (0 keeps them for ever). Today's file is never touched; nothing else in the
// folder is either.
struct LogPruning {
    int compressed = 0;
    int removed = 0;
    int failed = 0;   // files that could not be compressed or removed (left as they were)
};
LogPruning PruneDailyLogs(const QString& dataDir, double today, int keepDays);

// Gzip of the file at path written atomically to gzPath (owner-only); false on any failure,
// leaving no partial file.
bool GzipFile(const QString& path, const QString& gzPath);
