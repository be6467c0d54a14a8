#pragma once
#include <QString>

struct Program;

// Buying and placing goods in the city: the game shop, the black market, the offerings of the
// government office and the wall's defences.

// Shop numbers callers use.
inline constexpr qint16 ScrollShop = 1;
inline constexpr qint16 ConstructionShop = 4;
inline constexpr qint16 MaterialShop = 5;

// Buys `count` of the goods named `name` sold in packs of `units` from shop list `shop`
// (1-based). True when the game accepted the purchase.
bool BuyShopItem(Program& p, quint8 role, qint16 shop, const QString& name, qint16 units, qint16 count);

void BuyFromBlackMarket(Program& p, quint8 role);   // task 17, sets BlackMarketDue
void MakeOfferings(Program& p, quint8 role);        // task 19, sets OfferingDue
void RefillWallDefence(Program& p, quint8 role);    // task 15, sets WallDue
