#pragma once
// Reaching the simulated world's side of the social features from a test.
#include "support/GameWorld.h"

#include "social/GiftRules.h"

#include "sim/Society.h"

// Runs f(life, city, player) on the role's player, moved to the world's time.
template <class F>
decltype(auto) Life(GameWorld& w, F&& f)
{
    return w.world([&f](sim::World& world, sim::Player& player) -> decltype(auto) {
        sim::City& city = world.economy().city(world, player);
        const qint64 now = sim::NowMs(world);
        city.advance(now);
        return f(world.society().life(world, player, city, now), city, player);
    });
}

// The role's friends as the simulated city keeps them.
inline std::vector<GiftFriend> SimFriends(GameWorld& w)
{
    return w.city([](sim::City& c, sim::Player&) {
        std::vector<GiftFriend> friends;
        for (const sim::Neighbour& n : c.neighbours)
            if (n.relation == 1)
                friends.push_back({n.fid, n.name, false});
        return friends;
    });
}

// A gift page the way the game writes it: the gifts (name before aid), then the friends.
inline QByteArray GiftPageJson(const std::vector<GiftFriend>& friends, int sent = 0, int max = 10)
{
    QString out = QStringLiteral(R"({"error":0,"block":{"gifts":[{"name":"鲜花","aid":"1"},{"name":"美酒","aid":"2"}],"friends":[)");
    for (size_t i = 0; i < friends.size(); ++i)
        out += QStringLiteral(R"(%1{"name":"%2","fid":"%3","isOnline":%4})")
                   .arg(i ? QStringLiteral(",") : QString(), friends[i].name, friends[i].fid)
                   .arg(friends[i].online ? 1 : 0);
    out += QStringLiteral(R"(],"daoju":{"hasDaoju":0,"articleID":"0"},"useArticleCount":0,"sendCount":%1,"sendMaxCount":%2}})").arg(sent).arg(max);
    return out.toUtf8();
}
