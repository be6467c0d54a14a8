// The hospital pass on the wire: recalls, cure prices and what the pass reports.
#include "support/GameWorld.h"

#include "ground/GameError.h"
#include "military/Hospital.h"

#include <gtest/gtest.h>

namespace {

// The name is built from the id, so general "1" appears as 将1 in the expected log lines. State and
// status need fromUtf8 because they hold Chinese text, which fromLatin1 would garble.
GeneralRecord Patient(const char* id, const char* state, const char* status)
{
    GeneralRecord g;
    g.id = QString::fromLatin1(id);
    g.name = QStringLiteral("将") + g.id;
    g.state = QString::fromUtf8(state);
    g.status = QString::fromUtf8(status);
    return g;
}

// The hospital's list: one price per general of the roster, in roster order.
QByteArray HospitalAnswer(qint32 money, const std::vector<qint32>& prices)
{
    // The price entries carry no id, so position is the only link to a general. Healthy generals
    // need an entry too, or the prices after them would slip to the wrong patient.
    QStringList wj;
    for (qint32 price : prices)
        wj << QStringLiteral(R"({"yiguanOfficerClient":{"cureNeedMoney":%1}})").arg(price);
    return Ok(QStringLiteral(R"("money":%1,"block":{"wj":[%2]})").arg(money).arg(wj.join(u',')).toUtf8());
}

struct Hospital : ::testing::Test {
    Hospital()
    {
        // Tile 23, stored in slot 15 next to an anchor of 14, is what the list request must send
        // as tileID=23.
        w.role.KindFiveAnchor = 14;
        w.role.buildings[15].tile = 23;
    }
    // Replaces the whole roster and keeps the count in step with the list. Tests that loop call it
    // for each case, which also undoes the state and status changes of the pass before.
    void roster(std::vector<GeneralRecord> generals)
    {
        w.role.generals = std::move(generals);
        w.role.generalCount = static_cast<quint8>(w.role.generals.size());
    }
    GameWorld w;
};

TEST_F(Hospital, RecallsAStationedPatientAndCuresItInTheSamePass)
{
    // The three generals cover the three outcomes: the first is healthy, the second is ill but can
    // be recalled, and the third is ill but on a march. The third gets neither a recall nor a
    // cure, although 5000 copper would cover its price of 600.
    roster({Patient("1", "", "空闲"), Patient("2", "中毒", "支援"), Patient("3", "濒死", "出征")});
    w.script("eventID=9&", Ok(R"("message":"召回成功")"));
    w.script("serverType=yiguan&eventID=1", HospitalAnswer(5000, {0, 300, 600}));
    w.script("serverType=yiguan&eventID=3", Ok(R"("message":"医疗成功")"));

    EXPECT_TRUE(CureWj(w.p, w.R));
    // The order is part of the rule: the recall comes before the price list, and the cure comes
    // last because it depends on the price.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=junshi&eventID=9&officerIDs=2",
                                       "serverType=yiguan&eventID=1&tileID=23&buildingID=5",
                                       "serverType=yiguan&eventID=3&officerID=2"}));
    EXPECT_EQ(w.role.generals[1].status, QStringLiteral("空闲"));
    // The copper is taken over from the list's answer; the 300 for the cure are not deducted from
    // it here.
    EXPECT_EQ(w.role.money, 5000);
    EXPECT_EQ(w.log(), QStringList{"医馆：医疗成功"});
}

TEST_F(Hospital, CuresOnlyWhenTheCopperExceedsThePrice)
{
    // The comparison is strict: 1001 pays a price of 1000, but exactly 1000 does not.
    struct Case {
        qint32 money;
        bool cured;
    } cases[] = {{1001, true}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        roster({Patient("1", "中毒", "空闲")});
        w.clearRecords();
        w.script("serverType=yiguan&eventID=1", HospitalAnswer(c.money, {1000}), 1);
        w.script("serverType=yiguan&eventID=3", Ok(R"("message":"医疗成功")"), 1);
        EXPECT_EQ(CureWj(w.p, w.R), c.cured);
        // A general that costs too much causes no cure request at all; the pass decides from the
        // list's numbers and reports the price in the log.
        EXPECT_EQ(w.bodiesWith("eventID=3").size(), c.cured ? 1 : 0);
        // A cured general reads healthy until the next roster read: the next entry of the run
        // does not take it to the hospital again.
        EXPECT_EQ(w.role.generals[0].state, c.cured ? QString() : QStringLiteral("中毒"));
        EXPECT_EQ(w.log(), QStringList{c.cured ? QStringLiteral("医馆：医疗成功")
                                               : QStringLiteral("医馆：医疗武将[将1，中毒]失败，铜币不够，需要：1000")});
    }
}

