// The military against the simulated world's army: reads, gifts, training, troops and cures
// change the world as the game would.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "ground/Dates.h"
#include "military/Hospital.h"
#include "military/QueueRules.h"
#include "military/Roster.h"
#include "military/Troops.h"
#include "session/GameRequests.h"

#include <gtest/gtest.h>

namespace {

// Generals of every new army: 101 关平, 102 廖化 (loyalty 55), 103 周仓 (poisoned),
// 104 马岱 (dying, stationed with an ally), 105 黄月英.
struct SimArmy : ::testing::Test {
    // The records are cleared after the buildings are read, so that the tests comparing the whole
    // log or the requests see only what they caused themselves.
    SimArmy()
    {
        RefreshBuildings(w.p, w.R);   // the office level and the hospital's tile
        w.clearRecords();
    }

    // Runs f on the simulated army and its player, both to prepare the world and to check it apart
    // from the role's record. decltype(auto) at each level passes on exactly what f returns,
    // whether value or reference.
    template <class F>
    decltype(auto) army(F&& f)
    {
        return w.world([&f](sim::World& world, sim::Player& player) -> decltype(auto) {
            return f(world.armies().army(world, player), player);
        });
    }
    // The pointer leads into the role's own list, which a later GetWjList may rebuild, so look the
    // general up again after each refresh. It is null for an id not in the roster.
    const GeneralRecord* general(const char* id) const
    {
        for (const GeneralRecord& g : w.role.generals)
            if (g.id == QLatin1String(id))
                return &g;
        return nullptr;
    }
    qint64 simMoney() { return army([](sim::Army&, sim::Player& p) { return p.money; }); }

    GameWorld w;
};

TEST_F(SimArmy, TheRosterIsTheArmy)
{
    GetWjList(w.p, w.R);
    ASSERT_EQ(w.role.generalCount, 5);
    EXPECT_EQ(w.role.generalCapacity, 8);
    const GeneralRecord* zhou = general("103");
    ASSERT_TRUE(zhou);
    EXPECT_EQ(zhou->name, QStringLiteral("周仓"));
    EXPECT_EQ(zhou->state, QStringLiteral("中毒"));
    EXPECT_EQ(zhou->qualityRank, 1);
    EXPECT_EQ(general("104")->status, QStringLiteral("支援"));
    EXPECT_EQ(general("105")->qualityRank, 7);
    EXPECT_EQ(general("105")->arm, QStringLiteral("器械将"));
    EXPECT_EQ(general("101")->assignedSoldiers, 200);
    EXPECT_TRUE(w.role.dispatchCities.isEmpty());
}

TEST_F(SimArmy, LoyaltyGiftsUseUpTheTreasures)
{
    w.role.AutoLoyalty = 80;
    GetWjList(w.p, w.R);
    // 廖化 (55) gets the best treasure; 周仓 (72) is offered the same one, already given away.
    EXPECT_EQ(general("102")->loyalty, 75);
    EXPECT_EQ(general("103")->loyalty, 72);
    EXPECT_EQ(w.log(), (QStringList{"自动赠送宝物[武将：廖化，忠诚度：55，赠送宝物：和氏璧，增加忠诚度：20]：赠送成功，忠诚度：75",
                                    "自动赠送宝物[武将：周仓，忠诚度：72，赠送宝物：和氏璧，增加忠诚度：20]：宝物不足"}));
    // The world is checked as well as the record: the gift must have changed the game's own
    // general and used up the treasure.
    army([](sim::Army& a, sim::Player&) {
        EXPECT_EQ(a.general("102")->loyalty, 75);
        EXPECT_EQ(a.treasure("bw3")->num, 0);
    });

    w.clearRecords();
    GetWjList(w.p, w.R);   // the next refresh gives the next best
    // 廖化 stands at 75, still below 80, so he is offered a gift again. The next best treasure adds
    // 10 and there is enough of it for both: 75 becomes 85 and 72 becomes 82.
    EXPECT_EQ(general("102")->loyalty, 85);
    EXPECT_EQ(general("103")->loyalty, 82);
}

TEST_F(SimArmy, TrainingTurnsRecruitsIntoSoldiersForCopper)
{
    const qint64 money = simMoney();
    // The number is the stock of free soldiers wanted, not how many to train: 300 less the 100 at
    // hand leaves 200, which cost 1000 copper.
    EXPECT_TRUE(TrainBing(w.p, w.R, 1, 300));   // 100 free already: 200 trained at 5 copper
    army([money](sim::Army& a, sim::Player& p) {
        EXPECT_EQ(a.free[1], 300);
        EXPECT_EQ(a.recruits, 300);
        EXPECT_EQ(p.money, money - 1000);
    });
    // Archers: the 300 recruits left and the 200 of the two conscription orders are not enough.
    EXPECT_FALSE(TrainBing(w.p, w.R, 2, 1000));
    army([](sim::Army& a, sim::Player&) {
        // TrainBing takes archers as 2, while free is indexed by soldier kind and holds them at 5.
        // The call reports false, yet it has trained all it could: 300 recruits and the orders'
        // 200 join the 60 already free.
        EXPECT_EQ(a.free[5], 60 + 500);
        EXPECT_EQ(a.recruits, 0);
    });
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("初级征兵令")); }), 0);
}

