#pragma once
// The construction and academy settings as the "建设/书院" dialog shows them, and how they map
// to the role's Building, MinJuN and Shuyuan texts.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct Program;
struct RoleRecord;

inline constexpr int BuildKindCount = 8;
inline constexpr int ResearchGroupCount = 5;
inline constexpr int ResearchItemsPerGroup = 6;
inline constexpr int ResearchBoxCount = ResearchGroupCount * ResearchItemsPerGroup;

struct BuildingForm {
    std::array<bool, BuildKindCount> buildKinds{};   // 民居 .. 铁匠铺 may be upgraded
    int buildChoice = -1;                            // 不自动建造, 低级建筑优先, 任务优先; -1 none
    int speedUp = -1;                                // the four speed-up modes; -1 none
    QString maxSpeedUpItems;                         // 南海玄晶 per speed-up, as typed
    QString maxHouses;                               // most 民居, as typed
    std::array<bool, ResearchBoxCount> research{};   // box (group - 1) * 6 + (item - 1)
    int researchFirst = -1;                          // preferred group 0 .. 4; -1 none
};

// Captions of the controls, in the order of the form's arrays and option indices.
const QStringList& BuildKindNames();
const QStringList& BuildChoiceNames();
const QStringList& SpeedUpNames();
// 30 names, empty for the boxes that have no technology behind them.
const QStringList& ResearchNames();
const QStringList& ResearchGroupNames();

BuildingForm ReadBuildingForm(const RoleRecord& role);

// The stored texts the form stands for.
QString BuildingText(const BuildingForm& form);
QString ShuyuanText(const BuildingForm& form);

// The message to show for numbers that cannot be stored; empty when the form can be saved.
QString CheckBuildingForm(const BuildingForm& form);

// Gives each role the form's settings, writes their keys (one file write) and makes
// construction and research due at once. The form must have passed CheckBuildingForm.
void SaveBuildingForm(Program& p, const BuildingForm& form, const std::vector<quint8>& roles);