// One refused cure is enough to keep the poisoned general at home, whatever comes after it.
TEST_F(Hospital, AnyFailedCureFailsThePass)
{
    // The refused cure comes first on purpose: a pass that kept only the result of its last cure
    // would return true here. The two requests show that a refusal does not stop the remaining
    // cures.
    roster({Patient("1", "中毒", "空闲"), Patient("2", "濒死", "空闲")});
    w.script("serverType=yiguan&eventID=1", HospitalAnswer(5000, {100, 200}));
    w.script("eventID=3&officerID=1", Refused("医馆正忙"));
    w.script("eventID=3&officerID=2", Ok(R"("message":"医疗成功")"));
    EXPECT_FALSE(CureWj(w.p, w.R));
    EXPECT_EQ(w.bodiesWith("eventID=3").size(), 2);
}

TEST_F(Hospital, ARefusedHospitalCuresNobody)
{
    roster({Patient("1", "中毒", "空闲")});
    w.script("serverType=yiguan&eventID=1", Refused("尚未建造医馆"));
    // Without the list there are no prices, so the pass fails before any cure while the patient
    // stays ill.
    EXPECT_FALSE(CureWj(w.p, w.R));
    EXPECT_EQ(w.bodiesWith("eventID=3").size(), 0);
    EXPECT_EQ(w.log(), QStringList{"医馆：尚未建造医馆"});
}

TEST_F(Hospital, TheListOfStatesDecidesWhoIsAPatient)
{
    // The last case has no separator, so states are found as part of the text, not by splitting at
    // commas. An empty state needs its own check, because every text contains the empty string and
    // a healthy general would otherwise count as ill.
    struct Case {
        const char* list;
        const char* state;
        bool patient;
    } cases[] = {
        {"中毒,濒死", "濒死", true}, {"", "中毒", false}, {"中毒,濒死", "", false}, {"中毒", "濒死", false},
        {"中毒濒死", "中毒", true},   // as "其它设置" writes the ticked states
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        w.clearRecords();
        w.role.YiGuanYL = QString::fromUtf8(c.list);
        roster({Patient("1", c.state, "空闲")});
        w.script("serverType=yiguan&eventID=1", HospitalAnswer(5000, {100}), 1);
        w.script("serverType=yiguan&eventID=3", Ok(), 1);
        // Having nobody to treat is a success, so the pass returns true in all five cases. The
        // requests tell them apart: two for a patient, the list and the cure, and none otherwise,
        // not even for the list.
        EXPECT_TRUE(CureWj(w.p, w.R));
        EXPECT_EQ(w.bodiesWith("serverType=yiguan").size(), c.patient ? 2 : 0);
    }
}

TEST_F(Hospital, ARefusedRecallEndsThePass)
{
    // The second answer has error 0 but no message, and it must fail like the refusal: a recall
    // counts only when the answer confirms it.
    for (const QByteArray& answer : {Refused("武将不在支援中"), QByteArray(R"({"error":0})")}) {
        SCOPED_TRACE(answer.toStdString());
        w.clearRecords();
        roster({Patient("2", "中毒", "支援")});
        w.script("eventID=9&", answer, 1);
        // A failed recall is thrown, not returned as false, so a caller that checks only the
        // result would miss it. ADD_FAILURE catches a pass that returns normally.
        try {
            CureWj(w.p, w.R);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.code, ErrCreateOrRecall);
            EXPECT_EQ(e.description, QStringLiteral("召回武将失败"));
        }
        // The general must still read as stationed, since marking it idle before the answer is
        // checked would leave the roster wrong after the throw.
        EXPECT_EQ(w.role.generals[0].status, QStringLiteral("支援"));
        EXPECT_EQ(w.bodiesWith("yiguan").size(), 0);
    }
}

}  // namespace