TEST_F(SimArmy, TroopsMoveBetweenTheFreeSoldiersAndTheGenerals)
{
    GetWjList(w.p, w.R);
    // 关平 leads 200 and N comes to 300 - 4 = 296, so he needs exactly the 100 free soldiers and no
    // recruit has to be trained.
    EXPECT_TRUE(SetPeiBing(w.p, w.R, QStringLiteral(",,101,2,,,,,,,,,,,,,,,DND1D1D1D1,")));
    army([](sim::Army& a, sim::Player&) {
        const sim::General* guan = a.general("101");
        EXPECT_EQ(guan->troops[0].count, 296);
        EXPECT_EQ(guan->troops[4].count, 1);
        EXPECT_EQ(a.free[1], 0);   // 96 + 4 came from the free soldiers
        EXPECT_EQ(a.recruits, 500);
    });

    // Shrinking gives soldiers back.
    EXPECT_TRUE(SetPeiBing(w.p, w.R, QStringLiteral(",,101,2,,,,,,,,,,,,,,,D100D0D0D0D0,")));
    army([](sim::Army& a, sim::Player&) {
        EXPECT_EQ(a.general("101")->soldiers(), 100);
        EXPECT_EQ(a.free[1], 200);
    });
}

// 廖化 leads 120 archers; infantry in their place are not free: his archers go back to the free
// soldiers, the slot takes the free infantry and recruits trained with what copper there is.
TEST_F(SimArmy, ASlotChangingItsKindGivesItsSoldiersBackAndIsFilledAnew)
{
    army([](sim::Army&, sim::Player& p) { p.money = 10 * sim::TrainingCost(1); });   // ten recruits
    GetWjList(w.p, w.R);
    // 120 are wanted, but 100 free infantry and ten recruits paid with the last copper make 110.
    // The call still succeeds, and one request both swaps the kind and fills the slot.
    EXPECT_TRUE(SetPeiBing(w.p, w.R, QStringLiteral(",,102,2,,,,,,,,,,,,,,,B120B0B0B0B0,")));
    EXPECT_EQ(w.bodiesWith("eventID=5&"), QStringList{"serverType=junshi&eventID=5&junshiID=2&officerID=102&armID=0&oldSoldierID=5&soldierID=1&num=110"});
    army([](sim::Army& a, sim::Player& p) {
        EXPECT_EQ(a.general("102")->troops[0].soldierId, 1);
        EXPECT_EQ(a.general("102")->troops[0].count, 110);
        EXPECT_EQ(a.free[5], 60 + 120);
        EXPECT_EQ(a.free[1], 0);
        EXPECT_EQ(a.recruits, 490);
        EXPECT_EQ(p.money, 0);
    });
}

TEST_F(SimArmy, ConscriptionOrdersBringRecruitsWhenTheyRunShort)
{
    GetWjList(w.p, w.R);
    // With this stock and the recruits at 0, the men have to come from the conscription orders;
    // both are spent and no recruit is left over.
    army([](sim::Army& a, sim::Player&) {
        a.recruits = 0;
        a.free[1] = 0;
    });
    EXPECT_TRUE(SetPeiBing(w.p, w.R, QStringLiteral(",,103,2,,,,,,,,,,,,,,,DND1D1D1D1,")));
    army([](sim::Army& a, sim::Player&) {
        EXPECT_EQ(a.general("103")->soldiers(), 200);
        EXPECT_EQ(a.recruits, 0);
    });
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("初级征兵令")); }), 0);
}

