#pragma once
// Queue entries of the challenge modes for the wire tests, and the world they run in.
#include "EntryFields.h"
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "military/QueueRules.h"
#include "military/Roster.h"

#include <gtest/gtest.h>

#include <cmath>

struct ChallengeEntry {
    int mode = Tower;
    QString officerIds = QStringLiteral("101%2C102");
    QString names = QStringLiteral("关平%2C廖化");
    QString runsPerDay = QStringLiteral("2");
    QString floor;
    std::array<int, 5> reserves{};   // 步兵, 弓兵, 骑兵, 特种, 器械

    QString definition() const
    {
        QStringList d = EntryFields(mode, names, officerIds, runsPerDay);
        d[QueueField::TowerFloor] = floor;
        for (int arm = 0; arm < 5; ++arm)
            d[QueueField::FirstReserve + arm] = QString::number(reserves[size_t(arm)]);
        return d.join(u',');
    }
};

// A role whose generals are healthy and at home, with copper to spare, and one queue entry.
struct ChallengeWorld : ::testing::Test {
    explicit ChallengeWorld(const ChallengeEntry& e = {})
    {
        w.world([](sim::World& world, sim::Player& player) {
            player.money = 500000;
            for (sim::General& g : world.armies().army(world, player).generals) {
                g.state.clear();
                g.status = QStringLiteral("空闲");
            }
        });
        RefreshBuildings(w.p, w.R);
        w.role.ServerDayStart = std::floor(now());
        setEntry(e);
        readRoster();
    }
    // The roster as the engine reads it before every run; the records start afresh.
    void readRoster()
    {
        GetWjList(w.p, w.R);
        w.clearRecords();
    }
    // Every general back home from its mission, and the roster read.
    void bringGeneralsHome()
    {
        w.world([](sim::World& world, sim::Player& player) {
            for (sim::General& g : world.armies().army(world, player).generals)
                if (g.busyUntil != 0)
                    g.busyUntil = 1;
        });
        readRoster();
    }
    void setEntry(const ChallengeEntry& e)
    {
        w.role.ChuZhengList = {QueueEntry{e.definition()}};
        w.role.ChuZhengCount = 1;
    }
    QueueEntry& entry() { return w.role.ChuZhengList.at(0); }
    double now() const { return w.p.clock->now(); }
    // Runs f(challenges, army, city) on the player's simulated side.
    template <class F>
    decltype(auto) sim(F&& f)
    {
        return w.world([&f](sim::World& world, sim::Player& player) -> decltype(auto) {
            sim::Army& army = world.armies().army(world, player);
            sim::Challenges& ch = world.challenges().of(world, player);
            ch.advance(world, army, sim::NowMs(world));
            return f(ch, army, world.economy().city(world, player));
        });
    }

    GameWorld w;
};
