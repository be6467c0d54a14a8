/*
 * Turns plain numbers and texts into recruiting decisions, without sending requests or keeping
 * state. Budgeting and purchasing share one order of preference, from the large pack through the
 * small pack to single scrolls, but the budget adds up all that the yuanbao could buy while the
 * purchase picks a single next step.
 */
#include "recruit/TavernRules.h"

#include "ground/LeadingNumber.h"
#include "net/UrlEncoding.h"

#include <algorithm>

// Spends the yuanbao greedily, each step leaving its remainder to the next. With 10 scrolls, 1400
// yuanbao and a large pack at 1000: 300 more for the large pack, 80 for two small packs from the
// remaining 400, and 8 singles from the last 40, giving 398 refreshes and 30 cells.
RecruitBudget TavernBudget(qint32 scrolls, qint32 yuanbao, qint32 largePackPrice)
{
    RecruitBudget b;
    qint64 possible = std::max(scrolls, 0);
    qint32 w = std::max(yuanbao, 0);
    if (largePackPrice > 0 && w >= largePackPrice) {
        possible += qint64(w / largePackPrice) * ScrollPackLarge;
        w %= largePackPrice;
        b.cells = 30;
    }
    if (w >= SmallPackPrice) {
        possible += qint64(w / SmallPackPrice) * ScrollPackSmall;
        w %= SmallPackPrice;
        if (b.cells == 0)
            b.cells = 4;
    }
    if (b.cells == 0 && w >= SingleScrollPrice)
        b.cells = 1;
    possible += w / SingleScrollPrice;
    // The sum is kept in 64 bits because a low pack price could push it past the 32-bit result.
    b.possible = static_cast<qint32>(std::min<qint64>(possible, INT32_MAX));
    return b;
}

std::optional<ScrollPurchase> ChooseScrollPurchase(qint32 largePackPrice, qint32 yuanbao, qint32 remaining)
{
    if (largePackPrice > 0 && yuanbao >= largePackPrice && remaining >= ScrollPackLarge)
        return ScrollPurchase{1, ScrollPackLarge, 1};
    if (remaining >= ScrollPackSmall && yuanbao >= SmallPackPrice)
        return ScrollPurchase{1, ScrollPackSmall, 1};
    // 23 yuanbao buy 4 singles; from 50 on the count stays at 10, even when fewer refreshes
    // remain.
    if (yuanbao >= SingleScrollPrice)
        return ScrollPurchase{2, 1, static_cast<qint16>(std::min(yuanbao / SingleScrollPrice, SinglesPerPurchase))};
    return std::nullopt;
}

QString RecruitQuery(const TavernOffer& offer)
{
    QString query = QStringLiteral("serverType=jiuguan&eventID=3&officerID=") + EncodeQueryValue(offer.id);
    if (offer.quality >= HighQuality)
        query += QStringLiteral("&shopType=") + EncodeQueryValue(offer.shopType) + QStringLiteral("&goodsIndex=")
                 + EncodeQueryValue(offer.goodsIndex);
    return query;
}

std::optional<RecruitSettings> ParseRecruitSettings(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList f = text.split(u',');
    // Short texts are allowed: a field past the end reads as empty.
    auto field = [&f](int k) { return k < f.size() ? f[k] : QString(); };
    RecruitSettings s;
    s.maxRefreshes = LeadingCount(field(1));
    s.wanted = LeadingCount(field(2));
    s.buy = field(3) == u"1";
    // The presence of a fifth field turns padding on, even if that field is empty.
    s.padding = f.size() >= 5;
    s.padStart = LeadingCount(field(4));
    s.padStop = LeadingCount(field(5));
    s.timedSlot = !text.startsWith(u',');
    return s;
}
