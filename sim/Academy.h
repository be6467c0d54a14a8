#pragma once
// The academy's technologies of one player: five groups (内政, 资源, 攻击, 防御, 生命) of four or
// six technologies, levels 1 to 11, one research running at a time for a while that grows with
// the level.
#include <QJsonObject>
#include <QString>

#include <array>
#include <map>

namespace sim {

class World;
struct Player;

inline constexpr int kTechGroups = 5;
inline constexpr int kTechItems = 6;
inline constexpr int kTechTopLevel = 11;

struct Academy {
    std::array<int, kTechGroups * kTechItems> levels{};   // by group * 6 + item; 0 = no such technology
    int researching = -1;                                // the technology being researched, or -1
    qint64 doneAt = 0;

    // A research that has ended raises its technology.
    void advance(qint64 now);
};

int TechItems(int group);                   // 4 for groups 0 and 1, else 6
QString TechName(int group, int item);      // as the academy lists it (troop names without the group word)
int TechLimit(int group, int level);        // academy level needed to research the next level
qint64 TechResearchMs(int level);           // from level to level + 1
qint64 TechCost(int level);                 // copper and wood each

// Every player's academy, laid out at first use from the world's seed.
class Academies {
public:
    Academy& of(World& world, const Player& player);
    Academy* find(const QString& serverId, const QString& playerId);
    QJsonObject toJson() const;
    static Academies fromJson(const QJsonObject& json);   // throws std::runtime_error

private:
    std::map<QString, Academy> academies_;
};

}  // namespace sim
