#pragma once
// The equipment of one player: pieces of five types, each worn by one general or kept spare.
// Worn pieces are strengthened at the blacksmith (铁匠铺) with 强化石 from the backpack, at a
// success rate that falls with every level, and take spare pieces in at the smelting hall
// (熔炼), which costs alliance contribution (盟供).
#include <QJsonObject>
#include <QString>

#include <vector>

namespace sim {

class World;
struct Player;

constexpr int kEquipTypes = 5;
constexpr qint64 kSmeltCost = 2;   // contribution per smelt

struct Piece {
    QString id;
    QString name;
    int type = 0;          // 0..4
    int useLevel = 1;      // general level needed
    int weili = 0;         // power
    int rlWeili = 0;       // smelting progress
    int maxRlWeili = 100;
    int level = 0;         // strengthening level
    int maxLevel = 10;
    QString wornBy;        // officer id; empty = spare

    bool spare() const { return wornBy.isEmpty(); }
};

struct Armory {
    std::vector<Piece> pieces;
    int nextPieceId = 9001;
    qint64 contribution = 0;

    Piece* piece(const QString& id);
    Piece* worn(const QString& officerId, int type);

    static Armory layOut(World& world, const Player& player);
    QJsonObject toJson() const;
    static Armory fromJson(const QJsonObject& json);
};

// The blacksmith's rules for taking a piece from `level` to the next.
QString StrengtheningItem();          // 强化石
int StrengtheningItems(int level);    // items it takes
int StrengtheningRate(int level);     // success rate, percent
int StrengtheningGain(int level);     // power it adds

// How much power `main` gains when it takes `spare` in: the smelting progress grows by a fifth
// of the spare's power (up to its maximum), and every attribute threshold crossed adds one.
int SmeltingGain(const Piece& main, const Piece& spare);
int SmeltingProgress(const Piece& main, const Piece& spare);   // rlWeili afterwards

}  // namespace sim
