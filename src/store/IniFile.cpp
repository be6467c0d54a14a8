#include "store/IniFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <filesystem>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// How long a write waits for another instance's write to finish (those take milliseconds).
constexpr int LockWaitMs = 10000;

const auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

QString WriteLockPath(const QString& path) { return path + QStringLiteral(".lock"); }

QString GuardName(const QString& section, const QString& key)
{
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}

QString DamagedReason(const QString& path)
{
    return QStringLiteral("%1 holds no settings that can be read; it is left as it is "
                          "(QUILLMOOR_FORCE_SETTINGS=1 starts it anew and keeps a copy beside it)")
        .arg(Native(path));
}
// Held by the one window or play that uses the folder.
QString UsePath(const QString& path) { return path + QStringLiteral(".inuse"); }

// What the temporary file of a write is called after the file's own name: no name a person
// would give a copy of their settings.
const QString TemporaryInfix = QStringLiteral(".quillmoor-new-");

// The new text goes into a temporary file beside the old one, reaches the disk, and is renamed
// over it: a crash at any moment leaves the old file or the new one.
bool ReplaceAtomically(const QString& path, const QByteArray& bytes)
{
    // A settings file that is a link to another stays a link: its target is replaced.
    QString target = path;
    for (int hops = 0; QFileInfo(target).isSymLink() && hops < 16; ++hops)
        target = QFileInfo(target).symLinkTarget();
    QTemporaryFile out(target + TemporaryInfix + QStringLiteral("XXXXXX"));
    if (!out.open())
        return false;
    out.setPermissions(OwnerOnly);
    if (out.write(bytes) != bytes.size() || !out.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(out.handle()) != 0)
        return false;
#endif
    out.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(out.fileName().toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        return false;
    out.setAutoRemove(false);   // it is the file now
    return true;
}
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::~IniFile() = default;

std::optional<QByteArray> IniFile::readDisk(QString* error) const
{
    QFile file(path_);
    if (!file.exists())
        return QByteArray();
    if (QFileInfo(path_).isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(Native(path_));
        return std::nullopt;
    }
    return file.readAll();
}

bool IniFile::load()
{
    pending_.clear();
    synced_.clear();
    removeStaleTemporaries();
    QString error;
    const std::optional<QByteArray> bytes = readDisk(&error);
    if (!bytes) {
        doc_ = IniDocument();
        lastError_ = error;
        return false;
    }
    doc_ = IniDocument::parse(*bytes);
    rememberDisk(*bytes, doc_);
    lastError_ = damaged() ? DamagedReason(path_) : QString();
    return true;
}

IniDocument IniFile::parsedDisk(const QByteArray& bytes) const
{
    return diskKnown_ && bytes == diskBytes_ ? diskDoc_ : IniDocument::parse(bytes);
}

void IniFile::rememberDisk(const QByteArray& bytes, const IniDocument& parsed)
{
    diskBytes_ = bytes;
    diskDoc_ = parsed;
    diskKnown_ = true;
}

// A write goes into "<name>.quillmoor-new-XXXXXX" beside the file and renames it over the file;
// a writer killed in between leaves that file behind. Only such names are removed (a person's
// "Setting.ini.backup" is never taken), and only while no other instance holds the write lock,
// so that no living writer's file is taken.
void IniFile::removeStaleTemporaries() const
{
    const QFileInfo info(path_);
    const QRegularExpression temporary(QStringLiteral("^") + QRegularExpression::escape(info.fileName() + TemporaryInfix)
                                       + QStringLiteral("[A-Za-z0-9]{6}$"));
    auto found = [&] {
        QStringList names;
        for (const QString& name : info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
            if (temporary.match(name).hasMatch())
                names << name;
        return names;
    };
    if (found().isEmpty())
        return;
    QLockFile lock(WriteLockPath(path_));
    if (!lock.tryLock(0))
        return;
    for (const QString& name : found())
        info.dir().remove(name);
}

void IniFile::note(Change change)
{
    pending_.push_back(std::move(change));
    if (batchDepth_ == 0)
        flush();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (abandoned_ || !doc_.setValue(section, key, value))
        return;
    note({Change::Set, section, key, value, false, std::nullopt});
}

std::optional<QString> IniFile::synced(const QString& section, const QString& key) const
{
    const auto it = synced_.constFind(GuardName(section, key));
    return it != synced_.cend() ? *it : doc_.value(section, key);
}

void IniFile::setGuardedValue(const QString& section, const QString& key, const QString& value)
{
    const std::optional<QString> before = synced(section, key);
    if (abandoned_ || !doc_.setValue(section, key, value))
        return;
    synced_.insert(GuardName(section, key), before);
    note({Change::Set, section, key, value, true, before});
}

bool IniFile::changedElsewhere(const QString& section, const QString& key) const
{
    QString error;
    const std::optional<QByteArray> bytes = readDisk(&error);
    return !bytes || parsedDisk(*bytes).value(section, key) != synced(section, key);
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    if (abandoned_ || !doc_.removeKey(section, key))
        return;
    note({Change::RemoveKey, section, key, {}, false, std::nullopt});
}

void IniFile::removeSection(const QString& section)
{
    if (abandoned_ || !doc_.removeSection(section))
        return;
    note({Change::RemoveSection, section, {}, {}, false, std::nullopt});
}

void IniFile::abandon(const QString& reason)
{
    pending_.clear();
    fail(reason, false);
    abandoned_ = batchDepth_ > 0;
}

void IniFile::endBatch()
{
    if (--batchDepth_ > 0)
        return;
    abandoned_ = false;
    if (!pending_.empty())
        flush();
}

bool IniFile::fail(const QString& reason, bool keepPending)
{
    if (!keepPending)
        pending_.clear();
    writeFailed_ = true;
    lastError_ = reason;
    if (report_)
        report_(reason);
    return false;
}

bool IniFile::keepDamagedCopy(const QByteArray& bytes)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = path_ + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = path_ + QStringLiteral(".bad-%1-%2").arg(stamp).arg(n);
    QFile out(copy);
    return out.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly) && out.write(bytes) == bytes.size()
           && out.flush();
}

