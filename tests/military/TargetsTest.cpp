// The target search on the wire: the list read, the surprise-attack item, the fight limit and
// each mode's choice, with the game's answers scripted.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "military/QueueRules.h"
#include "military/TargetRules.h"
#include "military/Targets.h"

#include <gtest/gtest.h>

namespace {

// Dates here count in days, so now() + 1 is this time tomorrow. Checks of nextRun allow ten
// seconds either way, because the clock moves between the search and the check; that is still far
// below the hour or the day the cases have to tell apart.
constexpr double Moment = 10 * OneSecond;   // the time requests take on the test's clock

// One row of a scripted target list. The defaults describe a bandit that the bandit search
// accepts, so a case spells out just the fields that matter to it. The brace initialisers below
// fill the fields from the front, so reordering them would silently change the cases.
struct T {
    QString id;
    // Text and not a number, because the game may send a figure such as 35万, which the list read
    // has to turn into 350000.
    QString fight = QStringLiteral("0");
    int type = BanditTarget;
    int flag = 0;        // chuzhengFlg: 0 bandit battle, 1 tribute, 3 player battle, 12 surprise
    // The plain bandit search passes over a row with 2 here, while the prestige search picks one.
    int tufei = 1;
    QString name = QStringLiteral("游荡的土匪Lv10");
};

// Builds the answer to a list request: five lists side by side, with the rows in the one numbered
// kind, which must lie between 0 and 4. The surprise counters are fixed at 3 allowed and 1 made.
// The text in more is pasted right behind them, so it has to bring its own leading comma.
QByteArray ListAnswer(int kind, const std::vector<T>& targets, const QString& more = QString())
{
    QStringList lists(5, QString());
    QStringList rows;
    for (const T& t : targets)
        rows << QStringLiteral(R"({"name":"%1","id":"%2","chuzhengTime":"00:12:30","food":300,"fight":"%3","targetType":%4,)"
                               R"("chuzhengFlg":%5,"tufeiType":%6})")
                    .arg(t.name, t.id, t.fight)
                    .arg(t.type)
                    .arg(t.flag)
                    .arg(t.tufei);
    // The other four lists stay empty, so a search that reads the wrong one finds nothing instead
    // of passing by luck.
    lists[kind] = rows.join(u',');
    return Ok(QStringLiteral(R"("block":{"targetList":[[%1]],"touxi":{"maxNum":3,"todayNum":1}%2})")
                  .arg(lists.join(QStringLiteral("],[")), more)
                  .toUtf8());
}

// Composes the comma-separated text of a queue entry by field position. A list inside a field is
// joined with %2C, since a plain comma would begin the next field and shift the ones after it. The
// requests carry that encoded form unchanged.
QString Definition(int mode, const QString& targetIds = QString(), const QString& percent = QStringLiteral("80"))
{
    QStringList d(QueueField::Count, QString());
    d[QueueField::GeneralNames] = QStringLiteral("甲%2C乙");
    d[QueueField::OfficerIds] = QStringLiteral("101%2C102");
    d[QueueField::Mode] = QString::number(mode);
    d[QueueField::TargetIds] = targetIds;
    // A share of the generals' total fight: 80 percent of the 10000 scripted in the fixture puts
    // the limit at 8000.
    d[QueueField::StrengthLimit] = percent;
    d[QueueField::RunsPerDay] = QStringLiteral("3");
    return d.join(u',');
}

// Two idle generals, an office of level 10 and two queue entries, of which the tests use the
// second. The constructor scripts the two requests that precede a list read; each test scripts the
// list itself, and a later script for the same request takes the place of an earlier one.
struct Search : ::testing::Test {
    Search()
    {
        for (const char* id : {"101", "102"}) {
            GeneralRecord g;
            g.id = QString::fromLatin1(id);
            g.status = QStringLiteral("空闲");
            w.role.generals.push_back(g);
        }
        w.role.generalCount = 2;
        w.role.buildings[0].level = 10;
        w.role.ChuZhengList = {QueueEntry{}, QueueEntry{}};
        w.role.ChuZhengCount = 2;
        w.script("serverType=junshi&eventID=16", Ok());
        w.script("serverType=junshi&eventID=18", Ok(R"("totalFight":10000)"));
    }
    // Stores the definition in the entry as well as passing it on, because the search also works
    // on the entry: it reads runsToday and may move nextRun.
    bool select(const QString& definition, int entry = 1)
    {
        w.role.ChuZhengList[size_t(entry)].definition = definition;
        return SelectTarget(w.p, w.R, definition, index, entry);
    }
    double now() const { return w.p.clock->now(); }

