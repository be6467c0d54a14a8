#pragma once
// The tavern (酒馆) of one player: a handful of generals on offer, renewed for free every few
// hours or at once for a recruitment scroll (招贤书). Recruiting a general of quality 精良 or
// better also takes a 求贤令 (from the backpack, else bought from the shop on the spot).
#include <QJsonObject>
#include <QString>

#include <vector>

namespace sim {

class World;
struct Player;
struct City;

constexpr int kGoodQuality = 3;   // 精良

struct OfferedGeneral {
    QString id;
    QString name;
    int arm = 0;          // 0 步兵将 .. 4 器械将
    QString quality;      // 普通 优秀 精良 史诗 传说
    int star = 0;         // 传说 only, 0..5
    bool recruited = false;

    int qualityOrder() const;   // 1 普通 .. 5 传说
};

struct Tavern {
    std::vector<OfferedGeneral> offers;
    qint64 freeRefreshAt = 0;   // the offer renews itself then
    int nextOfferId = 5001;

    // Renews the offer when its free refresh is due.
    void advance(World& world, const City& city, qint64 now);
    // A fresh offer, as a scroll or the free refresh brings it.
    void renew(World& world, const City& city);
    OfferedGeneral* offer(const QString& id);

    static Tavern layOut(World& world, const Player& player);
    QJsonObject toJson() const;
    static Tavern fromJson(const QJsonObject& json);
};

// How many generals a tavern of this level offers.
int OfferSize(int tavernLevel);
// The level of the city's tavern building (0 without one).
int TavernLevel(const City& city);

}  // namespace sim