bool IniFile::flush()
{
    if (pending_.empty())
        return !writeFailed_;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QLockFile lock(WriteLockPath(path_));
    if (!lock.tryLock(LockWaitMs))
        return fail(QStringLiteral("cannot write %1: another program keeps it locked (%2)")
                        .arg(Native(path_), Native(WriteLockPath(path_))),
                    true);
    QString error;
    const std::optional<QByteArray> before = readDisk(&error);
    if (!before)
        return fail(error, true);
    IniDocument disk = parsedDisk(*before);
    if (disk.hasTextButNoSections()) {
        if (!overwriteDamaged_)
            return fail(DamagedReason(path_), false);
        if (!keepDamagedCopy(*before))
            return fail(QStringLiteral("cannot keep a copy of the damaged %1").arg(Native(path_)), true);
        disk = IniDocument();
    }
    QSet<QString> guarded;   // a later change of a guarded key in the batch follows the first
    for (const Change& c : pending_) {
        switch (c.kind) {
        case Change::Set:
            if (c.guarded && !guarded.contains(GuardName(c.section, c.key))) {
                guarded.insert(GuardName(c.section, c.key));
                if (disk.value(c.section, c.key) != c.before)
                    return fail(QStringLiteral("%1 was changed by another program ([%2] %3); nothing was written, "
                                               "start again to see its changes")
                                    .arg(Native(path_), c.section, c.key),
                                false);
            }
            disk.setValue(c.section, c.key, c.value);
            break;
        case Change::RemoveKey:
            disk.removeKey(c.section, c.key);
            break;
        case Change::RemoveSection:
            disk.removeSection(c.section);
            break;
        }
    }
    const QByteArray after = disk.serialize();
    if (after != *before || !QFileInfo::exists(path_)) {
        if (!ReplaceAtomically(path_, after))
            return fail(QStringLiteral("cannot write %1").arg(Native(path_)), true);
        ++writeCount_;
    }
    rememberDisk(after, disk);
    for (const Change& c : pending_)
        if (c.guarded)
            synced_.insert(GuardName(c.section, c.key), c.value);
    pending_.clear();
    writeFailed_ = false;
    lastError_.clear();
    return true;
}

void IniFile::claimUse()
{
    if (use_)
        return;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    auto use = std::make_unique<QLockFile>(UsePath(path_));
    use->setStaleLockTime(0);   // held for the program's life; a dead holder's lock is stale at once
    // A moment's wait: `status` or `roles remove` may be looking at the lock just then.
    if (use->tryLock(200))
        use_ = std::move(use);
}

qint64 IniFile::usedElsewhere() const
{
    if (use_)
        return 0;
    QLockFile probe(UsePath(path_));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();   // nobody, or a dead program: gone now
        return 0;
    }
    if (probe.error() != QLockFile::LockFailedError)
        return 0;   // no lock to find (a folder not made yet): nobody can hold it
    qint64 pid = 0;
    QString host, app;
    probe.getLockInfo(&pid, &host, &app);
    if (pid == QCoreApplication::applicationPid())
        return 0;   // another view of this same program
    return pid > 0 ? pid : -1;
}
