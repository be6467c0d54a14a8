// The expedition engine on the wire against the simulated world: what one run of task 4 asks
// the game, in which order, and where each entry's next run ends up.
#include "EntryFields.h"
#include "support/ArmyAtHome.h"
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "military/Expedition.h"
#include "military/MilitaryTasks.h"
#include "military/QueueRules.h"
#include "program/Settings.h"
#include "program/Tasks.h"
#include "recruit/RecruitSchedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Moment = 10 * OneSecond;   // the time requests take on the test's clock

// A queue entry in readable form. The defaults describe a bandit entry with generals 101 and 102,
// three runs a day and interval 30; a test changes what it is about. Ids and names stay encoded,
// because they go into a comma-joined text.
struct Entry {
    int mode = Bandits;
    QString officerIds = QStringLiteral("101%2C102");
    QString names = QStringLiteral("关平%2C廖化");
    QString runsPerDay = QStringLiteral("3");
    QString interval = QStringLiteral("30");
    QString targetIds;
    QString targetType = QStringLiteral("1");
    QString battleEvent = QStringLiteral("2");

    QString definition() const
    {
        QStringList d = EntryFields(mode, names, officerIds, runsPerDay);
        d[QueueField::TargetType] = targetType;
        d[QueueField::BattleEvent] = battleEvent;
        d[QueueField::TargetIds] = targetIds;
        // The target may have at most 80 percent of the strength the generals bring together: 5460
        // gives 4368, so a bandit of 4000 is allowed.
        d[QueueField::StrengthLimit] = QStringLiteral("80");
        d[QueueField::Interval] = interval;
        return d.join(u',');
    }
};

// An entry of a mode fighting targets of a type in a battle (and the ids it aims at).
Entry ModeEntry(int mode, const char* targetType, const char* battleEvent, const char* targetIds = "")
{
    // Generals, quota and interval keep the defaults of Entry, so a test built on this differs
    // from the bandit entry in mode and target.
    Entry e;
    e.mode = mode;
    e.targetType = QString::fromLatin1(targetType);
    e.battleEvent = QString::fromLatin1(battleEvent);
    e.targetIds = QString::fromLatin1(targetIds);
    return e;
}

// Every body reduced to what it is: "roster", "general 101", "slot 101", "battle 21", ...
QString KindOf(const QString& body)
{
    // Looks a parameter up by its whole name including the equals sign, so a longer name with the
    // same start does not match. A missing parameter gives an empty text.
    const auto param = [&body](const char* key) {
        const QString k = QLatin1String(key) + u'=';
        for (const QString& part : body.split(u'&'))
            if (part.startsWith(k))
                return part.mid(k.size());
        return QString();
    };
    const QString type = param("serverType");
    const QString event = param("eventID");
    if (type == QLatin1String("battle"))
        return QStringLiteral("battle ") + param("targetID") + u' ' + param("officerIDs");
    // Event 1 serves two requests: junshiID 2 asks for one general, other values for the roster.
    if (type == QLatin1String("junshi") && event == QLatin1String("1"))
        return param("junshiID") == QLatin1String("2") ? QStringLiteral("general ") + param("officerID") : QStringLiteral("roster");
    if (type == QLatin1String("junshi") && event == QLatin1String("5"))
        return QStringLiteral("slot ") + param("officerID");
    // What has no name of its own stays recognisable by type and event, as in "junshi 16".
    return type + u' ' + event;
}

