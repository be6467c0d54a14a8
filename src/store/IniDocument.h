#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Why a section or key name cannot be written so that it reads back as the same name: empty,
// a control character (a line break would start a line of its own, a second "[Role1]" say), a
// bracket, or in a key an "=" or a leading ";". Empty when the names are fine.
QString IniNameProblem(const QString& section, const QString& key);

// The text of a settings file in the profile format ([section], key=value), parsed from its bytes
// and written back so that every line nobody changed keeps its exact bytes: line ends (CR, LF or
// CR LF, all read alike), a byte-order mark, bytes the code page cannot decode, NUL bytes,
// duplicate keys, text after a section header's "]", comments and stray lines.
// Section and key names compare without regard to case, like the profile functions; the first of
// two equal names is the one read and written, the others are kept as they stand.
class IniDocument {
public:
    IniDocument();
    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // False when the value was already the same (nothing changed), or a name is not one the
    // file can hold (IniNameProblem).
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    bool hasSection(const QString& section) const;
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;
    // Text that is there but not one section header was found in it: not a settings file as far
    // as anyone can tell (blanks and NUL bytes alone do not count).
    bool hasTextButNoSections() const { return hasText_ && sections_.size() == 1; }

private:
    struct Line {
        QByteArray bytes;   // as read, without the line end; empty when rebuilt from key and value
        QByteArray end;     // the line end as read; empty for a last line without one
        QString key;        // empty for lines that are not a readable key=value
        QString value;
        bool rebuilt = false;
    };
    struct Section {
        QString name;
        Line header;        // bytes of the header line as read (rebuilt for a new section)
        std::vector<Line> lines;
        QHash<QString, int> index;   // folded key -> first line with that key
    };

    Section* find(const QString& section);
    const Section* find(const QString& section) const;
    void indexSections();
    static void indexKeys(Section& s);
    void appendLine(Section& s, QByteArray bytes, QByteArray end);

    QByteArray bom_;
    QByteArray lineEnd_ = QByteArrayLiteral("\r\n");   // for new lines: the file's first line end
    std::vector<Section> sections_;   // sections_[0] holds the lines before the first header
    QHash<QString, int> sectionIndex_;   // folded name -> first section with that name
    bool hasText_ = false;
};
