// The folders of src/ stand on floors: a folder includes only folders of the floors below it,
// or of its own floor listed before it, so no include runs upward and no circle closes between
// folders. docs/architecture.md draws the same floors.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <set>

namespace {

const std::vector<QStringList> Floors = {
    {"ground"},
    {"net", "store"},
    {"program", "captcha", "session"},
    {"ops", "roles", "economy", "quiz", "social", "military", "recruit", "tools"},
    {"play", "web"},
    {"window"},
    {"app"},
};

// Each folder's rank: floor first, then its place on the floor.
std::map<QString, std::pair<int, int>> Ranks()
{
    std::map<QString, std::pair<int, int>> ranks;
    for (int floor = 0; floor < static_cast<int>(Floors.size()); ++floor)
        for (int k = 0; k < Floors[floor].size(); ++k)
            ranks[Floors[floor][k]] = {floor, k};
    return ranks;
}

// "program/Program.h" -> "program"; empty for an include outside src/ (sim/, a test's own).
QString FolderOf(const QString& include, const std::map<QString, std::pair<int, int>>& ranks)
{
    const QString first = include.section(u'/', 0, 0);
    return include.contains(u'/') && ranks.count(first) ? first : QString();
}

TEST(Layers, EveryFolderIncludesOnlyFoldersBelowIt)
{
    const auto ranks = Ranks();
    const QDir src(QStringLiteral(QUILLMOOR_SOURCE_DIR "/src"));
    ASSERT_TRUE(src.exists());
    for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(ranks.count(folder)) << "src/" << folder.toStdString() << " stands on no floor: add it";

    static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                                QRegularExpression::MultilineOption);
    QStringList upward;
    int files = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = src.relativeFilePath(it.next());
        const QString folder = path.section(u'/', 0, 0);
        if (!ranks.count(folder))
            continue;
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = includeLine.globalMatch(text); m.hasNext();) {
            const QString include = m.next().captured(1);
            const QString target = FolderOf(include, ranks);
            if (!target.isEmpty() && target != folder && ranks.at(target) > ranks.at(folder))
                upward << path + QStringLiteral(" -> ") + include;
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(upward.isEmpty()) << "includes that run upward:\n" << upward.join(u'\n').toStdString();
}

}  // namespace
