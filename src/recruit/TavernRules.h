#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The tavern's decisions that need no request: what the role can still afford, which scroll
// pack to buy, and how an offered general is recruited.

inline const QString ScrollName = QStringLiteral("招贤书");
inline constexpr int ScrollPackLarge = 300;   // priced by the shop (its first goods)
inline constexpr int ScrollPackSmall = 40;
inline constexpr int SmallPackPrice = 180;    // yuanbao
inline constexpr int SingleScrollPrice = 5;   // yuanbao
inline constexpr int SinglesPerPurchase = 10;
inline constexpr int HighQuality = 3;         // 精良: recruiting it consumes an item

// How many refreshes the scrolls and the yuanbao allow, and how many backpack cells buying
// those scrolls needs (30 for a large pack, 4 for small packs, 1 for single scrolls, else 0).
struct RecruitBudget {
    qint32 possible = 0;
    qint16 cells = 0;
};
RecruitBudget TavernBudget(qint32 scrolls, qint32 yuanbao, qint32 largePackPrice);

// One purchase of scrolls: shop list (1-based), bundle size and how many bundles.
struct ScrollPurchase {
    qint16 shop = 0;
    qint16 units = 0;
    qint16 count = 0;
    bool operator==(const ScrollPurchase&) const = default;
};
// The purchase when the scrolls ran out: a large pack while `remaining` refreshes use it up,
// else a small pack, else up to ten single scrolls; nothing when the yuanbao do not reach.
std::optional<ScrollPurchase> ChooseScrollPurchase(qint32 largePackPrice, qint32 yuanbao, qint32 remaining);

// One general the tavern offers.
struct TavernOffer {
    QString id;
    QString name;
    QString arm;
    quint8 quality = 0;    // QualityRank of its qualification and star
    bool recruited = false;
    QString shopType;      // the item recruiting a high-quality general consumes
    QString goodsIndex;
};
// The recruit request: high-quality generals name the item they consume.
QString RecruitQuery(const TavernOffer& offer);

// The active recruitment settings text: time slot, maximum refreshes, wanted quality, buy flag
// ("1"), and for padding with small accounts the start and stop qualities.
struct RecruitSettings {
    int maxRefreshes = 0;
    int wanted = 0;
    bool buy = false;
    bool padding = false;
    int padStart = 0;
    int padStop = 0;
    bool timedSlot = false;   // not the free-refresh check (which starts with ",")
};
std::optional<RecruitSettings> ParseRecruitSettings(const QString& text);
