#pragma once
#include "store/RoleRecord.h"

#include <QString>
#include <vector>

// Decisions about equipment that need no request: which piece a general should wear, the
// order the generals are visited in, the tools' work list and the pick of a piece to smelt.

inline constexpr int EquipTypeCount = 5;

// One piece as a general's equipment view lists it.
struct PieceView {
    EquipSlot slot;
    bool worn = false;
};

// For one type: the worn piece and the best piece the general may wear (-1 when none), and
// whether the best should replace the worn one. By power, a stronger piece wins and replaces
// a weaker one (nothing worn counts 0); by level, a higher use level wins (power breaks ties)
// and replaces a lower one. Pieces above the general's level never count; ties keep the first.
struct EquipChoice {
    int worn = -1;
    int best = -1;
    bool change = false;
};
EquipChoice ChooseEquipment(const std::vector<PieceView>& pieces, int generalLevel, bool levelFirst);

// The visiting order ",3,1," completed with the roster's other generals in ascending order
// (",3,1,2,4,5," for five); entries that name no general of the roster stay where they are.
QString CompleteEquipOrder(const QString& order, int generalCount);
// The 0-based roster positions to visit, in order: each general once, nobody outside the roster.
std::vector<int> EquipOrderGenerals(const QString& order, int generalCount);

// One piece the user picked for the tools: "," + (id, name, use level) triples, each ",".
struct WorkPiece {
    QString id;
    QString name;
    int useLevel = 0;
};
// The picked pieces, the lowest use level first (the first picked on ties).
std::vector<WorkPiece> WorkListByLevel(const QString& workList);

// Where a worn piece is: roster position and type, or {-1, -1}.
struct SlotPlace {
    int general = -1;
    int type = -1;
    bool located() const { return general >= 0; }
};
SlotPlace FindWornPiece(const RoleRecord& r, const QString& pieceId);

// A spare piece of the smelting hall (the hall tells its name, id, power, use level and
// strengthening and smelting values).
struct SparePiece {
    EquipSlot piece;
    bool used = false;   // smelted in this run
};
using SmeltStore = std::vector<SparePiece>;
inline constexpr int NoSmeltPick = 255;
// The unused spare with the lowest use level in (after, upTo] that was never strengthened nor
// smelted into (the first on ties); NoSmeltPick when none.
int PickSmeltItem(const SmeltStore& store, int after, int upTo);
