// What the settings dialogs write, played by the expedition engine against the simulated world:
// the hospital states of "其它设置", a stronghold entry of "攻击设置", the tower floors refused in
// the discard chooser of "自动使用".
#include "EntryFields.h"
#include "support/ArmyAtHome.h"
#include "support/GameWorld.h"

#include "economy/BackpackView.h"
#include "economy/Buildings.h"
#include "economy/ItemUseForm.h"
#include "ground/Dates.h"
#include "military/Challenges.h"
#include "military/Expedition.h"
#include "military/OfficerForm.h"
#include "military/QueueRules.h"
#include "roles/OtherForm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr quint8 R = GameWorld::R;

// A bandit entry of the listed generals, allowed targets up to `percent` of their fight.
QString BanditEntry(const char* officerIds, const char* names, const char* percent)
{
    QStringList d = EntryFields(Bandits, QString::fromUtf8(names), QString::fromLatin1(officerIds), QStringLiteral("5"));
    d[QueueField::TargetType] = QStringLiteral("1");
    d[QueueField::BattleEvent] = QStringLiteral("2");
    d[QueueField::StrengthLimit] = QString::fromLatin1(percent);
    return d.join(u',');
}

struct SettingsIntoPlay : ::testing::Test {
    SettingsIntoPlay()
    {
        RefreshBuildings(w.p, R);
        w.role.ServerDayStart = std::floor(w.p.clock->now());
        ArmyAtHomeWithBandits(w);
        w.clearRecords();
    }
    void queue(const QStringList& definitions)
    {
        w.role.ChuZhengList.clear();
        for (const QString& d : definitions)
            w.role.ChuZhengList.push_back(QueueEntry{d});
        w.role.ChuZhengCount = static_cast<qint16>(definitions.size());
    }
    template <class F>
    decltype(auto) army(F&& f)
    {
        return w.world([&f](sim::World& world, sim::Player& player) -> decltype(auto) { return f(world.armies().army(world, player)); });
    }
    std::vector<sim::BattleRecord> battles()
    {
        return army([](sim::Army& a) { return a.battles; });
    }
    // The hospital treats what "其它设置" saved: poisoned and dying generals.
    void treatPoisonedAndDying()
    {
        OtherForm form = ReadOtherForm(w.p, R);
        form.treat = {false, false, true, true};
        SaveOtherForm(w.p, form, {R});
        w.clearRecords();
    }

    GameWorld w;
};

TEST_F(SettingsIntoPlay, TheHospitalStatesOfTheOtherSettingsCureAPoisonedGeneralWhoThenMarches)
{
    treatPoisonedAndDying();
    army([](sim::Army& a) { a.general(QStringLiteral("101"))->state = QStringLiteral("中毒"); });
    queue({BanditEntry("101%2C102", "关平%2C廖化", "80")});

    EXPECT_TRUE(DoChuZheng(w.p, R));
    EXPECT_EQ(w.bodiesWith("serverType=yiguan&eventID=3"), QStringList{"serverType=yiguan&eventID=3&officerID=101"});
    const std::vector<sim::BattleRecord> fought = battles();
    ASSERT_EQ(fought.size(), 1u);
    EXPECT_EQ(fought[0].officers, (QStringList{"101", "102"}));
}

// The first entry cures 关平, but the game turns its battle down: the roster is not read again,
// and the second entry must not send the cured general to the hospital once more.
TEST_F(SettingsIntoPlay, AGeneralCuredEarlierInTheRunIsNotTakenToTheHospitalAgain)
{
    treatPoisonedAndDying();
    army([](sim::Army& a) { a.general(QStringLiteral("101"))->state = QStringLiteral("中毒"); });
    queue({BanditEntry("101", "关平", "150"), BanditEntry("102", "廖化", "250")});
    w.script("officerIDs=101&isValid", Refused("目标已经迁移"), 1);

    DoChuZheng(w.p, R);
    EXPECT_EQ(w.bodiesWith("serverType=yiguan&eventID=3").size(), 1);
    EXPECT_FALSE(w.log().join(u'\n').contains(QStringLiteral("无需医疗")));
    const std::vector<sim::BattleRecord> fought = battles();
    ASSERT_EQ(fought.size(), 1u);
    EXPECT_EQ(fought[0].officers, QStringList{"102"});
}

