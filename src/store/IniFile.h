#pragma once
#include "store/IniDocument.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The settings file, shared by every instance of the program that works on the same folder.
// Reads come from this program's own view: the file as it was loaded plus this program's own
// changes. Every change is also noted, and a write applies the noted changes to the file as it
// is on disk at that moment, under a lock file all instances share, then replaces it atomically
// (temporary file, flush, rename) with owner-only permissions; so keys another program changed
// in the meantime are kept. Inside a Batch the changes are written once, when the outermost
// batch ends. Lines nobody changed keep their bytes.
class IniFile {
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& path() const { return path_; }
    // Reads the file (a missing file is an empty one), after removing temporary files that a
    // writer killed mid-write left beside it. False when it exists but cannot be read. Either
    // way, and when the file is damaged, lastError() says what is wrong.
    bool load();
    // The file has text but no section could be read from it: it is not written over (the
    // write fails) unless overwriteDamaged is set, and then a copy of it is kept first.
    bool damaged() const { return doc_.hasTextButNoSections(); }
    void setOverwriteDamaged(bool on) { overwriteDamaged_ = on; }

    std::optional<QString> value(const QString& section, const QString& key) const { return doc_.value(section, key); }
    void setValue(const QString& section, const QString& key, const QString& value);
    // Like setValue, but the whole write is refused when another program changed this key in
    // the file since this program last read or wrote it (even to the same new value: two
    // programs that each add a role both count one more).
    void setGuardedValue(const QString& section, const QString& key, const QString& value);
    // True when the key on disk is no longer what this program last read or wrote there (a
    // refused write does not count as written).
    bool changedElsewhere(const QString& section, const QString& key) const;
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);
    bool hasSection(const QString& section) const { return doc_.hasSection(section); }
    QStringList sectionNames() const { return doc_.sectionNames(); }
    QStringList keys(const QString& section) const { return doc_.keys(section); }

    // Writes pending changes now. False (and the file left alone) when the write failed.
    bool flush();
    bool lastWriteFailed() const { return writeFailed_; }
    // Why the last load or write failed, one line naming the file.
    const QString& lastError() const { return lastError_; }
    // Called with lastError() whenever a write fails.
    void setFailureReport(std::function<void(const QString&)> report) { report_ = std::move(report); }
    // Number of times the file was written since this object was made.
    int writeCount() const { return writeCount_; }
    // Gives up the running batch (or, outside one, the change about to be made): none of its
    // changes is written, and the write counts as failed for the given reason.
    void abandon(const QString& reason);

    // A window or play holds the folder's use for its life: one of them at a time plays the
    // folder's roles, and changes that would move roles under it (removing a role) are refused
    // while it runs. Claiming fails (usedElsewhere() then names the holder) while another live
    // program holds it.
    void claimUse();
    bool claimedUse() const { return use_ != nullptr; }
    // The process id of another live program that holds the folder's use (-1 when it cannot be
    // told), or 0.
    qint64 usedElsewhere() const;

    class Batch {
    public:
        explicit Batch(IniFile& file) : file_(file) { ++file_.batchDepth_; }
        ~Batch() { file_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    private:
        IniFile& file_;
    };

private:
    struct Change {
        enum Kind { Set, RemoveKey, RemoveSection } kind;
        QString section;
        QString key;
        QString value;
        bool guarded = false;
        std::optional<QString> before;   // what this program knew before (guarded only)
    };

    void note(Change change);
    void endBatch();
    bool fail(const QString& reason, bool keepPending);
    std::optional<QByteArray> readDisk(QString* error) const;
    bool keepDamagedCopy(const QByteArray& bytes);
    void removeStaleTemporaries() const;
    std::optional<QString> synced(const QString& section, const QString& key) const;

    // The document as parsed from disk, with the bytes it was parsed from: a write whose file
    // on disk is still those bytes applies its changes to it without parsing the file again.
    IniDocument parsedDisk(const QByteArray& bytes) const;
    void rememberDisk(const QByteArray& bytes, const IniDocument& parsed);

    QString path_;
    IniDocument doc_;
    QByteArray diskBytes_;
    IniDocument diskDoc_;
    bool diskKnown_ = false;
    std::vector<Change> pending_;
    // Guarded keys as this program last read or wrote them in the file (the own view may hold
    // changes whose write was refused).
    QHash<QString, std::optional<QString>> synced_;
    int batchDepth_ = 0;
    bool abandoned_ = false;
    bool overwriteDamaged_ = false;
    bool writeFailed_ = false;
    QString lastError_;
    std::function<void(const QString&)> report_;
    int writeCount_ = 0;
    std::unique_ptr<QLockFile> use_;
};
