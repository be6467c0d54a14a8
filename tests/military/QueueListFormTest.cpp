// The queue list editor's logic: row texts, the dialog caption, saving the list whole, and a
// tribute entry saved into another role's list.
#include "support/TestProgram.h"

#include "military/OfficerForm.h"
#include "military/QueueForm.h"
#include "military/QueueRules.h"
#include "program/Settings.h"
#include "store/ValueCodec.h"

#include <gtest/gtest.h>

namespace {

// A definition with the fields a test names; the others empty.
QString Definition(std::initializer_list<std::pair<int, const char*>> fields)
{
    // Starts with one empty string per field, so the joined text has all its commas and each value
    // stays at its own position however few fields are named.
    QStringList d(QueueField::Count);
    for (const auto& [k, value] : fields)
        d[k] = QString::fromUtf8(value);
    return d.join(u',');
}

QString ModeDefinition(int mode, const char* names = "关平")
{
    // The pointer from constData() is valid only until this full expression ends. Definition
    // copies the text before that, so the call must not be split with the pointer kept in a
    // variable.
    return Definition({{QueueField::GeneralNames, names}, {QueueField::Mode, QByteArray::number(mode).constData()}});
}

struct QueueListForm : ::testing::Test {
    QueueListForm() { t.p.RoleCount = 2; }
    // The fallback text tells a missing key apart from one stored with an empty value.
    QString stored(quint8 role, const QString& key) { return ReadIniValue(t.p, RoleSection(role), key, QStringLiteral("<none>")); }
    TestProgram t;
};

TEST(QueueRows, ShowModeGeneralsProgressStartAndTargets)
{
    // The separator %2C is shown as a semicolon between generals but stays as it is between
    // targets.
    const QString perDay = Definition({{QueueField::GeneralNames, "关平%2C廖化"},
                                       {QueueField::TargetNames, "许昌%2C洛阳"},
                                       {QueueField::Mode, "13"},
                                       {QueueField::StartTime, "19:00:00"},
                                       {QueueField::RunsPerDay, "3"}});
    // Chinese characters count two columns: four of them and the semicolon make 9, and 31 blanks
    // fill up to 40. The single name 关平 below takes 4 columns and gets 36 blanks.
    const QString names = QStringLiteral("关平;廖化") + QString(31, u' ');   // 9 columns padded to 40
    EXPECT_EQ(QueueRowText(perDay, 1), QStringLiteral("大号刷贡  ") + names + QStringLiteral("[完成： 1 /  3次]  开始：19:00:00  目标：许昌%2C洛阳  "));
    EXPECT_EQ(QueueRowText(perDay, 3), QStringLiteral("大号刷贡  ") + names + QStringLiteral("[已完成：    3次]  开始：19:00:00  目标：许昌%2C洛阳  "));
    // No start time: thirteen blanks; no target: the closing blanks alone. The tower keeps its blanks.
    const QString bare = Definition({{QueueField::GeneralNames, "关平"}, {QueueField::Mode, "8"}, {QueueField::RunsPerDay, "2"}});
    // The thirteen blanks stand for the thirteen characters of the start text: two blanks, three
    // characters of label and eight of time.
    EXPECT_EQ(QueueRowText(bare, 0), QStringLiteral("修罗塔    关平") + QString(36, u' ') + QStringLiteral("[完成： 0 /  2次]") + QString(13, u' ') + QStringLiteral("  "));
}

TEST(QueueRows, CaptionReadsTheBlacksmithAndTheTwoSlotsBeforeIt)
{
    RoleRecord r;
    // The last value is the level, here 9. The first is the kind the caption goes by: 1 for this
    // building, 10 for the blacksmith below.
    r.buildings[0] = {1, 0, 0, 9};
    struct Case {
        int blacksmithSlot;   // -1: none
        const char* caption;
    } cases[] = {
        {12, "军事设置 【 官府等级：9  铁匠铺等级：7  医馆等级：5  校场等级：6 】"},
        {-1, "军事设置 【 官府等级：9  铁匠铺等级：0  医馆等级：0  校场等级：0 】"},
        // A blacksmith in the first slots: the slots before it that do not exist count 0.
        {1, "军事设置 【 官府等级：9  铁匠铺等级：7  医馆等级：0  校场等级：9 】"},
    };
    for (const Case& c : cases) {
        RoleRecord role = r;
        if (c.blacksmithSlot >= 0) {
            role.buildings[size_t(c.blacksmithSlot)] = {10, 0, 0, 7};
            // Slot 12 gets level 6 in slot 11 and level 5 in slot 10. For slot 1 the guard avoids
            // a negative index and leaves slot 0 alone, so its level 9 is also what the caption
            // shows for the slot before the blacksmith.
            if (c.blacksmithSlot >= 2) {
                role.buildings[size_t(c.blacksmithSlot - 1)].level = 6;
                role.buildings[size_t(c.blacksmithSlot - 2)].level = 5;
            }
        }
        EXPECT_EQ(JunshiCaption(role), QString::fromUtf8(c.caption)) << c.blacksmithSlot;
    }
}

TEST_F(QueueListForm, SavingReplacesTheWholeQueueAndMakesItDue)
{
    RoleRecord& r = t.p.role(1);
    r.ChuZhengList = {QueueEntry{ModeDefinition(Bandits), 2, 45000, 3, 46000, 0}, QueueEntry{ModeDefinition(Tower)},
                      QueueEntry{ModeDefinition(Escort)}};
    r.ChuZhengCount = 3;
    QueueListEdit list = ReadQueueList(r);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].runsToday, 2);
    EXPECT_TRUE(MoveQueueRow(list, 0, +1));
    EXPECT_FALSE(MoveQueueRow(list, 0, -1));
    EXPECT_FALSE(MoveQueueRow(list, 2, +1));

    SaveQueueList(t.p, 1, QueueDefinitions(list));
    ASSERT_EQ(r.ChuZhengList.size(), 3u);
    EXPECT_EQ(r.ChuZhengList[1].definition, ModeDefinition(Bandits));
    EXPECT_EQ(r.ChuZhengList[1].runsToday, 0);
    EXPECT_EQ(r.ChuZhengList[1].nextRun, 0);
    EXPECT_EQ(r.ChuZhengList[1].targetIndex, 0);
    EXPECT_EQ(r.ExpeditionDue, t.clock.now());
    EXPECT_EQ(stored(1, QStringLiteral("ChuZhengCount")), QStringLiteral("3"));
    EXPECT_EQ(stored(1, QStringLiteral("ChuZhengList0")), ModeDefinition(Tower));
    // Stored encoded, as every value.
    const QString file = ReadFileText(t.p.settingsPath());
    EXPECT_TRUE(file.contains(EncodeIniText(ModeDefinition(Tower))));
    EXPECT_FALSE(file.contains(ModeDefinition(Tower)));

    // An empty list: the count is 0 and the older keys stay, bounded by it.
    SaveQueueList(t.p, 1, {});
    EXPECT_EQ(stored(1, QStringLiteral("ChuZhengCount")), QStringLiteral("0"));
    EXPECT_EQ(stored(1, QStringLiteral("ChuZhengList2")), ModeDefinition(Escort));
    t.reload();
    EXPECT_EQ(t.p.role(1).ChuZhengCount, 0);
    EXPECT_TRUE(t.p.role(1).ChuZhengList.empty());
}

