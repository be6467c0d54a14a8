#pragma once
#include <QString>
#include <array>

// The fixed tables of troops and the troop texts of queue entries, free of requests.
//
// Arms are numbered 0..4 (步兵将, 弓兵将, 骑兵将, 特种将, 器械将); each arm has four soldier
// kinds (tiers 1..4). A soldier id is arm * 4 + tier, 1..20.

inline constexpr int ArmCount = 5;
inline constexpr int TierCount = 4;
inline constexpr int TroopSlotCount = 5;   // "armID" 0..4, shown as 第1队..第5队

// The arm digit of a general's arm text ("骑兵将" -> 2); 0 for a text outside the five.
int ArmDigit(const QString& armText);
// The arm a general of `armDigit` counters (the troop text's letter K).
int CounterArm(int armDigit);
// 单刀兵 .. 井栏 by soldier id 1..20; empty outside.
QString SoldierKindName(int soldierId);
inline int SoldierId(int armDigit, int tier) { return armDigit * TierCount + tier; }

// The government office level that unlocks `tier` (1..4) of `armDigit`.
int TierUnlockLevel(int armDigit, int tier);
// How many tiers of the arm the office level has unlocked, 0..4 (0 for an unknown arm).
int UnlockedTiers(int officeLevel, int armDigit);

// Expands a troop text ("DND1D1D1D1") for a general: for each slot "," + arm digit + count,
// with every N replaced by capacity minus the other slots' numeric counts.
// Example: "DND1D1D1D1", digit 2, capacity 500 -> ",2496,21,21,21,21".
QString ParsePbText(const QString& troopText, int armDigit, qint32 capacity);

// One slot as the expansion asks for it.
struct SlotWish {
    int arm = -1;      // 0..4; -1 when the text names no slot here
    qint32 count = 0;  // never negative
};
// The five slots of an expansion made by ParsePbText. Missing or unreadable slots ask for
// nothing (arm -1, count 0).
std::array<SlotWish, TroopSlotCount> SlotWishes(const QString& expansion);