// Fixture for whole runs of the engine. It prepares a world with an army at home and bandits to
// fight; a test fills the queue, runs DoChuZheng and compares the requests, the entry's state and
// the role's due times.
struct Expedition : ::testing::Test {
    Expedition()
    {
        RefreshBuildings(w.p, w.R);   // office level 6, the hospital's tile
        // Puts the start of the server's day on the midnight of the test's clock, from which the
        // quota tests work out the next game day.
        w.role.ServerDayStart = std::floor(now());
        ArmyAtHomeWithBandits(w);
        // Last in the setup, so that its requests do not count as part of the run under test.
        w.clearRecords();
    }
    void queue(const std::vector<Entry>& entries)
    {
        // The list is built anew, so each entry starts without runs, stamps or a next run from an
        // earlier case. The separate count has to be set along with the list.
        w.role.ChuZhengList.clear();
        for (const Entry& e : entries)
            w.role.ChuZhengList.push_back(QueueEntry{e.definition()});
        w.role.ChuZhengCount = static_cast<qint16>(entries.size());
    }
    QueueEntry& entry(size_t j = 0) { return w.role.ChuZhengList.at(j); }
    double now() const { return w.p.clock->now(); }
    QStringList kinds() const
    {
        QStringList out;
        for (const QString& body : w.bodies())
            out << KindOf(body);
        return out;
    }
    template <class F>
    decltype(auto) sim(F&& f)
    {
        // Hands the callback the army, the affairs and the player of this role as they are on the
        // server, so a change here is one the program has yet to read. What the callback returns
        // is passed on.
        return w.world([&f](sim::World& world, sim::Player& player) -> decltype(auto) {
            return f(world.armies().army(world, player), world.affairs().of(world, player), player);
        });
    }
    // Every general back from its march.
    void bringGeneralsHome()
    {
        sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player&) {
            for (sim::General& g : a.generals)
                if (g.busyUntil != 0)
                    g.busyUntil = 1;
        });
    }
    std::vector<sim::BattleRecord> battles()
    {
        // Returns a copy of the records, so a list fetched once does not change with later runs.
        return sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player&) { return a.battles; });
    }

    GameWorld w;
};

TEST_F(Expedition, ABanditEntrySendsBothGeneralsAgainstTheStrongestBanditTheyCanBeat)
{
    queue({Entry{}});
    EXPECT_TRUE(DoChuZheng(w.p, w.R));

    // Generals 101 and 102 fight 5460 together: the limit is 4368, so bandit 21 (4000).
    QStringList expected{"roster", "junshi 16", "junshi 18", "junshi 2", "junying 1", "general 101"};
    // Each general is asked for as a whole and then takes five slot requests, before the next
    // general has his turn.
    for (int s = 0; s < 5; ++s)
        expected << "slot 101";
    expected << "general 102";
    for (int s = 0; s < 5; ++s)
        expected << "slot 102";
    expected << "battle 21 101%2C102"
             << "roster";
    // The whole sequence is compared, so an added request or a changed order fails here.
    EXPECT_EQ(kinds(), expected);
    EXPECT_TRUE(w.log().last().startsWith(QStringLiteral("普通土匪【目标：游荡的土匪Lv12，武将：关平,廖化】：出征成功，战斗胜利")))
        << w.log().last().toStdString();

    // The world fought it: the generals are away for the march there and back (2 x 17 minutes).
    const std::vector<sim::BattleRecord> fought = battles();
    ASSERT_EQ(fought.size(), 1u);
    EXPECT_EQ(fought[0].targetId, QStringLiteral("21"));
    EXPECT_EQ(fought[0].officers, (QStringList{"101", "102"}));
    EXPECT_TRUE(fought[0].won);
    EXPECT_EQ(fought[0].returnAt - fought[0].at, 34 * sim::kMinuteMs);
    EXPECT_EQ(sim([](sim::Army&, sim::PlayerAffairs&, sim::Player& p) { return p.execution; }), 100 - sim::kBattleActionPoints);

    // The entry counts the run and waits for the first general back; so does the role.
    EXPECT_EQ(entry().runsToday, 1);
    EXPECT_EQ(entry().dayStamp, w.role.ServerDayStart);
    // The position counts from 1: three targets come before bandit 21.
    EXPECT_EQ(entry().targetIndex, 4);   // after the two quest bandits and bandit 19
    EXPECT_NEAR(entry().nextRun, now() + 34 * OneMinute, Moment);
    // With a single entry the earliest and the second due time are the same.
    EXPECT_EQ(w.role.ExpeditionDue, entry().nextRun);
    EXPECT_EQ(w.role.secondExpeditionTime, entry().nextRun);

    // Until then a run asks for the roster only.
    w.clearRecords();
    // The entry is still waiting, so no target or general is looked up.
    DoChuZheng(w.p, w.R);
    EXPECT_EQ(kinds(), QStringList{"roster"});
}

