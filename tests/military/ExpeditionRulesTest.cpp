// The expedition engine's rules without requests: quota, pacing, the battle request, the
// refusals that hold an entry back, the "A" rule's general and the military due times.
#include "ground/Dates.h"
#include "military/ExpeditionRules.h"
#include "military/QueueRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a full queue entry: QueueField::Count fields joined by commas, with the ones a test does
// not set left empty. The name and id lists keep their inner comma as %2C, because a plain comma
// would split them and shift every later field.
QString Definition(int mode, const QString& runsPerDay = QStringLiteral("3"), const QString& interval = QStringLiteral("30"))
{
    QStringList d(QueueField::Count, QString());
    d[QueueField::GeneralNames] = QStringLiteral("关平%2C廖化");
    d[QueueField::OfficerIds] = QStringLiteral("101%2C102");
    d[QueueField::Mode] = QString::number(mode);
    d[QueueField::TargetType] = QStringLiteral("1");
    d[QueueField::BattleEvent] = QStringLiteral("2");
    d[QueueField::RunsPerDay] = runsPerDay;
    d[QueueField::Interval] = interval;
    return d.join(u',');
}

GeneralRecord General(const char* id, int level)
{
    GeneralRecord g;
    g.id = QString::fromLatin1(id);
    g.level = static_cast<quint8>(level);
    return g;
}

TEST(ExpeditionRules, TheDayQuotaAndTheNextGameDay)
{
    struct Case {
        QString runsPerDay;
        qint16 runsToday;
        bool used;
    } cases[] = {{"3", 2, false}, {"3", 3, true}, {"3", 4, true}, {"0", 0, true}, {"", 0, true}, {"5次", 4, false}};
    // A count equal to the limit is already used up: "3" is open after 2 runs and closed after 3.
    // "0" and an empty text leave no runs at all, while the trailing text of "5次" must not spoil
    // its number, so 4 runs are still below the limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runsPerDay.toStdString());
        EXPECT_EQ(DayQuotaUsed(Definition(Bandits, c.runsPerDay), c.runsToday), c.used);
    }
    // The time of day is kept, not cut to midnight: 46000.25 becomes 46001.25 plus ten minutes. A
    // caller that wants ten past midnight has to pass the start of the day.
    EXPECT_DOUBLE_EQ(NextGameDay(46000.25), 46001.25 + 10 * OneMinute);
}

TEST(ExpeditionRules, APacedTributeRunWaitsTwoIntervalsAfterItsDispatch)
{
    const double noon = 46000.5;
    const double paceStamp = noon + 30 * OneMinute;   // dispatched at 12:00 with interval 30
    // The stamp already holds the first interval, so PacedUntil adds just one more: 12:30 plus 30
    // minutes is 13:00. Adding two here would make the wait three intervals. The tolerance of 1e-9
    // days is below a tenth of a millisecond and only absorbs rounding.
    EXPECT_NEAR(PacedUntil(Definition(MainTribute), paceStamp), noon + 60 * OneMinute, 1e-9);
    // The "A" of the interval text does not change the interval; a missing one is none.
    EXPECT_NEAR(PacedUntil(Definition(MainTribute, "3", "30A"), paceStamp), noon + 60 * OneMinute, 1e-9);
    EXPECT_DOUBLE_EQ(PacedUntil(Definition(MainTribute, "3", ""), paceStamp), paceStamp);
    // The position of the "A" matters: after the digits it asks for gear, in front of them it does
    // not.
    EXPECT_TRUE(WantsGearFirst(Definition(Bandits, "3", "30A")));
    EXPECT_FALSE(WantsGearFirst(Definition(Bandits, "3", "A30")));
}

TEST(ExpeditionRules, TheBattleRequestAndItsLabel)
{
    // The officer ids arrive encoded and must go out unchanged; a second encoding would turn %2C
    // into %252C. The next case shows raw characters being encoded all the same: & becomes %26, =
    // becomes %3D and a space becomes %20.
    EXPECT_EQ(BattleQuery(Definition(Bandits), QStringLiteral("17"), QStringLiteral("101%2C102")),
              QStringLiteral("serverType=battle&eventID=2&targetID=17&targetType=1&officerIDs=101%2C102&isValid=1"));
    // Ids read from answers cannot add parameters.
    EXPECT_EQ(BattleQuery(Definition(SurpriseAttack), QStringLiteral("5&x=1"), QStringLiteral("10 1")),
              QStringLiteral("serverType=battle&eventID=2&targetID=5%26x%3D1&targetType=1&officerIDs=10%201&isValid=1"));
    EXPECT_EQ(BattleLabel(Definition(Bandits), QStringLiteral("游荡的土匪Lv9"), QStringLiteral("关平,廖化")),
              QStringLiteral("普通土匪【目标：游荡的土匪Lv9，武将：关平,廖化】"));
    // The two spaces after 修罗塔 belong to the expected label, so trimming the mode's name would
    // fail here.
    EXPECT_EQ(BattleLabel(Definition(Tower), QStringLiteral("t"), QStringLiteral("g")), QStringLiteral("修罗塔  【目标：t，武将：g】"));
}

