/*
 * Holds the farm's tables and the arithmetic of the planting plan, with no requests or role state.
 * The plan text is parsed into a mode and three targets, and the chooser compares those targets
 * with the crops counted so far. Lookups outside their tables give 0 or an empty string instead of
 * failing.
 */
#include "economy/FarmRules.h"

#include <QStringList>

namespace {
constexpr int Minutes[] = {30, 120, 360, 720};
constexpr int Costs[] = {50, 100, 200, 500};

// Lots in the order the farm grows: the centre first, then four more per expansion letter.
const QString LotPlan = QStringLiteral(
    ",17,18,19,24,25,26,31,32,33,,A,11,23,27,39,,B,12,16,34,38,,C,10,20,30,40,,D,9,37,41,13,"
    ",E,4,28,22,46,,F,5,35,45,15,,G,3,21,47,29,,H,,I,,J,,K,");

// Reads "30%" as 30; text that does not start with a digit gives 0.
int LeadingNumber(const QString& text)
{
    qsizetype n = 0;
    const QString t = text.trimmed();
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n).toInt();
}
}  // namespace

int CropMinutes(int d) { return d >= 0 && d < 4 ? Minutes[d] : 0; }
int SeedCost(int d) { return d >= 0 && d < 4 ? Costs[d] : 0; }

QString DurationLogName(int d)
{
    static const QStringList names = QStringLiteral("半小时,2小时,6小时,12小时").split(u',');
    return d >= 0 && d < 4 ? names.at(d) : QString();
}

QString ResourceLogName(int kind)
{
    static const QStringList names = QStringLiteral("矿石,粮食,木材").split(u',');
    return kind >= 0 && kind < 3 ? names.at(kind) : QString();
}

std::vector<int> UsableFarmLots(int expendLV)
{
    QString listed = LotPlan;
    // The plan is cut before the level's own letter: level 2 is "B", which leaves the nine centre
    // lots and the four after "A", 13 in all. A level without a letter in the plan gets every lot.
    if (expendLV >= 1 && expendLV <= 26) {
        const QString letter = u',' + QString(QChar(64 + expendLV)) + u',';
        const qsizetype at = LotPlan.indexOf(letter);
        if (at >= 0)
            listed = LotPlan.left(at);
    }
    std::vector<int> lots;
    for (const QString& part : listed.split(u',')) {
        bool ok = false;
        const int lot = part.toInt(&ok);
        // Skips the letters and the empty parts between adjoining commas.
        if (ok)
            lots.push_back(lot);
    }
    return lots;
}

PlantingPlan ParseFarmCord(const QString& text)
{
    const QStringList fields = (text.isEmpty() ? DefaultFarmCord : text).split(u':');
    PlantingPlan plan;
    plan.mode = LeadingNumber(fields.value(0));
    // A missing field is read as 0 and does not keep the struct's default target.
    for (int k = 0; k < 3; ++k)
        plan.targets[k] = LeadingNumber(fields.value(k + 1));
    return plan;
}

int ChooseCropKind(const std::array<int, 3>& counts, const std::array<int, 3>& targets)
{
    const int sum = counts[0] + counts[1] + counts[2];
    if (sum == 0)
        return 1;
    for (int kind : {2, 1, 0}) {
        // Compares shares by multiplying, so no rounding creeps in. With counts 1, 1, 1 and
        // targets 30, 35, 35, wood gives 105 > 100 and is chosen.
        if (targets[kind] * sum > counts[kind] * 100)
            return kind;
    }
    // Every share already meets its target exactly: grow the kind the plan wants most.
    int best = 2;
    // Only a strictly larger target replaces the current best, so wood wins ties.
    for (int kind : {1, 0})
        if (targets[kind] > targets[best])
            best = kind;
    return best;
}
