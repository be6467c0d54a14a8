/*
 * Turns the bytes of a settings file into sections of lines, looks up and changes values by name,
 * and produces the bytes again. Parsing cuts out one line at a time and adds it to the last
 * section begun, then builds the section index. Serializing walks the same order and emits a
 * line's stored bytes, or text made from its name or key and value once it is marked rebuilt.
 * Lookups go through hashes from folded names to positions in vectors, so a change that shifts
 * positions must refresh the matching hash before the next lookup.
 */
#include "store/IniDocument.h"

#include "ground/CodePage.h"

namespace {
QString Fold(const QString& s) { return s.trimmed().toLower(); }

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// What a line says, read as the profile functions would: NUL bytes count for nothing.
QString Meaning(const QByteArray& bytes)
{
    if (!bytes.contains('\0'))
        return FromCodePage(bytes);
    QByteArray clean = bytes;
    clean.replace('\0', QByteArray());
    return FromCodePage(clean);
}

bool IsBlank(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (c != '\0' && c != ' ' && c != '\t' && c != '\f' && c != '\v')
            return false;
    return true;
}
}

namespace {
QString NameProblem(const QString& name, const char* what, bool isKey)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("the %1 name is empty").arg(QLatin1String(what));
    // Checks the untrimmed name, so "Role1" followed by a line break is refused although trimming
    // would have removed the break.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("the %1 name holds a control character or line break").arg(QLatin1String(what));
        if (c == u'[' || c == u']')
            return QStringLiteral("the %1 name holds a bracket").arg(QLatin1String(what));
        if (isKey && c == u'=')
            return QStringLiteral("the key name holds \"=\"");
    }
    // Tested on the trimmed name because appendLine trims a line before it looks for ";": " ;x"
    // would read back as a comment too.
    if (isKey && trimmed.startsWith(u';'))
        return QStringLiteral("the key name starts with \";\" (a comment)");
    return {};
}
}

QString IniNameProblem(const QString& section, const QString& key)
{
    const QString problem = NameProblem(section, "section", false);
    return problem.isEmpty() ? NameProblem(key, "key", true) : problem;
}

// The nameless section 0 must exist from the start: parse appends to sections_.back(), and the
// loops over named sections begin at 1.
IniDocument::IniDocument() { sections_.push_back({}); }

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument doc;
    qsizetype at = 0;
    // The mark is taken off before the first line is cut; left on, it would stand before a "[" and
    // hide that header.
    if (bytes.startsWith(Utf8Bom)) {
        doc.bom_ = Utf8Bom;
        at = Utf8Bom.size();
    }
    bool firstEnd = true;
    const qsizetype size = bytes.size();
    while (at < size) {
        qsizetype stop = at;
        while (stop < size && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        qsizetype next = stop;
        // CR LF is one line end of two bytes, a lone CR or LF one of one byte. In "a\r\nb" stop is
        // 1 and next is 3, so no empty line appears between them.
        if (next < size)
            next += (bytes[next] == '\r' && next + 1 < size && bytes[next + 1] == '\n') ? 2 : 1;
        QByteArray end = bytes.mid(stop, next - stop);
        if (firstEnd && !end.isEmpty()) {
            doc.lineEnd_ = end;
            firstEnd = false;
        }
        doc.appendLine(doc.sections_.back(), bytes.mid(at, stop - at), std::move(end));
        at = next;
    }
    doc.indexSections();
    return doc;
}

void IniDocument::appendLine(Section& current, QByteArray bytes, QByteArray end)
{
    if (!IsBlank(bytes))
        hasText_ = true;
    const QString text = Meaning(bytes);
    const QString trimmed = text.trimmed();
    // "[Role1] x" opens the section "Role1"; the text after the bracket survives only in the
    // header's bytes.
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
        Section s;
        s.name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
        s.header = Line{std::move(bytes), std::move(end), {}, {}};
        sections_.push_back(std::move(s));
        return;
    }
    Line line{std::move(bytes), std::move(end), {}, {}};
    // Only the first "=" splits, and the value is not trimmed: "a = b=c" gives the key "a" and the
    // value " b=c". A line that starts with "=" has no key.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
        const QString key = text.left(eq).trimmed();
        const QString folded = key.toLower();
        // A repeated key leaves its line without key and value, so lookups and keys() pass over it
        // while its bytes are still written.
        if (!key.isEmpty() && !current.index.contains(folded)) {
            current.index.insert(folded, static_cast<int>(current.lines.size()));
            line.key = key;
            line.value = text.mid(eq + 1);
        }
    }
    current.lines.push_back(std::move(line));
}

