/*
 * Parses the settings file into an ordered list of sections and entries, answers lookups through
 * folded-name indexes, and writes the whole list back after a change. The indexes store positions
 * in the vectors, so whatever inserts or erases must bring them up to date before the next lookup.
 * Edits go through changed(), which writes at once or leaves it to the end of the outermost batch.
 */
#include "roles/IniFile.h"

#include "shell/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// Lookups go through this, so " Name " and "name" are the same key, while the stored spelling
// stays as it was.
QString Fold(const QString& s) { return s.trimmed().toLower(); }
}

IniFile::IniFile(QString path) : path_(std::move(path))
{
    // The nameless first section must exist even before load(), because the other methods count
    // real sections from index 1.
    sections_.push_back({});
}

bool IniFile::load()
{
    sections_.clear();
    sections_.push_back({});
    QFile file(path_);
    if (!file.exists()) {
        reindexSections();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = FromCodePage(file.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Text behind the closing bracket is dropped: "[Role1] x" opens section "Role1".
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            Section s;
            s.name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            sections_.push_back(std::move(s));
            continue;
        }
        Section& current = sections_.back();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first '=' divides, and only the key is trimmed: "a = b=c" gives key "a" and
        // value " b=c". A line that starts with '=' or ';' is kept as raw text.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            Entry e{line.left(eq).trimmed(), line.mid(eq + 1), {}};
            const QString folded = Fold(e.key);
            if (current.index.contains(folded))
                continue;   // the first of two equal keys wins, as with the profile functions
            current.index.insert(folded, static_cast<int>(current.entries.size()));
            current.entries.push_back(std::move(e));
        } else {
            current.entries.push_back({{}, {}, line});
        }
    }
    // A file ends with a line break; do not keep the empty piece after it as a line.
    Section& last = sections_.back();
    if (!last.entries.empty() && last.entries.back().key.isEmpty() && last.entries.back().raw.isEmpty())
        last.entries.pop_back();
    reindexSections();
    return true;
}

void IniFile::reindexSections()
{
    sectionIndex_.clear();
    for (size_t i = 1; i < sections_.size(); ++i) {
        const QString folded = Fold(sections_[i].name);
        // With repeated section names the first one answers lookups; the later ones stay in the
        // list and are still written out.
        if (!sectionIndex_.contains(folded))
            sectionIndex_.insert(folded, static_cast<int>(i));
    }
}

IniFile::Section* IniFile::find(const QString& section)
{
    const auto it = sectionIndex_.constFind(Fold(section));
    // The pointer goes into the vector and is valid only until a section is added or removed.
    return it == sectionIndex_.cend() ? nullptr : &sections_[static_cast<size_t>(*it)];
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.cend() ? nullptr : &sections_[static_cast<size_t>(*it)];
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    // No value means that the section or key is absent; a key with nothing after '=' gives an
    // empty text instead.
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    const auto it = s->index.constFind(Fold(key));
    if (it == s->index.cend())
        return std::nullopt;
    return s->entries[static_cast<size_t>(*it)].value;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    Section* s = find(section);
    if (!s) {
        Section fresh;
        fresh.name = section;
        sections_.push_back(std::move(fresh));
        sectionIndex_.insert(Fold(section), static_cast<int>(sections_.size() - 1));
        // Taken after push_back, which may move all the sections to new memory.
        s = &sections_.back();
    }
    const QString folded = Fold(key);
    const auto it = s->index.constFind(folded);
    if (it != s->index.cend()) {
        Entry& e = s->entries[static_cast<size_t>(*it)];
        // Setting an equal value neither marks the file as changed nor writes it.
        if (e.value == value)
            return;
        e.value = value;
    } else {
        // New keys go after the last key of the section, before trailing blank lines.
        size_t at = s->entries.size();
        // Stops at a key or a comment line. With one key followed by two blank lines, the new key
        // goes to position 1 and the blanks stay last.
        while (at > 0 && s->entries[at - 1].key.isEmpty() && s->entries[at - 1].raw.trimmed().isEmpty())
            --at;
        s->entries.insert(s->entries.begin() + static_cast<std::ptrdiff_t>(at), Entry{key, value, {}});
        // An insertion before trailing blanks shifts the entries behind it, so all positions are
        // taken anew.
        s->index.clear();
        for (size_t i = 0; i < s->entries.size(); ++i)
            if (!s->entries[i].key.isEmpty())
                s->index.insert(Fold(s->entries[i].key), static_cast<int>(i));
    }
    changed();
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    Section* s = find(section);
    if (!s || !s->index.contains(Fold(key)))
        return;
    s->entries.erase(s->entries.begin() + s->index.value(Fold(key)));
    // Keys behind the erased entry have moved up by one, and their old positions would lead to the
    // wrong entries.
    s->index.clear();
    for (size_t i = 0; i < s->entries.size(); ++i)
        if (!s->entries[i].key.isEmpty())
            s->index.insert(Fold(s->entries[i].key), static_cast<int>(i));
    changed();
}

void IniFile::removeSection(const QString& section)
{
    const auto it = sectionIndex_.constFind(Fold(section));
    if (it == sectionIndex_.cend())
        return;
    sections_.erase(sections_.begin() + *it);
    // Later sections have moved up; this also makes a second section of the same name, if there
    // was one, the one that lookups find.
    reindexSections();
    changed();
}

bool IniFile::hasSection(const QString& section) const { return find(section) != nullptr; }

QStringList IniFile::sectionNames() const
{
    QStringList names;
    // Names come in file order, repeated ones included.
    for (size_t i = 1; i < sections_.size(); ++i)
        names << sections_[i].name;
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const Entry& e : s->entries)
            if (!e.key.isEmpty())
                out << e.key;
    return out;
}

void IniFile::changed()
{
    dirty_ = true;
    // Outside a batch each change rewrites the whole file, so several edits in a row belong in a
    // Batch.
    if (batchDepth_ == 0)
        flush();
}

void IniFile::endBatch()
{
    // An inner batch only lowers the depth. The outermost one writes, and only if something is
    // pending.
    if (--batchDepth_ == 0 && dirty_)
        flush();
}

bool IniFile::flush()
{
    QString text;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        // Section 0 has no header, so its lines return to the top of the file.
        if (i > 0)
            text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const Entry& e : s.entries)
            text += (e.key.isEmpty() ? e.raw : e.key + QLatin1Char('=') + e.value) + QStringLiteral("\r\n");
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile out(path_);
    // Assumed failed until the commit succeeds, so that each early return reports it. dirty_ is
    // then left as it was, and pending changes are tried again at the next change or batch end.
    writeFailed_ = true;
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Set while the temporary file is still empty, before the settings go into it.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The old file is replaced only by commit(); returning without it discards the temporary file.
    if (out.write(ToCodePage(text)) < 0 || !out.commit())
        return false;
    writeFailed_ = false;
    dirty_ = false;
    ++writeCount_;
    return true;
}