// A prestige bandit entry looks at the notifications first: the friend request is accepted,
// the war reports are told, and the quest's bandit is fought.
TEST_F(Expedition, APrestigeBanditEntryDealsWithTheNotificationsAndFightsTheQuestsBandit)
{
    Entry prestige;
    prestige.mode = PrestigeBandits;
    queue({prestige});
    w.role.GameTaskStar = QStringLiteral("3,0,0");   // a prestige quest of three stars is worth a bandit
    sim([](sim::Army&, sim::PlayerAffairs& a, sim::Player&) {
        for (sim::Quest& q : a.quests[sim::kPrestigeQuest].quests)
            q.stars = 3;
    });
    DoChuZheng(w.p, w.R);
    const QStringList log = w.log();
    EXPECT_TRUE(log.contains(QStringLiteral("孙仲谋 请求加你为好友--同意"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("战斗战报，进攻，张角 胜")));
    const std::vector<sim::BattleRecord> fought = battles();
    ASSERT_EQ(fought.size(), 1u) << log.join(u'\n').toStdString() << kinds().join(u'\n').toStdString();
    EXPECT_TRUE(fought[0].targetName.startsWith(QStringLiteral("声望任务土匪Lv")));
    EXPECT_EQ(entry().runsToday, 0);   // prestige bandits do not count for the day
}

TEST_F(Expedition, RefusalsHoldTheEntryBack)
{
    // Lack of action points or food holds the entry for an hour, another refusal for ten minutes.
    // In the second case the food is one short of the 240 needed; the third has enough of both, so
    // that the scripted refusal alone stops it.
    struct Case {
        const char* what;
        qint64 actionPoints;
        qint64 food;        // a level 12 bandit costs 240
        QString refusal;    // a scripted refusal of the battle
        double wait;
        QString logged;     // the battle's log line after the label
    } cases[] = {
        {"no action points", 4, 5000, {}, 60 * OneMinute, "行动力不足无法出征"},
        {"no food", 100, 239, {}, 60 * OneMinute, "资源不足无法出征"},
        // Any other refusal: the generals stay at home, yet the entry is not asked again at
        // every visit.
        {"another refusal", 100, 5000, "目标已经迁移", 10 * OneMinute, "目标已经迁移"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.clearRecords();
        // A new queue for each case: the hold set by the previous one would keep the entry from
        // running.
        queue({Entry{}});
        sim([&c](sim::Army&, sim::PlayerAffairs&, sim::Player& p) {
            p.execution = c.actionPoints;
            p.food = c.food;
        });
        if (!c.refusal.isEmpty())
            w.script("serverType=battle", Refused(c.refusal));
        EXPECT_FALSE(DoChuZheng(w.p, w.R));
        // The label is checked by its start and its end, which leaves the level of the chosen
        // bandit open.
        EXPECT_TRUE(w.log().last().startsWith(QStringLiteral("普通土匪【目标：游荡的土匪Lv"))) << w.log().last().toStdString();
        EXPECT_TRUE(w.log().last().endsWith(QStringLiteral("，武将：关平,廖化】：") + c.logged)) << w.log().last().toStdString();
        // A refused battle does not use up a run of the day.
        EXPECT_EQ(entry().runsToday, 0);
        EXPECT_NEAR(entry().nextRun, now() + c.wait, Moment);
        EXPECT_EQ(w.role.ExpeditionDue, entry().nextRun);

        w.clearRecords();
        // A second visit within the hold must not send the battle again.
        DoChuZheng(w.p, w.R);
        EXPECT_TRUE(w.bodiesWith("serverType=battle").isEmpty());
    }
    // The world confirms that no battle of any case was fought.
    EXPECT_TRUE(battles().empty());
}

TEST_F(Expedition, TheDayQuotaWaitsForTheNextGameDay)
{
    Entry e;
    e.runsPerDay = QStringLiteral("3");
    queue({e});
    entry().runsToday = 3;
    // The count holds for the day in the stamp; with another day there the three runs would not
    // count as today's.
    entry().dayStamp = w.role.ServerDayStart;
    DoChuZheng(w.p, w.R);
    EXPECT_EQ(kinds(), QStringList{"roster"});
    EXPECT_DOUBLE_EQ(entry().nextRun, w.role.ServerDayStart + 1 + 10 * OneMinute);

    // The first run of a new server day starts counting again.
    w.clearRecords();
    // The day start and the clock are moved separately. One day and eleven minutes carry the clock
    // past the next run, which was set to ten minutes into the new day.
    w.role.ServerDayStart += 1;
    w.p.clock->sleepMs(static_cast<int>(MsPerDay + 11 * 60000));
    DoChuZheng(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("serverType=battle").size(), 1);
    // The result is 1 and not 4: the count began again before this run was added.
    EXPECT_EQ(entry().runsToday, 1);
}

TEST_F(Expedition, AnEntryWhoseGeneralWasDismissedPausesForADay)
{
    Entry gone;
    // The army has no general 199, while 101 is at home; one missing general is enough to pause
    // the entry.
    gone.officerIds = QStringLiteral("101%2C199");
    gone.names = QStringLiteral("关平%2C无名");
    queue({gone, Entry{}});
    DoChuZheng(w.p, w.R);
    EXPECT_EQ(w.log().first(), QStringLiteral("武将列表中有武将存在，该队列暂停，请检查军事设置：关平,无名"));
    // A whole day, as times count in days.
    EXPECT_NEAR(entry(0).nextRun, now() + 1, Moment);
    // The next entry still runs.
    EXPECT_EQ(w.bodiesWith("serverType=battle"), QStringList{"serverType=battle&eventID=2&targetID=21&targetType=1&officerIDs=101%2C102&isValid=1"});
    // The second entry's generals are back well within the day, so it is due first although it
    // stands later in the queue.
    EXPECT_EQ(w.role.ExpeditionDue, entry(1).nextRun);
    EXPECT_EQ(w.role.secondExpeditionTime, entry(0).nextRun);
}

TEST_F(Expedition, SurpriseAttacksGoGeneralByGeneralWithinTheDaysAllowance)
{
    sim([](sim::Army&, sim::PlayerAffairs& a, sim::Player&) {
        a.surprise = {{"901", QStringLiteral("敌军粮草营"), false}};
        a.surpriseUntil = a.banditsUntil;
        // One attack is already done today, which leaves two of the day's three, one for each
        // general.
        a.surpriseDone = 1;
        // The count is valid for the server day stored with it, so the day is set too; the final 3
        // shows that the first attack was counted.
        a.surpriseDay = sim::ServerDay(a.banditsUntil - 10 * sim::kHourMs);
    });
    queue({ModeEntry(SurpriseAttack, "7", "8")});
    DoChuZheng(w.p, w.R);
    // Each general gets a request of his own against the same target, where a bandit entry sends
    // both in one.
    EXPECT_EQ(w.bodiesWith("serverType=battle"), (QStringList{"serverType=battle&eventID=8&targetID=901&targetType=7&officerIDs=101&isValid=1",
                                                              "serverType=battle&eventID=8&targetID=901&targetType=7&officerIDs=102&isValid=1"}));
    EXPECT_TRUE(w.log().last().startsWith(QStringLiteral("偷袭任务【目标：敌军粮草营，武将：廖化】：出征成功，战斗胜利")))
        << w.log().last().toStdString();
    EXPECT_EQ(entry().runsToday, 2);
    EXPECT_EQ(sim([](sim::Army&, sim::PlayerAffairs& a, sim::Player&) { return a.surpriseDone; }), 3);

    // The generals are back, but the day's attacks are used up: the entry waits for the next
    // game day.
    w.clearRecords();
    bringGeneralsHome();
    // Makes the entry due at once; otherwise its wait for the generals would end the run before
    // the allowance is looked at.
    entry().nextRun = 0;
    DoChuZheng(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("serverType=battle").isEmpty());
    // No battle was sent, yet the count goes from 2 to the quota of 3, so the entry is treated as
    // done for today.
    EXPECT_EQ(entry().runsToday, 3);
    EXPECT_DOUBLE_EQ(entry().nextRun, w.role.ServerDayStart + 1 + 10 * OneMinute);
}

TEST_F(Expedition, ATributeEntrySendsOneGeneralPerInterval)
{
    queue({ModeEntry(MainTribute, "3", "3", "3102")});
    // Taken before the run, so the expected times are off by no more than the requests take, which
    // the tolerance covers.
    const double dispatchedAt = now();
    DoChuZheng(w.p, w.R);
    // Both generals are at home and listed, but only the first is sent.
    EXPECT_EQ(w.bodiesWith("serverType=battle"), QStringList{"serverType=battle&eventID=3&targetID=3102&targetType=3&officerIDs=101&isValid=1"});
    EXPECT_TRUE(w.log().last().startsWith(QStringLiteral("大号刷贡【目标：涿郡，武将：关平】：出征成功"))) << w.log().last().toStdString();
    // The stamp lies one interval after the dispatch; the wait checked below adds the second.
    EXPECT_NEAR(entry().paceStamp, dispatchedAt + 30 * OneMinute, Moment);
    EXPECT_EQ(entry().runsToday, 1);

    // 廖化 is at home, but the next run waits for the pace: two intervals after the dispatch.
    w.clearRecords();
    DoChuZheng(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("serverType=battle").isEmpty());
    EXPECT_NEAR(entry().nextRun, dispatchedAt + 60 * OneMinute, Moment);
}

TEST_F(Expedition, ASmallAccountSendsEveryIdleGeneralUntilTheGameLacksActionPoints)
{
    sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player& p) {
        a.dispatchCities = {QStringLiteral("3101")};   // the main role's tribute city
        // Enough action points for one battle and one point short of a second.
        p.execution = 2 * sim::kBattleActionPoints - 1;
    });
    queue({ModeEntry(SmallTribute, "3", "4", "3101")});
    DoChuZheng(w.p, w.R);
    // Both requests go out: the shortage comes to light in the game's refusal of the second.
    EXPECT_EQ(w.bodiesWith("serverType=battle"), (QStringList{"serverType=battle&eventID=4&targetID=3101&targetType=3&officerIDs=101&isValid=1",
                                                              "serverType=battle&eventID=4&targetID=3101&targetType=3&officerIDs=102&isValid=1"}));
    EXPECT_EQ(w.log().last(), QStringLiteral("小号刷贡【目标：襄平，武将：廖化】：行动力不足无法出征"));
    // Only the battle that took place counts, and the refusal then holds the entry for an hour.
    EXPECT_EQ(entry().runsToday, 1);
    EXPECT_NEAR(entry().nextRun, now() + 60 * OneMinute, Moment);
}