// What "攻击设置" hands back changes the list being edited; the dialog asks before it drops
// changes, and a tribute entry saved into other roles leaves this role's list as it is.
TEST_F(QueueListForm, TheEditedListKnowsWhetherItDiffersFromTheRoles)
{
    RoleRecord& r = t.p.role(1);
    r.ChuZhengList = {QueueEntry{ModeDefinition(Bandits), 2}, QueueEntry{ModeDefinition(Tower)}};
    r.ChuZhengCount = 2;
    struct Case {
        const char* what;
        int row;
        QString result;
        bool edited;
        int selected;
        size_t rows;
    } cases[] = {
        {"a cancelled new entry", -1, QString(), false, -1, 2},
        {"a cancelled change", 0, ModeDefinition(Bandits), false, 0, 2},
        {"a batch save into other roles", 1, BatchSavedMarker, false, 1, 2},
        {"a batch save from a new entry", -1, BatchSavedMarker, false, -1, 2},
        {"a changed entry", 1, ModeDefinition(Tomb), true, 1, 2},
        {"a new entry", -1, ModeDefinition(Escort), true, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueueListEdit list = ReadQueueList(r);
        EXPECT_EQ(ApplyEditedEntry(list, c.row, c.result), c.selected);
        EXPECT_EQ(list.edited, c.edited);
        ASSERT_EQ(list.rows.size(), c.rows);
        if (c.row == 0) {
            EXPECT_EQ(list.rows[0].runsToday, 0);   // a row handed back shows no runs
        }
        EXPECT_EQ(QueueDefinitions(list)[0], ModeDefinition(Bandits));
    }
    QueueListEdit list = ReadQueueList(r);
    DeleteQueueRows(list, {false, false});
    EXPECT_FALSE(list.edited);
    DeleteQueueRows(list, {true, false});
    EXPECT_TRUE(list.edited);
    EXPECT_EQ(QueueDefinitions(list), QStringList{ModeDefinition(Tower)});
}

// A small account's tribute entry goes into its own tribute entry or an unused one; any other
// mode's entry is never written over.
TEST_F(QueueListForm, ATributeEntryReplacesOnlyTheRolesTributeOrEmptyEntry)
{
    const QString tribute = ModeDefinition(SmallTribute, "");
    // written is the index where the tribute entry must land. Its own older entry or an empty one
    // is reused, at index 1 in the last two cases; otherwise it is appended, so two foreign
    // entries put it at index 2.
    struct Case {
        std::vector<QString> before;
        size_t written;
    } cases[] = {
        {{}, 0},
        {{ModeDefinition(Bandits)}, 1},
        {{ModeDefinition(Bandits), ModeDefinition(Tower)}, 2},
        {{ModeDefinition(Bandits), ModeDefinition(SmallTribute, "old")}, 1},
        {{ModeDefinition(Bandits), QString(), ModeDefinition(Tower)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.size());
        RoleRecord& r = t.p.role(2);
        r.ChuZhengList.clear();
        for (const QString& d : c.before)
            r.ChuZhengList.push_back(QueueEntry{d, 1});
        r.ChuZhengCount = qint16(c.before.size());
        // Any value other than the current clock time will do; it makes the reset to now visible.
        r.ExpeditionDue = 99999;
        SaveQueueToRole(t.p, 2, tribute);

        // The list grows only when the entry is appended: two foreign entries give max(2, 3) = 3,
        // while replacing index 1 of three gives max(3, 2) = 3. In the loop before[j] stays in
        // range, since the one index that can lie past its end is the written one.
        const size_t count = std::max(c.before.size(), c.written + 1);
        ASSERT_EQ(r.ChuZhengList.size(), count);
        EXPECT_EQ(r.ChuZhengCount, qint16(count));
        for (size_t j = 0; j < count; ++j)
            EXPECT_EQ(r.ChuZhengList[j].definition, j == c.written ? tribute : c.before[j]) << j;
        EXPECT_EQ(stored(2, QStringLiteral("ChuZhengCount")), QString::number(count));
        EXPECT_EQ(stored(2, QStringLiteral("ChuZhengList%1").arg(c.written)), tribute);
        EXPECT_EQ(r.ExpeditionDue, t.clock.now());
    }
}

}  // namespace
