#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The settings file in the profile format ([section], key=value), kept whole in memory.
// Unknown lines and the order of everything are kept. Every change is written through an
// atomic replace (temporary file, flush, rename) with owner-only permissions; inside a Batch
// the changes are written once, when the outermost batch ends.
// Section and key names compare without regard to case, like the profile functions.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    // Reads the file; a missing file is an empty one. False when it exists but cannot be read.
    bool load();

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);
    bool hasSection(const QString& section) const;
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;

    // Writes pending changes now. False (and the old file left alone) when the write failed.
    bool flush();
    bool lastWriteFailed() const { return writeFailed_; }
    // Number of times the file was written since this object was made.
    int writeCount() const { return writeCount_; }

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
    struct Entry {
        QString key;        // empty for a line that is not key=value (comment, blank)
        QString value;
        QString raw;        // the line as read, for lines that are not key=value
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, int> index;   // lower-case key -> entry
    };

    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    void reindexSections();
    void changed();
    void endBatch();

    QString path_;
    std::vector<Section> sections_;   // sections_[0] holds lines before the first header
    QHash<QString, int> sectionIndex_;
    int batchDepth_ = 0;
    bool dirty_ = false;
    bool writeFailed_ = false;
    int writeCount_ = 0;
};
