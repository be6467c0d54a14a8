// Saving a small account's tribute entry into other roles' queue lists ("直接保存到选中帐号").
#include "ground/Clock.h"
#include "ground/GameError.h"
#include "military/OfficerForm.h"
#include "military/QueueRules.h"
#include "military/Roster.h"
#include "military/TargetRules.h"
#include "military/Targets.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/SessionKeeper.h"
#include "store/IniFile.h"

#include <algorithm>

void SaveQueueToRole(Program& p, quint8 role, const QString& definition)
{
    RoleRecord& r = p.role(role);
    // Brings list and count into line before searching: a count of 3 with five records keeps
    // three, and a negative count keeps none.
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max<qint16>(r.ChuZhengCount, 0)), r.ChuZhengList.size());
    r.ChuZhengList.resize(count);
    // Only the role's own tribute entry or an unused one is replaced: never another mode's entry.
    size_t j = 0;
    // Stops at the first entry that is empty or a tribute. If every entry belongs to another mode,
    // j reaches count and a new one is appended.
    while (j < count && !r.ChuZhengList[j].definition.isEmpty() && DefinitionMode(r.ChuZhengList[j].definition) != SmallTribute)
        ++j;
    if (j == count)
        r.ChuZhengList.push_back(QueueEntry{});
    r.ChuZhengList[j].definition = definition;
    r.ChuZhengCount = static_cast<qint16>(r.ChuZhengList.size());
    const QString section = RoleSection(role);
    IniFile::Batch batch(p.settings);
    WriteIniValue(p, section, QStringLiteral("ChuZhengCount"), QString::number(r.ChuZhengCount));
    // Only entry j is written, since the other kept entries hold their indexes.
    WriteIniValue(p, section, QStringLiteral("ChuZhengList") + QString::number(j), definition);
    // Makes the role's expeditions due at once, so the new text does not wait for an earlier due
    // time.
    r.ExpeditionDue = p.clock->now();
}

// Logs the role in and reads its generals first, because the target list is asked for with the
// first general's id. A role without generals therefore counts as having no target.
bool RoleHasTarget(Program& p, quint8 role, const QString& targetNames)
{
    EnsureLogin(p, role);
    GetWjList(p, role);
    const RoleRecord& r = p.Roles[role];
    if (RosterSize(r) == 0)
        return false;
    GetTargetList(p, role, r.generals[0].id, GetTargetKind(SmallTribute), role);
    const auto listed = ListedTargets(p.Roles[role]);
    return std::any_of(listed.begin(), listed.end(), [&](const TargetRecord& t) { return ListName(t.name) == targetNames; });
}

std::optional<std::vector<quint8>> BatchSaveTribute(Program& p, OfficerForm& form, QString* why, const BatchProgress& progress)
{
    const std::optional<QString> definition = BuildQueueText(p, form, why);
    if (!definition)
        return std::nullopt;
    const QString targetNames = DefinitionField(*definition, QueueField::TargetNames);
    // Only ticked accounts can be saved to: the others are not logged in to look.
    std::vector<quint8> candidates;
    // Role numbers run up to and including RoleCount, and the search begins at 2. The account
    // named as the target is left out, as it cannot pay tribute to itself.
    for (int i = 2; i <= p.RoleCount; ++i)
        if (p.RoleTicked[static_cast<size_t>(i)] && ListName(p.Roles[static_cast<size_t>(i)].GamePlayerName) != targetNames)
            candidates.push_back(static_cast<quint8>(i));
    std::vector<quint8> saved;
    for (size_t k = 0; k < candidates.size(); ++k) {
        // Called before each role, so with three candidates it sees 0, 1 and 2 of 3. Returning
        // false stops the batch, but roles already saved stay saved and are returned.
        if (progress && !progress(static_cast<int>(k), static_cast<int>(candidates.size())))
            break;
        const quint8 role = candidates[k];
        bool sendsTribute = false;
        try {
            sendsTribute = RoleHasTarget(p, role, targetNames);
        } catch (const GameError&) {   // a role that cannot log in now is left as it is
        } catch (const ScriptError&) {
        }
        // Saving stands outside the try block, so only errors from the lookup are swallowed.
        if (sendsTribute) {
            SaveQueueToRole(p, role, *definition);
            saved.push_back(role);
        }
    }
    if (progress)
        progress(static_cast<int>(candidates.size()), static_cast<int>(candidates.size()));
    return saved;
}
