/*
 * Gives each player a table of technology levels, kept under "serverId/playerId" and carried
 * through JSON. of() makes a missing table, while find() only looks and returns null. Time changes
 * nothing by itself: a finished research counts only once advance() has been called with the
 * current time, so advance first and read the levels afterwards.
 */
#include "sim/Academy.h"

#include "sim/City.h"
#include "sim/Rng.h"
#include "sim/StateReader.h"
#include "sim/World.h"

#include <QHash>

namespace sim {

void Academy::advance(qint64 now)
{
    if (researching >= 0 && doneAt <= now) {
        int& level = levels[static_cast<size_t>(researching)];
        // A technology already at 11 stays at 11, though its research still ends.
        level = std::min(level + 1, kTechTopLevel);
        researching = -1;
        doneAt = 0;
    }
}

int TechItems(int group) { return group < 2 ? 4 : kTechItems; }

QString TechName(int group, int item)
{
    static const char* const inner[] = {"建筑时间", "研究时间", "城防时间", "训练效果"};
    static const char* const resources[] = {"木材产量", "矿石产量", "铜币产量", "粮食产量"};
    static const char* const troops[] = {"步兵", "弓兵", "骑兵", "特种兵", "器械", "城防"};
    if (item < 0 || item >= TechItems(group))
        return {};
    return QString::fromUtf8(group == 0 ? inner[item] : group == 1 ? resources[item] : troops[item]);
}

// Integer division raises the demand in pairs of groups: 0 and 1 add nothing, 2 and 3 add 1, 4
// adds 2. Level 3 in group 4 therefore needs academy level 5.
int TechLimit(int group, int level) { return level + group / 2; }

qint64 TechResearchMs(int level) { return level * 15 * kMinuteMs; }

qint64 TechCost(int level) { return level * 300; }

Academy* Academies::find(const QString& serverId, const QString& playerId)
{
    const auto it = academies_.find(serverId + u'/' + playerId);
    return it == academies_.end() ? nullptr : &it->second;
}

Academy& Academies::of(World& world, const Player& player)
{
    const QString key = player.serverId + u'/' + player.id;
    auto it = academies_.find(key);
    if (it == academies_.end()) {
        // Every technology opened, some researched a few levels.
        Rng rng(world.seed() ^ qHash(key + QStringLiteral("@academy"), size_t(0xacad)));
        // The generator depends on the world's seed and the key alone, so the order in which
        // players first come here does not change their levels. Each starts at 2 to 4; slots 4 and
        // 5 of groups 0 and 1 stay 0.
        Academy a;
        for (int group = 0; group < kTechGroups; ++group)
            for (int item = 0; item < TechItems(group); ++item)
                a.levels[static_cast<size_t>(group * kTechItems + item)] = 2 + static_cast<int>(rng.next() % 3);
        it = academies_.emplace(key, a).first;
    }
    return it->second;
}

QJsonObject Academies::toJson() const
{
    return {{"academies", WriteEachMember(academies_, [](const Academy& a) {
                 QJsonArray levels;
                 for (int level : a.levels)
                     levels.append(level);
                 return QJsonObject{{"levels", levels}, {"researching", a.researching}, {"doneAt", double(a.doneAt)}};
             })}};
}

Academies Academies::fromJson(const QJsonObject& json)
{
    Academies result;
    ReadEachMember(StateReader{json, "academies"}.object("academies"), "academy", [&](const QString& key, const QJsonObject& o) {
        const StateReader r{o, "academy"};
        Academy a;
        const QJsonArray levels = r.list("levels");
        // The loop below reads one entry for each slot, so the lengths must agree first: 5 groups
        // of 6 make 30.
        if (levels.size() != qsizetype(a.levels.size()))
            throw std::runtime_error("academy: \"levels\" must list 30 levels");
        for (size_t i = 0; i < a.levels.size(); ++i)
            a.levels[i] = levels[qsizetype(i)].toInt();
        a.researching = int(r.number("researching"));
        if (a.researching < -1 || a.researching >= int(a.levels.size()))
            throw std::runtime_error("academy: \"researching\" is no technology");
        a.doneAt = r.number("doneAt");
        result.academies_.emplace(key, a);
    });
    return result;
}

}  // namespace sim
