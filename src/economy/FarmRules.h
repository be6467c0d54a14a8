#pragma once
#include <QString>
#include <array>
#include <vector>

// The farm's fixed tables and the planting plan, free of requests.

// Crop ids 1..12: kind = (id - 1) / 4 (0 ore, 1 food, 2 wood), duration index = (id - 1) % 4.
inline int CropKind(int cropId) { return (cropId - 1) / 4; }
inline int CropDurationIndex(int cropId) { return (cropId - 1) % 4; }
inline int CropId(int kind, int durationIndex) { return kind * 4 + durationIndex + 1; }

int CropMinutes(int durationIndex);        // 30, 120, 360, 720
int SeedCost(int durationIndex);           // 50, 100, 200, 500
QString DurationLogName(int durationIndex);
QString ResourceLogName(int kind);         // 矿石, 粮食, 木材

// The lots a farm of expansion level `expendLV` may use, in the game's order.
std::vector<int> UsableFarmLots(int expendLV);

// `FarmCord`: "mode:ore%:food%:wood%".
struct PlantingPlan {
    int mode = 0;                          // 0 harvest only, 1..4 duration index + 1, 5 plant nothing
    std::array<int, 3> targets{30, 35, 35};   // percent of ore, food, wood
};
inline const QString DefaultFarmCord = QStringLiteral("0:30%:35%:35%");
PlantingPlan ParseFarmCord(const QString& text);

// The kind to plant next so the crops of the plan's duration approach the targets: food on an
// empty farm, else the first of wood, food, ore whose target exceeds its share.
int ChooseCropKind(const std::array<int, 3>& counts, const std::array<int, 3>& targets);
