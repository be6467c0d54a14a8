// The attack settings dialog's logic against the simulated world: every mode's defaults, the
// definition text it builds, reopening an entry, the start options and the tribute batch save.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "military/OfficerForm.h"
#include "military/QueueRules.h"
#include "military/TargetRules.h"
#include "program/Settings.h"

#include <gtest/gtest.h>

namespace {

constexpr quint8 R = GameWorld::R;

struct OfficerFormTest : ::testing::Test {
    OfficerFormTest()
    {
        // Another player of the server: a type 5 target of the enemy list.
        w.world([](sim::World& world, sim::Player&) {
            world.createPlayer(QStringLiteral("qian"), QStringLiteral("s1"), QStringLiteral("钱二"), 2);
        });
    }
    // The dialog for a new entry with generals 101 and 102 (关平, 廖化) selected.
    OfficerForm withTwoGenerals()
    {
        OfficerForm form = OpenOfficerForm(w.p, R, QString());
        form.generalSelected[0] = form.generalSelected[1] = true;
        ReadSelectedWj(w.p, form);
        return form;
    }
    QStringList fields(OfficerForm& form)
    {
        QString why;
        const std::optional<QString> d = BuildQueueText(w.p, form, &why);
        EXPECT_TRUE(d.has_value()) << why.toStdString();
        return d.value_or(QString()).split(u',');
    }
    void selectAllTargets(OfficerForm& form) { form.targetSelected.assign(form.listedTargets.size(), true); }

    // The sim army gains a general (the roster is read again at the dialog's opening).
    void recruit(const QString& name)
    {
        w.world([&name](sim::World& world, sim::Player& player) {
            sim::Army& army = world.armies().army(world, player);
            sim::General g;
            g.id = QString::number(army.nextOfficerId++);
            g.name = name;
            g.quality = QStringLiteral("普通");
            g.status = QStringLiteral("空闲");
            army.generals.push_back(g);
        });
        w.role.generalCapacity = 0;
    }