TEST(ExpeditionRules, OnlyTheTwoLackRefusalsHoldAnEntryForAnHour)
{
    // Here only the raw answer carries the readable wording, and in the next case only the decoded
    // message does, since the answer's text is escaped. Both must count as a lack.
    EXPECT_TRUE(RefusedForLack(QStringLiteral(R"({"error":6,"message":"行动力不足无法出征"})"), QString()));
    EXPECT_TRUE(RefusedForLack(QStringLiteral(R"({"error":5,"message":"\u8d44..."})"), QStringLiteral("资源不足无法出征")));
    // The shorter 行动力不足 with error 3 does not count, even though both arguments carry it.
    EXPECT_FALSE(RefusedForLack(QStringLiteral(R"({"error":3,"message":"行动力不足"})"), QStringLiteral("行动力不足")));
    EXPECT_FALSE(RefusedForLack(QStringLiteral(R"({"error":0,"message":"出征成功"})"), QStringLiteral("出征成功")));
}

TEST(ExpeditionRules, TheARuleLooksAtTheEntrysFirstListedGeneral)
{
    RoleRecord r;
    // The levels lie on both sides of the retirement level: 12 retires the queue and 9 does not.
    // The roster order differs from the first case's "102%2C101", which proves that the entry's
    // order decides. Without ids the roster's first general leads, and an unknown id gives
    // nullptr, which RetiresQueue must accept and answer with false.
    r.generals = {General("101", 9), General("102", 12), General("103", 3)};
    r.generalCount = 3;
    struct Case {
        QString ids;
        const char* lead;   // nullptr: none
        bool retires;
    } cases[] = {{"102%2C101", "102", true}, {"101%2C102", "101", false}, {"", "101", false}, {"104", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.toStdString());
        const GeneralRecord* lead = LeadGeneral(r, c.ids);
        // A std::string must not be built from a null pointer, so both sides turn a missing
        // general into "none" before they are compared.
        EXPECT_EQ(lead ? lead->id.toStdString() : std::string("none"), c.lead ? std::string(c.lead) : std::string("none"));
        EXPECT_EQ(RetiresQueue(lead), c.retires);
    }
    // A roster that says it holds more generals than it lists is read as far as it goes.
    r.generalCount = 9;
    EXPECT_EQ(LeadGeneral(r, QStringLiteral("105")), nullptr);
    // The count stays at 9 while the list is empty, so the fallback to the first general must
    // check the list itself before it reads from it.
    r.generals.clear();
    EXPECT_EQ(LeadGeneral(r, QString()), nullptr);
}

TEST(ExpeditionRules, ModesDispatchInTheirGroups)
{
    const std::vector<std::pair<int, DispatchKind>> modes = {
        {PrestigeBandits, DispatchKind::Joint},     {Bandits, DispatchKind::Joint},
        {BanditStronghold, DispatchKind::Joint},    {SurpriseAttack, DispatchKind::Surprise},
        {Escort, DispatchKind::HandOff},            {Undecided, DispatchKind::Joint},
        {PassChallenge, DispatchKind::HandOff},     {Tower, DispatchKind::HandOff},
        {Tomb, DispatchKind::HandOff},              {SupportAlly, DispatchKind::Joint},
        {DestroyEnemy, DispatchKind::Joint},        {PlunderPlayer, DispatchKind::Joint},
        {MainTribute, DispatchKind::PacedTribute},  {SmallTribute, DispatchKind::SmallTribute}};
    for (const auto& [mode, kind] : modes) {
        EXPECT_EQ(DispatchKindOf(mode), kind) << mode;
        // The cure rule is derived from the expected kind instead of a second table: a mode moved
        // into or out of HandOff must change its hospital visit too.
        EXPECT_EQ(CuresBeforeDispatch(mode), kind != DispatchKind::HandOff) << mode;
    }
}

TEST(ExpeditionRules, TheMilitaryDueTimeIsTheEarliestNextRunAndTheSecondNeverBeforeIt)
{
    const double ten = 46000 + 10.0 / 24;
    const double eleven = 46000 + 11.0 / 24;
    struct Case {
        const char* what;
        std::vector<double> nextRuns;
        double earliest;
        double second;
    } cases[] = {
        {"equal times", {ten, ten}, ten, ten},
        {"later first", {eleven, ten}, ten, eleven},
        {"one entry", {eleven}, eleven, eleven},
        {"an entry due now comes first", {eleven, 0, ten}, 0, ten},
        {"the second skips unset ones", {ten, 0, 0}, 0, ten},
        {"no entry", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second time is the smallest one that is not 0, not simply the next in sorted order:
        // {ten, 0, 0} gives 0 and ten, where sorting would give 0 twice. A single entry fills both
        // values. An empty queue also gives 0, the same value as an entry due now, so the due time
        // alone cannot tell the two apart.
        const MilitaryDueTimes due = DueTimesOf(c.nextRuns);
        EXPECT_DOUBLE_EQ(due.earliest, c.earliest);
        EXPECT_DOUBLE_EQ(due.second, c.second);
    }
}

}  // namespace