void IniDocument::indexSections()
{
    sectionIndex_.clear();
    // The first of two equal names wins: from the back, so that it is inserted last.
    for (size_t i = sections_.size(); i-- > 1;)
        sectionIndex_.insert(Fold(sections_[i].name), static_cast<int>(i));
}

// Needed after an insert or erase within the section's lines, since the index stores positions.
void IniDocument::indexKeys(Section& s)
{
    s.index.clear();
    for (size_t i = 0; i < s.lines.size(); ++i) {
        const QString& key = s.lines[i].key;
        if (!key.isEmpty() && !s.index.contains(Fold(key)))
            s.index.insert(Fold(key), static_cast<int>(i));
    }
}

QByteArray IniDocument::serialize() const
{
    QByteArray out = bom_;
    bool openLine = false;   // the last line written had no line end
    // Supplies the missing line end only when something follows. "[A]\nx=1" with y=2 added becomes
    // "[A]\nx=1\ny=2\n", but unchanged it still ends without one.
    auto put = [&](const QByteArray& bytes, const QByteArray& end) {
        if (openLine)
            out += lineEnd_;
        out += bytes;
        out += end;
        openLine = end.isEmpty();
    };
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        if (i > 0)
            put(s.header.rebuilt ? ToCodePage(QLatin1Char('[') + s.name + QLatin1Char(']')) : s.header.bytes, s.header.end);
        for (const Line& line : s.lines)
            put(line.rebuilt ? ToCodePage(line.key + QLatin1Char('=') + line.value) : line.bytes, line.end);
    }
    return out;
}

// The pointer goes stale as soon as a section is added or removed.
IniDocument::Section* IniDocument::find(const QString& section)
{
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.cend() ? nullptr : &sections_[static_cast<size_t>(*it)];
}

const IniDocument::Section* IniDocument::find(const QString& section) const
{
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.cend() ? nullptr : &sections_[static_cast<size_t>(*it)];
}

// A missing section or key gives nullopt, while "key=" gives an empty string.
std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    const auto it = s->index.constFind(Fold(key));
    if (it == s->index.cend())
        return std::nullopt;
    return s->lines[static_cast<size_t>(*it)].value;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!IniNameProblem(section, key).isEmpty())
        return false;
    Section* s = find(section);
    if (!s) {
        Section fresh;
        fresh.name = section;
        // No bytes are stored; the rebuilt flag makes serialize write "[name]" from the section's
        // name.
        fresh.header = Line{{}, lineEnd_, {}, {}, true};
        sections_.push_back(std::move(fresh));
        sectionIndex_.insert(Fold(section), static_cast<int>(sections_.size() - 1));
        s = &sections_.back();
    }
    const QString folded = Fold(key);
    const auto it = s->index.constFind(folded);
    if (it != s->index.cend()) {
        Line& line = s->lines[static_cast<size_t>(*it)];
        // An equal value leaves the line unmarked, so it keeps its original bytes.
        if (line.value == value)
            return false;
        line.value = value;
        // The line end and the file's spelling of the key stay, but spaces around the key go:
        // "Name = a" set to "b" is written "Name=b".
        line.rebuilt = true;
        return true;
    }
    // A new key goes after the section's last line that is not blank.
    size_t at = s->lines.size();
    // With the lines "k=1" and a blank one, at drops from 2 to 1, so the new key lands before the
    // blank line that separates the next section.
    while (at > 0 && s->lines[at - 1].key.isEmpty() && !s->lines[at - 1].rebuilt && IsBlank(s->lines[at - 1].bytes))
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), Line{{}, lineEnd_, key.trimmed(), value, true});
    // Added at the very end, the line moves no other, so one index entry is enough; otherwise all
    // later positions have shifted.
    if (at + 1 == s->lines.size())
        s->index.insert(folded, static_cast<int>(at));
    else
        indexKeys(*s);
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    Section* s = find(section);
    if (!s)
        return false;
    const auto it = s->index.constFind(Fold(key));
    if (it == s->index.cend())
        return false;
    s->lines.erase(s->lines.begin() + *it);
    indexKeys(*s);
    return true;
}

bool IniDocument::removeSection(const QString& section)
{
    const auto it = sectionIndex_.constFind(Fold(section));
    if (it == sectionIndex_.cend())
        return false;
    // Takes the header and all lines under it, comments included; the sections behind move down by
    // one, hence the new index.
    sections_.erase(sections_.begin() + *it);
    indexSections();
    return true;
}

bool IniDocument::hasSection(const QString& section) const { return find(section) != nullptr; }

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (size_t i = 1; i < sections_.size(); ++i)
        names << sections_[i].name;
    return names;
}

// Names come in file order and in the file's own spelling; an unknown section gives an empty list.
QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                out << line.key;
    return out;
}