TEST_F(SimArmy, CuresCostCopperAndClearTheState)
{
    GetWjList(w.p, w.R);
    const qint64 money = simMoney();
    // Called without ids, it treats both ailing generals. 马岱 is stationed with an ally, and the
    // game refuses to cure a general outside the city, so he has to come home first; that is why
    // he ends up idle.
    EXPECT_TRUE(CureWj(w.p, w.R));
    army([money](sim::Army& a, sim::Player& p) {
        EXPECT_TRUE(a.general("103")->state.isEmpty());
        EXPECT_TRUE(a.general("104")->state.isEmpty());
        EXPECT_EQ(a.general("104")->status, QStringLiteral("空闲"));
        // The two cures cost 240 and 1200 copper, 1440 together.
        EXPECT_EQ(p.money, money - 6 * 40 - 15 * 80);
    });
}

TEST_F(SimArmy, TheGameRefusesWhatCannotBePaid)
{
    army([](sim::Army& a, sim::Player& p) {
        p.money = 0;
        a.recruits = 0;
    });
    struct Case {
        const char* query;
        const char* refusal;
    } cases[] = {
        {"serverType=yiguan&eventID=3&officerID=103", "铜币不足"},
        {"serverType=junying&eventID=4&tileID=10&soldierID=1&clientType=1&num=10", "新兵不足"},
        {"serverType=junshi&eventID=5&junshiID=2&officerID=102&armID=1&oldSoldierID=1&soldierID=5&num=100", "新兵不足"},
        {"serverType=junying&eventID=4&tileID=10&soldierID=2&clientType=1&num=10", "兵种尚未开放"},
        {"serverType=yiguan&eventID=3&officerID=104", "武将不在城中"},
        {"serverType=junshi&eventID=9&officerIDs=101", "武将不在支援中"},
    };
    for (const Case& c : cases) {
        // The requests are sent directly, so the refusals come from the simulated game itself and
        // not from checks made by the training or hospital functions.
        const QString answer = SendGameRequest(w.p, QString::fromLatin1(c.query));
        EXPECT_TRUE(answer.contains(QString::fromUtf8(c.refusal))) << c.query << " -> " << answer.toStdString();
        // A refusal text could also stand in an answer that reports success, so error 0 is ruled
        // out separately.
        EXPECT_FALSE(answer.contains(QLatin1String("\"error\":0"))) << c.query;
    }
}

TEST_F(SimArmy, DispatchedGeneralsComeBackWhenTheirTimeRunsOut)
{
    const qint64 until = w.simNowMs() + 60 * 1000;
    EXPECT_TRUE(army([until](sim::Army& a, sim::Player&) { return a.dispatch(QStringLiteral("101"), until); }));
    GetWjList(w.p, w.R);
    EXPECT_EQ(general("101")->status, QStringLiteral("出征"));
    EXPECT_NEAR(general("101")->returnTime, w.p.clock->now() + 62 * OneSecond, 2 * OneSecond);

    // Moves the simulated clock one second past the end of the dispatch; the roster learns of the
    // return at the next refresh.
    w.shiftSimClock(61);
    GetWjList(w.p, w.R);
    EXPECT_EQ(general("101")->status, QStringLiteral("空闲"));
    EXPECT_EQ(general("101")->returnTime, 0);
}

TEST(SimArmyState, ComesBackFromTheStateFileAsItWas)
{
    sim::World world(5);
    sim::Player& player = world.createPlayer(QStringLiteral("sun"), QStringLiteral("s1"), QStringLiteral("孙明"), 3);
    sim::Army& army = world.armies().army(world, player);
    // The dispatch, the changed slot and the city make this army differ from a new one; otherwise
    // a loader that dropped them and built a fresh army could pass.
    army.dispatch(QStringLiteral("101"), sim::NowMs(world) + sim::kHourMs);
    army.general(QStringLiteral("102"))->troops[3] = {6, 40};
    army.dispatchCities = {QStringLiteral("311")};

    const sim::World back = sim::World::fromJson(world.toJson());
    EXPECT_EQ(back.toJson(), world.toJson());

    // QJsonObject hands out copies, so each level is taken out, changed and inserted again from
    // the inside outwards; editing a copy alone would leave the state intact.
    QJsonObject broken = world.toJson();
    QJsonObject armies = broken.value("armies").toObject().value("armies").toObject();
    QJsonObject first = armies.begin().value().toObject();
    first.insert("generals", QStringLiteral("none"));
    armies.insert(armies.begin().key(), first);
    broken.insert("armies", QJsonObject{{"armies", armies}});
    // Generals given as a text instead of a list must make loading fail, not yield an empty army.
    EXPECT_THROW(sim::World::fromJson(broken), std::runtime_error);
}

}  // namespace