    GameWorld w;
    // A found target is reported as a position counted from 1. The start value -7 can be no such
    // position, so finding it unchanged shows that a failed search left the caller's index alone.
    qint16 index = -7;
};

TEST_F(Search, ReadsTheListAndTheSurpriseCountersOfTheLiveRole)
{
    // The first row sets its fields to values other than the defaults, so a field that was not
    // read shows up; the second only has to raise the count to 2.
    w.script("serverType=junshi&eventID=2", ListAnswer(EnemyList, {{"88", "35万", EnemyTarget, 3, 0, "董卓"}, {"89"}}));
    // A stale 9 that the read must replace with the 3 from the answer.
    w.role.surpriseAllowed = 9;
    GetTargetList(w.p, w.R, QStringLiteral("101%2C102"), EnemyList, w.R);

    EXPECT_EQ(w.bodies(), QStringList{"serverType=junshi&eventID=2&officerIDs=101%2C102&junshiID=3"});
    ASSERT_EQ(w.role.targetCount, 2);
    ASSERT_EQ(w.role.targets.size(), 3u);   // one spare record
    const TargetRecord& t = w.role.targets[0];
    EXPECT_EQ(t.name, QStringLiteral("董卓"));
    EXPECT_EQ(t.id, QStringLiteral("88"));
    EXPECT_EQ(t.fight, 350000);
    EXPECT_EQ(t.food, 300);
    EXPECT_EQ(t.targetType, EnemyTarget);
    EXPECT_EQ(t.battleDigit, PlayerBattle);
    // 00:12:30 is 12 * 60 + 30 = 750 seconds, kept as a fraction of a day like the dates.
    EXPECT_NEAR(t.marchTime, 750 * OneSecond, 1e-9);
    EXPECT_TRUE(w.role.targets[2].id.isEmpty());
    EXPECT_EQ(w.role.surpriseAllowed, 3);
    EXPECT_EQ(w.role.surpriseDone, 1);

    // Read for another role (the list is borrowed): that role's counters are not this role's.
    w.p.RoleCount = 2;
    // The targets go to role 2 while the list is fetched through the first role. Role 2 gets the
    // two targets, but its surprise counter stays 0, as the 3 in the answer belongs to the role
    // that asked.
    GetTargetList(w.p, 2, QStringLiteral("101"), EnemyList, w.R);
    EXPECT_EQ(w.p.role(2).targetCount, 2);
    EXPECT_EQ(w.p.role(2).surpriseAllowed, 0);
}

TEST_F(Search, ARefusedReadLeavesNoStaleTargets)
{
    // Two records with a count of 1 match what a successful read leaves: one target and the blank
    // spare behind it. The refusal must bring the count to 0, or a later search could choose from
    // the old list.
    w.role.targets.assign(2, TargetRecord{});
    w.role.targets[0].name = QStringLiteral("旧");
    w.role.targetCount = 1;
    w.script("serverType=junshi&eventID=2", Refused("请先登录"));
    GetTargetList(w.p, w.R, QString(), BanditList, w.R);
    EXPECT_EQ(w.role.targetCount, 0);
    EXPECT_EQ(w.log(), QStringList{"军事目标：请先登录"});
}

// An item reveals surprise targets; only the surprise search that has none uses one, and once.
TEST_F(Search, TheSurpriseItemIsUsedOnlyWhenTheSurpriseSearchHasNoTarget)
{
    // Spliced in behind the surprise counters, hence the leading comma. The id contains an
    // ampersand, which would end the parameter if sent raw, so the request has to show a%269.
    const QString item = QStringLiteral(R"(,"daoju":{"hasDaoju":1,"articleID":"a&9"})");
    // The two rows share id and type. What decides is the battle flag: a row with 6 does not count
    // as a surprise target still open, a row with 12 does.
    const T attacked{"5", "3000", SurpriseTarget, 6};
    const T open{"5", "0", SurpriseTarget, 12};
    struct Case {
        const char* what;
        QString officerIds;
        T listed;
        SurpriseItem use;
        QByteArray useAnswer;
        QString useBody;   // empty: no item used
    } cases[] = {
        {"no target left", "101%2C102", attacked, SurpriseItem::UseWhenNoTarget, Ok(R"("message":"使用成功")"),
         "serverType=useArticle&eventID=2&operateName=touxi&articleID=a%269&officerID=101&clientType=1&officerIDs=101%2C102"},
        {"no generals named: the roster's first", "", attacked, SurpriseItem::UseWhenNoTarget, Ok(R"("message":"使用成功")"),
         "serverType=useArticle&eventID=2&operateName=touxi&articleID=a%269&officerID=101&clientType=1&officerIDs=101"},
        {"refused", "101", attacked, SurpriseItem::UseWhenNoTarget, Refused("道具不足"),
         "serverType=useArticle&eventID=2&operateName=touxi&articleID=a%269&officerID=101&clientType=1&officerIDs=101"},
        {"a target is there", "101", open, SurpriseItem::UseWhenNoTarget, Ok(R"("message":"使用成功")"), {}},
        {"another read", "101", attacked, SurpriseItem::Keep, Ok(R"("message":"使用成功")"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.clearRecords();
        // The game keeps offering the item: a search still uses one only.
        w.script("serverType=junshi&eventID=2", ListAnswer(SurpriseList, {c.listed}, item));
        w.script("operateName=touxi", c.useAnswer);
        const double tomorrow = now() + 1;
        // The entry is put off until tomorrow before each case, so a nextRun near now can only
        // come from the item that was used.
        w.role.ChuZhengList[1] = QueueEntry{Definition(SurpriseAttack), 0, 0, 0, tomorrow};

        GetTargetList(w.p, w.R, c.officerIds, SurpriseList, w.R, c.use);
        // Granted means that an item was asked for and the game agreed. The refused case sends the
        // same kind of request, but must neither read the list again nor wake the entry.
        const bool granted = !c.useBody.isEmpty() && c.useAnswer.contains("成功");
        // A granted item leads to a second read of the list. That answer still has no open target
        // and still offers the item, so the single use expected below shows that the search does
        // not go round again.
        EXPECT_EQ(w.bodiesWith("eventID=2&officerIDs").size(), granted ? 2 : 1);
        EXPECT_EQ(w.bodiesWith("operateName=touxi"), c.useBody.isEmpty() ? QStringList() : QStringList{c.useBody});
        // The count covers listed rows, open to attack or not, so it is 1 even where the search
        // had no target.
        EXPECT_EQ(w.role.targetCount, 1);
        // A used item wakes the surprise-attack entry.
        EXPECT_NEAR(w.role.ChuZhengList[1].nextRun, granted ? now() : tomorrow, Moment);
    }

    // With the day's attacks made, an item would reveal what cannot be attacked.
    w.clearRecords();
    // Raises the attacks made today from 1 to 3, level with the 3 allowed; the rest of the answer
    // is the same that led to an item being used above.
    w.script("serverType=junshi&eventID=2",
             ListAnswer(SurpriseList, {attacked}, item).replace(R"("todayNum":1)", R"("todayNum":3)"));
    GetTargetList(w.p, w.R, QStringLiteral("101"), SurpriseList, w.R, SurpriseItem::UseWhenNoTarget);
    EXPECT_TRUE(w.bodiesWith("operateName=touxi").isEmpty());
}

// In the first case 7000 beats 5000, and the second 7000 does not displace the first, so position
// 2 wins. In the third case each row fails for a reason of its own: 9000 is over the limit of
// 8000, and the others have the wrong bandit type, target type or battle flag.
TEST_F(Search, StrongestBanditWithinTheLimitTheEarlierOnEqualFights)
{
    struct Case {
        std::vector<T> bandits;
        qint16 index;   // -7: nothing found
    } cases[] = {
        {{{"1", "5000"}, {"2", "7000"}, {"3", "7000"}}, 2},
        {{{"1", "8001"}, {"2", "8000"}}, 2},    // limit 80% of 10000: 8000 qualifies, 8001 does not
        {{{"1", "9000"}, {"2", "4000", BanditTarget, 0, 2}, {"3", "4000", EnemyTarget, 0}, {"4", "4000", BanditTarget, 3}}, -7},
        {{}, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        w.clearRecords();
        index = -7;
        w.script("serverType=junshi&eventID=2", ListAnswer(BanditList, c.bandits));
        EXPECT_EQ(select(Definition(Bandits)), c.index != -7);
        EXPECT_EQ(index, c.index);
        // The order matters as much as the content: the targets are renewed, then the total fight
        // is asked for, then the list is read. The three requests go out even when nothing is
        // found.
        EXPECT_EQ(w.bodies(), (QStringList{"serverType=junshi&eventID=16",
                                           "serverType=junshi&eventID=18&targetID=-1&fightFlag=-1&officerIDs=101%2C102",
                                           "serverType=junshi&eventID=2&officerIDs=101%2C102&junshiID=3"}));
    }
}

TEST_F(Search, NothingIsAskedWhileTheGeneralsAreOut)
{
    // One general away is enough to hold the search back, although the other is idle. The return
    // time lies 0.01 days ahead, a little over 14 minutes.
    w.role.generals[1].status = QStringLiteral("出征");
    w.role.generals[1].returnTime = now() + 0.01;
    EXPECT_FALSE(select(Definition(Bandits)));
    EXPECT_FALSE(select(Definition(Tower)));
    EXPECT_TRUE(w.bodies().isEmpty());
    EXPECT_TRUE(select(Definition(PassChallenge)));   // the pass challenge looks at its quota only
    EXPECT_EQ(index, 1);
}

// The day's limit comes from the role and the count from the entry. A limit of 0 does not block: 5
// runs against 0 still pass. Otherwise the count must be below the limit, so 2 of 3 passes and 3
// of 3 does not. The escort passes with 9 runs, as none of these limits applies to it.
TEST_F(Search, QuotaModesNeedNoList)
{
    struct Case {
        int mode;
        qint16 runs;
        quint8 limit;
        bool found;
    } cases[] = {{PassChallenge, 5, 0, true}, {PassChallenge, 2, 3, true}, {PassChallenge, 3, 3, false},
                 {Tower, 3, 3, false},        {Tomb, 1, 2, true},          {Escort, 9, 1, true}};
    for (const Case& c : cases) {
        w.role.passLimit = w.role.towerLimit = w.role.tombLimit = c.limit;
        w.role.ChuZhengList[1].runsToday = c.runs;
        EXPECT_EQ(select(Definition(c.mode)), c.found) << c.mode << " " << c.runs;
    }
    EXPECT_TRUE(w.bodies().isEmpty());
    // An empty definition finds nothing, even though the entry is left as the escort case set it,
    // which was accepted.
    EXPECT_FALSE(SelectTarget(w.p, w.R, QString(), index, 1));
}

// Modes 6 and 10 can find nothing: the game is not asked, and the entry looks again tomorrow.
TEST_F(Search, ModesWithoutARuleFindNothingAndAskNothing)
{
    // The list does contain the id named in the definition, so finding nothing is due to the mode
    // and not to a missing target.
    w.script("serverType=junshi&eventID=2", ListAnswer(TributeList, {{"3101", "1", TributeTarget, 1}}));
    for (int mode : {SupportAlly, Undecided}) {
        SCOPED_TRACE(mode);
        // Set back for each mode; otherwise the date written for the first would satisfy the check
        // for the second.
        w.role.ChuZhengList[1].nextRun = 0;
        EXPECT_FALSE(select(Definition(mode, QStringLiteral("3101"))));
        EXPECT_TRUE(w.bodies().isEmpty());
        EXPECT_NEAR(w.role.ChuZhengList[1].nextRun, now() + 1, Moment);
    }
}

// The strongest bandit supplies the level, here 30, and the map is then searched for a stronghold.
// The tile of type 0 and the Lv9 stronghold are passed over and the Lv10 one is taken. Its type
// arrives as the text "1" where the others are numbers, so both forms must be read.
TEST_F(Search, AStrongholdOnTheMapForTheStrongestBanditsLevel)
{
    w.script("serverType=junshi&eventID=2", ListAnswer(BanditList, {{"57", "6000", BanditTarget, 0, 1, "游荡的土匪Lv30"}}));
    w.script("serverType=map&eventID=1",
             Ok(R"("mapTiles":[{"x":1,"y":1,"type":0,"player":""},{"x":2,"y":1,"type":1,"player":"土匪据点Lv9"},)"
                R"({"x":3,"y":1,"type":"1","player":"土匪据点Lv10"},{"x":4,"y":1,"type":1,"player":"土匪据点Lv15"}])"));
    // The map gives coordinates only. The tile at 3,1 has to be opened to learn the city id, which
    // the last request then sends as targetID.
    w.script("serverType=map&eventID=3", Ok(R"("block":{"cityID":"9003001"})"));
    w.script("junshiID=3&targetType=6",
             Ok(R"("block":{"targetInfo":{"id":"9003001","name":"土匪据点Lv10","targetType":6,"chuzhengFlg":0,"chuzhengTime":"00:20:00"}})"));

    ASSERT_TRUE(select(Definition(BanditStronghold)));
    EXPECT_EQ(index, 1);
    // Skips the renewal, the total fight and the bandit list, the three requests checked in the
    // bandit test.
    EXPECT_EQ(w.bodies().mid(3), (QStringList{"serverType=map&eventID=1", "serverType=map&eventID=3&x=3&y=1",
                                             "serverType=junshi&eventID=1&junshiID=3&targetType=6&targetID=9003001"}));
    // The stronghold takes over the first record, so the caller uses index 1 as for a listed
    // target and finds no trace of the bandit Lv30 there.
    const TargetRecord& t = w.role.targets[0];
    EXPECT_EQ(t.id, QStringLiteral("9003001"));
    EXPECT_EQ(t.name, QStringLiteral("土匪据点Lv10"));
    EXPECT_EQ(t.targetType, StrongholdTarget);
    EXPECT_EQ(t.battleDigit, BanditBattle);
    EXPECT_NEAR(t.marchTime, 20 * OneMinute, 1e-9);
}

// A stronghold needs three answers in a row: the map, the tile and the target itself. The cases
// spoil the first two by refusal or by their content, and the target request is refused
// throughout.
TEST_F(Search, NoStrongholdMeansNoTarget)
{
    w.script("serverType=junshi&eventID=2", ListAnswer(BanditList, {{"57", "6000", BanditTarget, 0, 1, "游荡的土匪Lv30"}}));
    struct Case {
        QByteArray map;
        QByteArray tile;
    } cases[] = {
        {Ok(R"("mapTiles":[{"x":2,"y":1,"type":1,"player":"土匪据点Lv16"}])"), Ok(R"("block":{"cityID":"1"})")},
        {Ok(R"("mapTiles":[{"x":2,"y":1,"type":1,"player":"土匪据点Lv12"}])"), Ok(R"("block":{"cityID":""})")},
        {Ok(R"("mapTiles":[{"x":2,"y":1,"type":1,"player":"赵安"},{"x":3,"y":1,"type":1,"player":"土匪据点Lv12"}])"),
         Ok(R"("block":{"cityID":"1"})")},
        {Refused("请先登录"), Ok(R"("block":{"cityID":"1"})")},
        {Ok(R"("mapTiles":[{"x":2,"y":1,"type":1,"player":"土匪据点Lv12"}])"), Refused("请先登录")},
    };
    for (const Case& c : cases) {
        w.script("serverType=map&eventID=1", c.map);
        w.script("serverType=map&eventID=3", c.tile);
        w.script("junshiID=3&targetType=6", Refused("目标不存在"));
        EXPECT_FALSE(select(Definition(BanditStronghold)));
        // The bandit that supplied the level must not remain in the first record, or it could be
        // taken for the stronghold.
        EXPECT_TRUE(w.role.targets[0].id.isEmpty());
    }
}

// The id 12 is also the beginning of 123, so a search by partial text would find an enemy for it.
// Row 12 itself is a player, which the enemy mode does not take but the plunder mode does. With
// 123 and 7 both named, the rows at 2 and 3 both fit and the later one is expected.
TEST_F(Search, ListedTargetsAreMatchedAsWholeIds)
{
    w.script("serverType=junshi&eventID=2",
             ListAnswer(EnemyList, {{"12", "1", PlayerTarget, 3, 0}, {"123", "1", EnemyTarget, 3, 0}, {"7", "1", EnemyTarget, 3, 0}}));
    EXPECT_FALSE(select(Definition(DestroyEnemy, QStringLiteral("12"))));
    EXPECT_TRUE(select(Definition(PlunderPlayer, QStringLiteral("12"))));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(select(Definition(DestroyEnemy, QStringLiteral("123%2C7"))));
    EXPECT_EQ(index, 3);
}

TEST_F(Search, PrestigeBanditsAreTakenWhileAQuestWaitsForThem)
{
    w.script("serverType=hotspot&eventID=1", Ok(R"("block":[])"));
    // One prestige quest is on offer and no alliance quest. The two refresh times are 3600000 and
    // 7200000 milliseconds, an hour and two hours.
    w.script("serverType=task&eventID=1",
             Ok(R"("block":{"task":{"junzhu":null,"shengwang":[{"state":0,"taskID":"5","img":"rw_4","leftTime":60000,)"
                R"("award":[{"name":"声望","num":80}]}],"lianmeng":null,"nowShengwangRefshCount":0,"maxShengwangRefshCount":5,)"
                R"("shengwangRefshTime":3600000,"nowLianmengRefshCount":0,"maxLianmengRefshCount":5,"lianmengRefshTime":7200000},)"
                R"("daoju":{"hasDaoju":0}})"));
    // The lasting answer, with the prestige bandit in first place. The first read of each case is
    // covered by the one-time script in the loop.
    w.script("serverType=junshi&eventID=2", ListAnswer(BanditList, {{"3", "4000", BanditTarget, 0, 2}, {"17", "5000"}}));
    struct Case {
        QString stars;
        bool found;
        double nextRunAfter;   // from now
        QStringList log;
    } cases[] = {
        {"3,0,0", true, 0, {"执行4星声望任务【声望*80】"}},
        {"1,0,0", false, 3602 * OneSecond, {"未发现符合条件的声望、联盟任务！"}},   // the earlier quest time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars.toStdString());
        w.clearRecords();
        // Good for one read: the list first shows no prestige bandit, which sends the search to
        // the quests. Only after a quest is accepted is the list read again, and then it holds the
        // bandit at position 1.
        w.script("serverType=junshi&eventID=2", ListAnswer(BanditList, {{"17", "5000"}}), 1);
        w.role.GameTaskStar = c.stars;
        w.role.ChuZhengList[1].runsToday = 0;
        index = -7;
        EXPECT_EQ(select(Definition(PrestigeBandits)), c.found);
        EXPECT_EQ(index, c.found ? 1 : -7);
        EXPECT_EQ(w.log(), c.log);
        // Without a suitable quest the entry waits for the nearer refresh: 3600 seconds and 2
        // more. With one it is due at once.
        EXPECT_NEAR(w.role.ChuZhengList[1].nextRun, now() + c.nextRunAfter, Moment);
        EXPECT_EQ(w.bodiesWith("eventID=2&officerIDs").size(), c.found ? 2 : 1);
        EXPECT_EQ(w.bodiesWith("serverType=hotspot").size(), 1);
    }

    // A first bandit the game no longer rewards at this office level: no quest is asked about.
    w.clearRecords();
    w.script("serverType=junshi&eventID=2", ListAnswer(BanditList, {{"16", "5000"}}), 1);
    EXPECT_FALSE(select(Definition(PrestigeBandits)));
    EXPECT_TRUE(w.bodiesWith("serverType=hotspot").isEmpty());
    EXPECT_TRUE(w.log().isEmpty());
}

// Role 2 is a small account playing the same simulated player as role 1.
struct SmallAccount : Search {
    // The base constructor has already filled the first role, so the copy gives role 2 the same
    // generals and entries. From here on the two are separate records, and a change to one does
    // not reach the other.
    SmallAccount()
    {
        w.p.RoleCount = 2;
        RoleRecord& small = w.p.role(2);
        small = w.role;
        w.p.CurrentRole = 2;
        w.script("serverType=junshi&eventID=2", ListAnswer(DispatchList, {{"31", "1", TributeTarget, 3, 0},
                                                                          {"42", "1", TributeTarget, 3, 0}}));
    }
    // Counterpart of select for role 2; the inherited one would search for the first role and
    // change its entry.
    bool selectFor2(const QString& definition)
    {
        RoleRecord& small = w.p.role(2);
        small.ChuZhengList[1].definition = definition;
        return SelectTarget(w.p, 2, definition, index, 1);
    }
};

TEST_F(SmallAccount, TributeNeedsTheMainRolesServerAndDispatchList)
{
    // The server is set on the small account and the dispatch cities on the main role, since the
    // search compares the two. The ids are matched whole: ",311" does not allow 31. In the first
    // case 42 is found and the entry still waits a day, because 31 was passed on the way.
    RoleRecord& small = w.p.role(2);
    struct Case {
        QString server;
        QString dispatch;
        qint16 index;
        bool waitsADay;
    } cases[] = {
        {"1区", ",42", 2, true},         // 31 is passed: not a dispatch city
        {"1区", ",31,42", 1, false},
        {"1区", ",311", -7, true},
        {"2区", ",31,42", -7, true},     // another server than the main role's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dispatch.toStdString() + c.server.toStdString());
        small.GameServer = c.server;
        w.role.dispatchCities = c.dispatch;
        // Both the date and the index are set back, so a case cannot pass on what the previous one
        // left behind.
        small.ChuZhengList[1].nextRun = 0;
        index = -7;
        EXPECT_EQ(selectFor2(Definition(SmallTribute, QStringLiteral("31%2C42"))), c.index != -7);
        EXPECT_EQ(index, c.index);
        EXPECT_NEAR(small.ChuZhengList[1].nextRun, c.waitsADay ? now() + 1 : 0, Moment);
    }
    EXPECT_TRUE(w.bodiesWith("eventID=16").isEmpty());   // small accounts do not renew the targets
}

}  // namespace
