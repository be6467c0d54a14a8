// The item use settings and the backpack window: the settings saved to roles, the chooser's
// list texts, the backpack lines, and using, discarding and settling items on the wire.
#include "BigBackpack.h"
#include "support/GameWorld.h"

#include "economy/Backpack.h"
#include "economy/BackpackView.h"
#include "economy/ItemUseForm.h"
#include "program/Settings.h"

#include <gtest/gtest.h>

namespace {

// Follows the item settings from a role record through the form, its check and the saved ini
// sections, then works the chooser and the backpack window. A form read from one role can be saved
// to others, and a reload comes before the results are compared. In the chooser and the window, a
// list of lines goes with a vector of flags of the same length, and position alone ties a flag to
// its item. The window case loads the backpack first, since its lines are built from the role
// record.
TEST(ItemUseForm, SavesTheSevenSettingsIntoEveryRolesOwnSection)
{
    TestProgram t;
    t.p.RoleCount = 3;
    // The first character is the exchange switch and the rest the item list, so "0鲁班手札" reads as
    // off plus 鲁班手札, and turning the switch on saves "1鲁班手札".
    t.p.role(2).Luban = QStringLiteral("0鲁班手札");
    // Just the first semicolon separates the threshold: 40 goes to one field, and "回生丹;小回生丹" stays
    // whole in the other.
    t.p.role(2).AutoExecution = QStringLiteral("40;回生丹;小回生丹");
    ItemUseForm form = ReadItemUseForm(t.p.role(2));
    EXPECT_FALSE(form.lubanExchange);
    EXPECT_EQ(form.lubanItems, QStringLiteral("鲁班手札"));
    EXPECT_EQ(form.executionBelow, QStringLiteral("40"));
    EXPECT_EQ(form.executionItems, QStringLiteral("回生丹;小回生丹"));

    form.useList = QStringLiteral(",礼金宝箱,");
    form.discardList = QStringLiteral(",破头盔,修罗塔[30层奖励],");
    form.lubanExchange = true;
    form.loyaltyBelow = QStringLiteral("abc");
    EXPECT_FALSE(CheckItemUseForm(form).isEmpty());
    // Spaces around the number pass the check and are gone from the saved value; an empty result
    // from the check means the form is valid.
    form.loyaltyBelow = QStringLiteral(" 60 ");
    ASSERT_TRUE(CheckItemUseForm(form).isEmpty());
    SaveItemUseForm(t.p, form, {1, 3});

    t.reload();
    for (int role : {1, 3}) {
        SCOPED_TRACE(role);
        const RoleRecord& r = t.p.role(role);
        EXPECT_EQ(r.AutoUseList, QStringLiteral(",礼金宝箱,"));
        EXPECT_EQ(r.AutoDiuList, QStringLiteral(",破头盔,修罗塔[30层奖励],"));
        EXPECT_EQ(r.Luban, QStringLiteral("1鲁班手札"));
        EXPECT_EQ(r.AutoExecution, QStringLiteral("40;回生丹;小回生丹"));
        EXPECT_EQ(r.AutoLoyalty, 60);
        EXPECT_EQ(ReadIniValue(t.p, RoleSection(role), QStringLiteral("AutoLoyalty"), {}), QStringLiteral("60"));
    }
    // Role 2 supplied the form but is not among the saved roles, so its section has no such key
    // and the default comes back.
    EXPECT_EQ(ReadIniValue(t.p, RoleSection(2), QStringLiteral("AutoUseList"), QStringLiteral("<none>")), QStringLiteral("<none>"));
}

TEST(BackpackChooser, AddsEachPickedNameOnceBetweenCommas)
{
    std::vector<BackpackLine> lines = {{"", "X", 0}, {"", "A", 1}};
    for (const BackpackLine& tower : TowerRewardLines())
        lines.push_back(tower);
    ASSERT_EQ(lines.size(), 13u);
    std::vector<bool> none(lines.size(), false);
    std::vector<bool> xAndA = none;
    xAndA[0] = xAndA[1] = true;
    std::vector<bool> floor30 = none;
    floor30[4] = true;
    struct Case {
        const char* list;
        std::vector<bool> selected;
        bool replace;
        const char* expected;
    } cases[] = {
        {",X,", xAndA, false, ",X,A,"},
        {",X", xAndA, false, ",X,A,"},
        {",X,A,", none, true, ","},
        {",X,", floor30, false, ",X,修罗塔[30层奖励],"},
        {",X,", floor30, true, ",修罗塔[30层奖励],"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddPickedItems(QString::fromUtf8(c.list), lines, c.selected, c.replace), QString::fromUtf8(c.expected)) << c.list;

    // A name holding a comma could never be told apart in the list: it is left out, and named.
    lines.push_back({"", "金,银", 2});
    std::vector<bool> comma(lines.size(), false);
    comma[1] = comma.back() = true;
    QStringList refused;
    EXPECT_EQ(AddPickedItems(QStringLiteral(",X,"), lines, comma, false, &refused), QStringLiteral(",X,A,"));
    EXPECT_EQ(refused, QStringList{"金,银"});
    EXPECT_EQ(RefusedItemsMessage(refused), QStringLiteral("物品名称中含有逗号，无法加入列表：金,银"));
    EXPECT_TRUE(RefusedItemsMessage({}).isEmpty());
}

// A backpack of more items than the table holds: the choosers list the first 121 and say that
// the rest are not listed, rather than blaming the connection.
TEST(BackpackChooser, ABackpackOfMoreThan121ItemsIsListedInPart)
{
    GameWorld w;
    ScriptBackpackOf130Stones(w);
    LoadBackpack(w.p, w.R);
    for (const ChooserList which : {ChooserList::Use, ChooserList::Discard}) {
        const Chooser chooser = OpenChooser(w.role, which, QStringLiteral(",石3,"));
        ASSERT_TRUE(chooser.loaded);
        EXPECT_EQ(chooser.lines.size(), which == ChooserList::Use ? 121u : 132u);
        EXPECT_TRUE(chooser.selected[3]);
    }
    EXPECT_EQ(UnlistedItemsNote(w.role), QStringLiteral("背包共有130件物品，这里只列出前121件，其余9件未列出"));
}

TEST(BackpackWindow, ShowsTheBackpackAndUsesDiscardsAndSettlesItOnTheWire)
{
    GameWorld w;
    LoadBackpack(w.p, w.R);
    EXPECT_EQ(BackpackCaption(w.role), QStringLiteral("包裹 【10/30】"));
    const std::vector<BackpackLine> lines = BackpackLines(w.role);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3].name, QStringLiteral("3级木材箱"));
    EXPECT_TRUE(lines[3].text.startsWith(QStringLiteral("【3级木材箱×2") + QString(8, u' ') + QStringLiteral("】")));
    EXPECT_TRUE(lines[3].text.contains(QStringLiteral("】可使用")));   // a box opens from the backpack
    EXPECT_TRUE(lines[7].text.endsWith(QString(6, u' ') + u'*'));   // equipment is never usable
    EXPECT_TRUE(lines[8].text.endsWith(QString(6, u' ') + QStringLiteral("**")));