TEST_F(Expedition, TheARuleRetiresTheQueueOnceItsLeadGeneralIsGrownUp)
{
    for (const bool grownUp : {false, true}) {
        SCOPED_TRACE(grownUp);
        w.clearRecords();
        // The first pass sends the generals away, and the second needs them at home: otherwise the
        // missing battle could come from their absence and not from the rule.
        bringGeneralsHome();
        Entry lead;
        lead.officerIds = grownUp ? QStringLiteral("101%2C102") : QStringLiteral("102%2C101");   // 关平 12, 廖化 8
        lead.interval = QStringLiteral("30A");
        // The rule sits on the first entry, but it clears the whole queue, including the plain
        // entry behind it.
        queue({lead, Entry{}});
        // Stores the two entries before the run. Without that, the empty queue after reloading
        // would not prove that the deletion was saved.
        SaveRoleSettings(w.p, w.R, SaveRewrite);
        DoChuZheng(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("serverType=battle").size(), grownUp ? 0 : 1);
        EXPECT_EQ(w.role.ChuZhengCount, grownUp ? 0 : 2);
        if (grownUp) {
            EXPECT_TRUE(w.role.ChuZhengList.empty());
            // No entry is left to wait for, so the due time falls back to 0.
            EXPECT_EQ(w.role.ExpeditionDue, 0);
            EXPECT_EQ(w.log().last(), QStringLiteral("武将关平已达12级，挂机队列已全部删除"));
            w.tp.reload();
            EXPECT_EQ(w.tp.p.role(w.R).ChuZhengCount, 0);
        }
    }
}