// "攻击设置" writes battle 7 against target type 5 for a stronghold: the game fights it.
TEST_F(SettingsIntoPlay, AStrongholdEntryOfTheAttackSettingsFightsTheStrongholdOnTheMap)
{
    const sim::MapTile stronghold = w.world([](sim::World& world, sim::Player& player) {
        const auto [cx, cy] = sim::CityPosition(player);
        sim::MapTile first;
        for (int y = cy - sim::kMapRadius; y <= cy + sim::kMapRadius && first.cityId.isEmpty(); ++y)
            for (int x = cx - sim::kMapRadius; x <= cx + sim::kMapRadius && first.cityId.isEmpty(); ++x)
                if (const sim::MapTile t = sim::TileAt(world, player, x, y); t.type == sim::kStrongholdTile)
                    first = t;
        // One roaming bandit of twice its level: the first stronghold of the map suits it.
        sim::PlayerAffairs& a = world.affairs().of(world, player);
        a.bandits = {{QStringLiteral("57"), 2 * first.level, 100}};
        a.banditsUntil = sim::NowMs(world) + sim::kHourMs;
        return first;
    });
    ASSERT_FALSE(stronghold.cityId.isEmpty()) << "the world's map has no stronghold around the city";

    OfficerForm form = OpenOfficerForm(w.p, R, QString());
    form.generalSelected[0] = form.generalSelected[1] = true;
    ReadSelectedWj(w.p, form);
    ChooseMode(w.p, form, BanditStronghold);
    QString why;
    const std::optional<QString> definition = BuildQueueText(w.p, form, &why);
    ASSERT_TRUE(definition) << why.toStdString();
    queue({*definition});
    w.clearRecords();

    DoChuZheng(w.p, R);
    const std::vector<sim::BattleRecord> fought = battles();
    ASSERT_EQ(fought.size(), 1u) << w.log().join(u'\n').toStdString();
    EXPECT_EQ(fought[0].targetId, stronghold.cityId);
    EXPECT_EQ(fought[0].event, 7);
    EXPECT_EQ(fought[0].targetType, 5);
    EXPECT_TRUE(w.log().last().startsWith(QStringLiteral("土匪据点【目标：") + stronghold.text + QStringLiteral("，武将：关平,廖化】：出征成功")))
        << w.log().last().toStdString();
}

// The discard chooser offers "修罗塔[10层奖励]"; a finished climb then leaves the tenth floor's
// reward and claims the others, whatever their items.
TEST_F(SettingsIntoPlay, ATowerFloorPickedInTheDiscardChooserIsLeftWhenTheClimbEnds)
{
    LoadBackpack(w.p, R);
    Chooser chooser = OpenChooser(w.role, ChooserList::Discard, QString());
    ASSERT_TRUE(chooser.loaded);
    for (size_t k = 0; k < chooser.lines.size(); ++k)
        chooser.selected[k] = chooser.lines[k].text == QStringLiteral("修罗塔[10层奖励]");
    ItemUseForm form = ReadItemUseForm(w.role);
    form.discardList = AddPickedItems(form.discardList, chooser.lines, chooser.selected, true);
    SaveItemUseForm(w.p, form, {R});

    QStringList d = EntryFields(Tower, QStringLiteral("关平%2C廖化"), QStringLiteral("101%2C102"), QStringLiteral("2"));
    queue({d.join(u',')});
    w.world([](sim::World& world, sim::Player& player) {
        sim::Tower& tower = world.challenges().of(world, player).tower;
        tower.rewards = {{9, QStringLiteral("精铁")}, {10, QStringLiteral("精铁")}};
        tower.climbEndsAt = 1;
        tower.fightsToday = 1;
    });
    w.clearRecords();

    DoTower(w.p, R, 0);
    EXPECT_TRUE(w.bodies().contains(QStringLiteral("serverType=tower&eventID=9&floorIds=9")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("修罗塔【精铁】：自动丢弃")));
}

}  // namespace