    // The discard chooser adds the tower's rewards and preselects what the list names.
    const Chooser chooser = OpenChooser(w.role, ChooserList::Discard, QStringLiteral(",青铜剑,修罗塔[110层奖励],"));
    ASSERT_TRUE(chooser.loaded);
    ASSERT_EQ(chooser.lines.size(), 21u);
    EXPECT_TRUE(chooser.selected[7]);
    EXPECT_TRUE(chooser.selected[20]);
    EXPECT_EQ(std::count(chooser.selected.begin(), chooser.selected.end(), true), 2);
    EXPECT_EQ(OpenChooser(w.role, ChooserList::Use, {}).lines.size(), 10u);

    // "使用": every unit of the picked item.
    std::vector<bool> picked(lines.size(), false);
    picked[3] = true;
    w.clearRecords();
    UseSelected(w.p, w.R, lines, picked);
    EXPECT_EQ(w.bodiesWith(QStringLiteral("beibao&eventID=3")).size(), 2);

    // "丢弃": a good piece only after the user agreed (asked with Cancel preselected); a plain
    // one at once.
    picked.assign(lines.size(), false);
    picked[7] = picked[8] = true;
    w.clearRecords();
    w.tp.host.confirmAnswer = false;
    DiscardSelected(w.p, w.R, lines, picked);
    EXPECT_EQ(w.tp.host.destructiveQuestions, QStringList{QStringLiteral("物品名称：精钢甲\r\n物品状态：优秀\r\n\r\n确定需要丢弃吗？")});
    EXPECT_TRUE(w.tp.host.questions.isEmpty());
    const QStringList discarded = w.bodiesWith(QStringLiteral("beibao&eventID=5"));
    ASSERT_EQ(discarded.size(), 1);
    EXPECT_TRUE(discarded[0].contains(QStringLiteral("articleID=8&")));

    w.clearRecords();
    SettleBackpack(w.p);
    EXPECT_EQ(w.bodies(), QStringList{QStringLiteral("serverType=player&eventID=5&daojuType=2")});
}

}  // namespace