TEST_F(Expedition, HandOffEntriesRunTheirFeaturesWithoutTheHospitalAndCountForTheDueTimes)
{
    sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player&) {   // a patient the hospital would cure
        a.general(QStringLiteral("103"))->state = QStringLiteral("中毒");
    });
    Entry pass;
    pass.mode = PassChallenge;
    Entry undecided;
    undecided.mode = Undecided;
    queue({pass, undecided});
    DoChuZheng(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("serverType=guoguan&eventID=2&").size(), 1);
    EXPECT_TRUE(w.bodiesWith("serverType=yiguan").isEmpty());
    EXPECT_NEAR(entry(0).nextRun, now() + 3 * OneMinute, Moment);
    // Mode 6 never finds a target: it asks the game nothing and looks again tomorrow.
    EXPECT_TRUE(w.bodiesWith("serverType=battle").isEmpty());
    EXPECT_EQ(w.bodiesWith("serverType=junshi&eventID=2").size() + w.bodiesWith("serverType=junshi&eventID=16").size()
                  + w.bodiesWith("serverType=junshi&eventID=18").size(),
              0);
    EXPECT_NEAR(entry(1).nextRun, now() + 1, Moment);
    EXPECT_EQ(w.role.ExpeditionDue, entry(0).nextRun);   // the pass challenge comes first now
}