    GameWorld w;
};

// Fields 1..19 of a new entry of each mode with two generals and every default.
TEST_F(OfficerFormTest, EveryModeHasItsDefaults)
{
    w.role.surpriseAllowed = 5;
    w.role.surpriseDone = 2;
    struct Case {
        int mode;
        QString expected;   // fields 1..19
    } cases[] = {
        {PrestigeBandits, ",101%2C102,1,1,2,,100,True,,1,,0,,,,,,DND1D1D1D1,"},
        {Bandits, ",101%2C102,2,1,2,,100,True,,1,,0,,,,,,DND1D1D1D1,"},
        {BanditStronghold, ",101%2C102,3,5,7,,100,True,,1,,0,,,,,,DND1D1D1D1,"},
        {SurpriseAttack, ",,4,7,8,,100,True,,3,,0,,,,,,DND1D1D1D1,"},
        // Escort, pass and towers keep the battle fields of the dialog as it was (0 when fresh).
        {Escort, ",101%2C102,5,0,0,,100,False,11:00,1,,0,,,,,,DND1D1D1D1,"},
        {PassChallenge, ",101%2C102,7,0,0,,100,False,19:00,1,,0,,,,,,DND1D1D1D1,"},
        {Tower, ",101%2C102,8,0,0,,100,False,19:00,1,,0,,,,,,DND1D1D1D1,"},
        {Tomb, ",101%2C102,9,0,0,,100,False,20:00,1,,0,,,,,,DND1D1D1D1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OfficerForm form = withTwoGenerals();
        ChooseMode(w.p, form, c.mode);
        const QStringList d = fields(form);
        ASSERT_EQ(d.size(), QueueField::Count);
        EXPECT_EQ(d[0], QStringLiteral("关平%2C廖化"));
        EXPECT_EQ(QStringList(d.mid(1)).join(u','), c.expected);
    }
}

// Fields 1..19 of the target modes with every listed target chosen ({ids}: the listed targets' ids).
TEST_F(OfficerFormTest, TargetModesHaveTheirDefaults)
{
    const char* towns = "襄平%2C涿郡%2C南皮%2C平原";
    struct Case {
        int mode;
        QString expected;
    } cases[] = {
        {SupportAlly, QString::fromUtf8(towns) + ",101%2C102,10,3,3,{ids},100,True,,1,,0,,,,,,DND1D1D1D1,"},
        {DestroyEnemy, "董仲颖%2C吕奉先%2C袁本初,101%2C102,11,4,4,{ids},100,True,,1,,0,,,,,,DND1D1D1D1,"},
        {PlunderPlayer, "董仲颖%2C吕奉先%2C袁本初%2C钱二,101%2C102,12,5,6,{ids},100,True,,1,,0,,,,,,XNX1X1X1X1,"},
        {MainTribute, QString::fromUtf8(towns) + ",101%2C102,13,3,3,{ids},100,True,,1,,0,,,,,,DND1D1D1D1,5"},
        {SmallTribute, QString::fromUtf8(towns) + ",,14,3,6,{ids},100,True,,1,,0,,,,,,Q1Q0Q0Q0Q0,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OfficerForm form = withTwoGenerals();
        ChooseMode(w.p, form, c.mode);
        selectAllTargets(form);
        QStringList ids;
        for (const int t : form.listedTargets)
            ids << w.role.targets[size_t(t)].id;
        EXPECT_EQ(fields(form).mid(1).join(u','), QString(c.expected).replace(QStringLiteral("{ids}"), ids.join(QStringLiteral("%2C"))));
    }
}

// Modes 10..14 read their target list from the game and list what they may fight.
TEST_F(OfficerFormTest, TargetModesListTheirTargetsAndDefaults)
{
    OfficerForm form = withTwoGenerals();

    ChooseMode(w.p, form, PlunderPlayer);
    ASSERT_FALSE(form.listedTargets.empty());
    const TargetRecord& last = w.role.targets[size_t(form.listedTargets.back())];
    for (const int t : form.listedTargets) {
        const TargetRecord& target = w.role.targets[size_t(t)];
        EXPECT_TRUE(target.targetType == 4 || target.targetType == 5) << target.name.toStdString();
        EXPECT_EQ(target.battleDigit, 4);
    }
    EXPECT_EQ(last.name, QStringLiteral("钱二"));
    form.targetSelected.assign(form.listedTargets.size(), false);
    form.targetSelected.front() = true;   // whichever is chosen, the type is the last listed one's
    QStringList d = fields(form);
    EXPECT_EQ(d[QueueField::BattleEvent], QStringLiteral("6"));
    EXPECT_EQ(d[QueueField::TargetType], QString::number(last.targetType));
    EXPECT_EQ(d[QueueField::TroopText], QStringLiteral("XNX1X1X1X1"));

    ChooseMode(w.p, form, MainTribute);
    ASSERT_EQ(form.listedTargets.size(), 4u);   // the four towns paying tribute
    EXPECT_TRUE(form.intervalShown);
    selectAllTargets(form);
    d = fields(form);
    EXPECT_EQ(d[QueueField::TargetNames], QStringLiteral("襄平%2C涿郡%2C南皮%2C平原"));
    EXPECT_EQ(d[QueueField::TargetIds], QStringLiteral("3101%2C3102%2C3103%2C3104"));
    EXPECT_EQ(d[QueueField::BattleEvent], QStringLiteral("3"));
    EXPECT_EQ(d[QueueField::Interval], QStringLiteral("5"));

    // A small account's tribute needs no general: the list's first general reads the targets.
    ChooseMode(w.p, form, SmallTribute);
    EXPECT_FALSE(form.generalsShown);
    EXPECT_TRUE(form.batchSaveShown);
    EXPECT_TRUE(form.generalIds.isEmpty());
    EXPECT_TRUE(w.bodies().last().contains(QStringLiteral("101")));
    QString why;
    EXPECT_FALSE(BuildQueueText(w.p, form, &why));
    EXPECT_EQ(why, RefusedSaveMessage);
    form.targetSelected[1] = true;
    d = fields(form);
    EXPECT_EQ(d[QueueField::TargetNames], QStringLiteral("涿郡"));
    EXPECT_EQ(d[QueueField::BattleEvent], QStringLiteral("6"));
    EXPECT_EQ(d[QueueField::TroopText], QStringLiteral("Q1Q0Q0Q0Q0"));
}

TEST_F(OfficerFormTest, IncompleteOrUnstorableEntriesAreRefused)
{
    struct Case {
        const char* what;
        int mode;
        bool generals;
        const char* troopText;
        bool saved;
    } cases[] = {
        {"no mode", 0, true, "DND1D1D1D1", false},
        {"no generals", Bandits, false, "DND1D1D1D1", false},
        {"no target for a player mode", PlunderPlayer, true, "XNX1X1X1X1", false},
        {"surprise attacks need no general", SurpriseAttack, false, "DND1D1D1D1", true},
        {"a comma would shift the fields", Bandits, true, "D,D", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfficerForm form = c.generals ? withTwoGenerals() : OpenOfficerForm(w.p, R, QString());
        if (c.mode != 0)
            ChooseMode(w.p, form, c.mode);
        form.troopText = QString::fromLatin1(c.troopText);
        QString why;
        EXPECT_EQ(BuildQueueText(w.p, form, &why).has_value(), c.saved);
        EXPECT_EQ(why.isEmpty(), c.saved);
    }
}

TEST_F(OfficerFormTest, ArrivalTimesAreStoredAsStartTimes)
{
    OfficerForm form = withTwoGenerals();
    ChooseMode(w.p, form, PlunderPlayer);
    w.role.targets[size_t(form.listedTargets[0])].marchTime = 30 * OneMinute;
    form.targetSelected[0] = true;

    ChooseStartOption(w.p, form, ArriveAtOption);
    EXPECT_FALSE(form.startTime.isEmpty());
    form.startTime = QStringLiteral("20:00:00");   // the user types the arrival
    form.runsPerDay.clear();
    ChooseStartOption(w.p, form, ArriveAtOption);
    EXPECT_EQ(form.startTime, QStringLiteral("20:30:00"));
    EXPECT_EQ(form.runsPerDay, QStringLiteral("1"));
    ChooseStartOption(w.p, form, StartAtOption);   // back from an arrival: the march comes off
    EXPECT_EQ(form.startTime, QStringLiteral("20:00:00"));
    ChooseStartOption(w.p, form, StartNowOption);
    EXPECT_TRUE(form.startTime.isEmpty());

    ChooseStartOption(w.p, form, ArriveAtOption);
    form.startTime = QStringLiteral("20:00:00");
    QStringList d = fields(form);
    EXPECT_EQ(d[QueueField::StartNow], QStringLiteral("False"));
    EXPECT_EQ(d[QueueField::StartTime], QStringLiteral("19:30:00"));

    // Without a march time a marching mode counts two hours.
    form.targetSelected[0] = false;
    EXPECT_DOUBLE_EQ(GetMarchTime(w.p, form), 2.0 / 24);
}

TEST_F(OfficerFormTest, ReopeningAnEntryShowsItsGeneralsTargetsAndOptions)
{
    // 1011 is no general of the roster: 101 must not be taken for it.
    const QString edited = QStringLiteral("廖化,涿郡,1011%2C102,13,3,3,31021%2C3102,100,False,18:00:00,4,,0,1,2,3,4,5,Q1Q1Q0Q0Q0,9");
    const OfficerForm form = OpenOfficerForm(w.p, R, edited);
    EXPECT_EQ(form.generalSelected, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(form.generalIds, QStringLiteral("102"));
    EXPECT_EQ(form.mode, MainTribute);
    std::vector<QString> chosen;
    for (size_t row = 0; row < form.listedTargets.size(); ++row)
        if (form.targetSelected[row])
            chosen.push_back(w.role.targets[size_t(form.listedTargets[row])].id);
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("3102")});
    EXPECT_EQ(form.startOption, StartAtOption);
    EXPECT_EQ(form.startTime, QStringLiteral("18:00:00"));
    EXPECT_EQ(form.runsPerDay, QStringLiteral("4"));
    EXPECT_EQ(form.reserve[4], QStringLiteral("5"));
    EXPECT_EQ(form.troopText, QStringLiteral("Q1Q1Q0Q0Q0"));
    EXPECT_EQ(form.interval, QStringLiteral("5"));   // the interval is the mode's, whatever was stored
}

TEST_F(OfficerFormTest, ModeButtonsFollowTheRoleAndItsProtection)
{
    const auto shown = [](const OfficerForm& form) {
        QList<int> modes;
        for (int mode = 1; mode <= QueueModeCount; ++mode)
            if (form.modeShown[size_t(mode - 1)])
                modes << mode;
        return modes;
    };
    EXPECT_EQ(shown(OpenOfficerForm(w.p, R, QString())), (QList<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}));
    w.role.BuildEffects = QStringLiteral("新手保护（剩余3天）");
    EXPECT_EQ(shown(OpenOfficerForm(w.p, R, QString())), (QList<int>{1, 2, 5, 7, 8, 9}));
    EXPECT_EQ(OfficerCaption(w.role), QStringLiteral("攻击设置 【赵安】"));
}

// The batch save: every ticked small account that sends tribute to the chosen town gets the
// entry; the role that is the target itself and unticked roles do not.
TEST_F(OfficerFormTest, ATributeEntryIsSavedIntoTheTickedSmallAccountsOfItsTarget)
{
    OfficerForm form = OpenOfficerForm(w.p, R, QString());
    ChooseMode(w.p, form, SmallTribute);
    form.targetSelected[1] = true;   // 涿郡

    // Role 2 plays the same simulated account: it is the live session from here on.
    w.p.RoleCount = 2;
    RoleRecord& small = w.p.role(2);
    small.EntryPlayerId = w.role.EntryPlayerId;
    w.p.CurrentRole = 2;
    struct Case {
        bool ticked;
        const char* name;
        bool saved;
    } cases[] = {{true, "小号", true}, {false, "小号", false}, {true, "涿郡", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        small.ChuZhengList = {QueueEntry{QStringLiteral("关平,,101,2")}};
        small.ChuZhengCount = 1;
        small.GamePlayerName = QString::fromUtf8(c.name);
        w.p.RoleTicked[2] = c.ticked;
        QString why;
        const auto saved = BatchSaveTribute(w.p, form, &why);
        ASSERT_TRUE(saved.has_value()) << why.toStdString();
        EXPECT_EQ(saved->size(), c.saved ? 1u : 0u);
        ASSERT_EQ(small.ChuZhengList.size(), c.saved ? 2u : 1u);
        EXPECT_EQ(small.ChuZhengList[0].definition, QStringLiteral("关平,,101,2"));
        if (c.saved) {
            EXPECT_EQ(DefinitionField(ReadIniValue(w.p, RoleSection(2), QStringLiteral("ChuZhengList1"), {}), QueueField::TargetIds),
                      QStringLiteral("3102"));
        }
    }
    EXPECT_TRUE(w.role.ChuZhengList.empty());   // the dialog's own role keeps its list
}

// A click while the targets of another mode load (the wait lets it through) is refused: the
// form never holds one mode with another's targets.
TEST_F(OfficerFormTest, AReadWhileAnotherRunsIsRefused)
{
    OfficerForm form = withTwoGenerals();
    bool clicked = false;
    bool secondTaken = true;
    w.tp.host.onPump = [&] {
        if (clicked || !form.reading.busy())
            return;
        clicked = true;
        secondTaken = ChooseMode(w.p, form, PlunderPlayer) || ReadSelectedWj(w.p, form);
    };
    EXPECT_TRUE(ChooseMode(w.p, form, DestroyEnemy));
    w.tp.host.onPump = nullptr;
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(secondTaken);
    EXPECT_EQ(form.mode, DestroyEnemy);
    EXPECT_EQ(form.troopText, DefaultTroopText);   // not mode 12's "XNX1X1X1X1"
    for (const int t : form.listedTargets)
        EXPECT_EQ(w.role.targets[size_t(t)].targetType, EnemyTarget);   // no players of mode 12
    EXPECT_FALSE(form.reading.busy());
}

TEST_F(OfficerFormTest, AnEntrySendsAtMostFiveGenerals)
{
    recruit(QStringLiteral("张辽"));
    OfficerForm form = OpenOfficerForm(w.p, R, QString());
    ASSERT_EQ(form.generalSelected.size(), 6u);
    form.generalSelected.assign(6, true);
    EXPECT_FALSE(ReadSelectedWj(w.p, form));
    EXPECT_EQ(std::count(form.generalSelected.begin(), form.generalSelected.end(), true), 0);   // as it was
    form.generalSelected.assign(6, true);
    form.generalSelected[5] = false;
    EXPECT_TRUE(ReadSelectedWj(w.p, form));
    ChooseMode(w.p, form, Bandits);
    EXPECT_EQ(fields(form)[QueueField::OfficerIds], QStringLiteral("101%2C102%2C103%2C104%2C105"));

    form.generalIds += QStringLiteral("%2C106");   // however it got there
    QString why;
    EXPECT_FALSE(BuildQueueText(w.p, form, &why));
    EXPECT_EQ(why, TooManyGeneralsMessage);
}

// A comma in a name from the game would shift every later field of the definition.
TEST_F(OfficerFormTest, NamesWithCommasStayInTheirField)
{
    recruit(QStringLiteral("关,兴"));
    w.world([](sim::World& world, sim::Player&) {
        world.player(QStringLiteral("qian"), QStringLiteral("s1"))->name = QStringLiteral("钱,二");
    });
    OfficerForm form = OpenOfficerForm(w.p, R, QString());
    form.generalSelected[0] = form.generalSelected[5] = true;
    ReadSelectedWj(w.p, form);
    ChooseMode(w.p, form, PlunderPlayer);
    for (size_t row = 0; row < form.listedTargets.size(); ++row)
        form.targetSelected[row] = w.role.targets[size_t(form.listedTargets[row])].name == QStringLiteral("钱,二");
    const QStringList d = fields(form);
    ASSERT_EQ(d.size(), QueueField::Count);
    EXPECT_EQ(d[QueueField::GeneralNames], QStringLiteral("关平%2C关，兴"));
    EXPECT_EQ(d[QueueField::TargetNames], QStringLiteral("钱，二"));
    EXPECT_EQ(d[QueueField::Mode], QStringLiteral("12"));
    EXPECT_EQ(d[QueueField::TroopText], QStringLiteral("XNX1X1X1X1"));
}

// The batch save logs in only the ticked small accounts, tells how far it got, and stops when
// the user says so.
TEST_F(OfficerFormTest, TheBatchSaveShowsItsProgressAndStops)
{
    OfficerForm form = OpenOfficerForm(w.p, R, QString());
    ChooseMode(w.p, form, SmallTribute);
    form.targetSelected[1] = true;   // 涿郡
    w.p.RoleCount = 3;
    for (int n = 2; n <= 3; ++n) {
        RoleRecord& small = w.p.role(n);
        small.EntryPlayerId = w.role.EntryPlayerId;   // the same simulated account
        small.GamePlayerName = QStringLiteral("小号%1").arg(n);
        w.p.RoleTicked[size_t(n)] = n == 2;
    }
    w.p.CurrentRole = 2;   // the live session
    std::vector<std::pair<int, int>> heard;
    QString why;
    auto saved = BatchSaveTribute(w.p, form, &why, [&heard](int done, int total) {
        heard.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(saved) << why.toStdString();
    EXPECT_EQ(*saved, std::vector<quint8>{2});
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(w.p.role(3).generalCount, 0);   // unticked: never looked at

    const size_t entries = w.p.role(2).ChuZhengList.size();
    w.clearRecords();
    saved = BatchSaveTribute(w.p, form, &why, [](int, int) { return false; });
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->empty());
    EXPECT_TRUE(w.bodies().isEmpty());
    EXPECT_EQ(w.p.role(2).ChuZhengList.size(), entries);
}

}  // namespace