TEST_F(Expedition, AFailingTroopChangeEndsTheRunAndHoldsItsEntryTenMinutes)
{
    // Two equal entries, to show that the failure of the first also keeps the second from its
    // turn.
    queue({Entry{}, Entry{}});
    w.script("serverType=junshi&eventID=5", Refused("系统繁忙"));
    EXPECT_THROW(DoChuZheng(w.p, w.R), GameError);
    // The hold is in place although the run ended in an exception, so the next visit does not run
    // into the same failure at once.
    EXPECT_NEAR(entry(0).nextRun, now() + 10 * OneMinute, Moment);
    // The second entry was not reached and is still due now, and so is the role.
    EXPECT_EQ(entry(1).nextRun, 0);
    EXPECT_EQ(w.role.ExpeditionDue, 0);
}

TEST(MilitaryTasks, TaskFourRunsWithAQueueAndNoArenaChallenge)
{
    const std::vector<TaskRow> rows = MilitaryTaskRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].task, 4);
    EXPECT_EQ(rows[0].order, 9);
    TestProgram tp;
    RoleRecord& r = tp.p.role(1);
    tp.p.RoleCount = 1;
    // An arbitrary value, to show that the due time of task 4 is read from this field.
    r.ExpeditionDue = 123;
    EXPECT_EQ(TaskDue(r, 4), 123);
    // The task needs a queue, and arena state 1 keeps it from running; state 2 does not.
    struct Case {
        qint16 queued;
        qint16 arena;
        bool runs;
    } cases[] = {{1, 0, true}, {1, 2, true}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        r.ChuZhengCount = c.queued;
        r.ArenaState = c.arena;
        EXPECT_EQ(rows[0].also(tp.p, 1), c.runs) << c.queued << " " << c.arena;
    }
}

}  // namespace

namespace {

// The "A" rule puts the best equipment on before the battle (关平 trades 铁剑 for 青铜剑), and a
// small account fills its roster with the tavern's cavalry generals before it sends everyone.
TEST_F(Expedition, TheEngineEquipsAndRecruitsThroughTheirFeatures)
{
    Entry lead;
    lead.officerIds = QStringLiteral("102%2C101");   // 廖化 (8) leads: the queue stays
    lead.interval = QStringLiteral("30A");
    queue({lead});
    DoChuZheng(w.p, w.R);
    const QStringList geared = kinds();
    const auto change = geared.indexOf(QStringLiteral("junshi 7"));
    const auto battle = geared.indexOf(QRegularExpression(QStringLiteral("battle .*")));
    ASSERT_GE(change, 0);
    EXPECT_LT(change, battle);
    EXPECT_EQ(w.log().first(), QStringLiteral("武将-关平 老装备-铁剑；新装备-青铜剑：更换装备成功"));

    w.clearRecords();
    bringGeneralsHome();
    w.world([](sim::World& world, sim::Player& player) {
        sim::Tavern& t = world.taverns().of(world, player);
        t.offers = {{QStringLiteral("7001"), QStringLiteral("张辽"), 2, QStringLiteral("普通"), 0, false},
                    {QStringLiteral("7002"), QStringLiteral("徐晃"), 0, QStringLiteral("普通"), 0, false}};
        t.freeRefreshAt = sim::NowMs(world) + 24 * sim::kHourMs;
    });
    sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player&) { a.dispatchCities = {QStringLiteral("3101")}; });
    InstallRecruit(w.p);   // the tavern lends its recruitment at start-up
    queue({ModeEntry(SmallTribute, "3", "4", "3101")});
    DoChuZheng(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan&eventID=3"), QStringList{"serverType=jiuguan&eventID=3&officerID=7001"});
    EXPECT_LT(kinds().indexOf(QStringLiteral("jiuguan 3")), kinds().indexOf(QRegularExpression(QStringLiteral("battle .*"))));
    EXPECT_EQ(w.role.generalCount, 6);
}

}  // namespace
