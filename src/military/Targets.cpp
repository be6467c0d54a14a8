/*
 * Reads target lists, fight totals and map strongholds from the game and stores the targets in a
 * role's record. A list read names two roles: the owner, whose record receives the targets, and
 * the live role, whose session answers; they differ when a surprise list is borrowed. Answers pass
 * through Js slot 0, which the next request may overwrite, so values are copied out before
 * anything else is sent. A stronghold search runs after a list read and writes over one of its
 * records.
 */
#include "military/Targets.h"

#include "ground/Clock.h"
#include "military/QueueRules.h"
#include "military/Queues.h"
#include "military/RosterRules.h"
#include "military/TargetRules.h"
#include "net/AnswerValues.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// One read of a target list, taken out of the shared reader before anything else is sent.
struct TargetListAnswer {
    // Holds the game's targets alone; the spare empty record is added when they move into the
    // role.
    std::vector<TargetRecord> targets;
    // The surprise attacks allowed and done today, as the answer gives them; they are narrowed to
    // a byte when stored.
    int surpriseAllowed = 0;
    int surpriseDone = 0;
    bool hasItem = false;
    QString itemId;
};

// Missing members read as zero or empty values, so a sparse record still gives a usable target,
// though one that may match no rule.
TargetRecord ReadTarget(Js& js, const QString& path)
{
    auto value = [&](const char* member) { return OptionalValue(js, path + QLatin1String(member)); };
    TargetRecord t;
    t.name = JsText(value(".name"));
    t.id = JsText(value(".id"));
    t.marchTime = MarchTimeFromText(JsText(value(".chuzhengTime")));
    t.food = ClampedInteger<qint32>(JsNumber(value(".food")));
    t.fight = FightFromText(JsText(value(".fight")));
    t.targetType = ClampedInteger<quint8>(JsNumber(value(".targetType")));
    t.battleDigit = BattleDigit(static_cast<int>(JsNumber(value(".chuzhengFlg"))));
    t.banditKind = BanditKindOf(static_cast<int>(JsNumber(value(".tufeiType"))));
    return t;
}

// Nothing when the game refused the read (the refusal is logged).
std::optional<TargetListAnswer> ReadTargetListAnswer(Program& p, quint8 owner, const QString& answer, quint8 kind)
{
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    // An answer without a block object is a refusal, which is different from a block whose list is
    // empty: that yields a value with no targets.
    if (!OptionalValue(js, QStringLiteral("block")).isObject()) {
        double unused = 0;
        CheckGameResult(p, owner, answer, unused, QStringLiteral("军事目标"), true);
        return std::nullopt;
    }
    TargetListAnswer read;
    const QString list = QStringLiteral("block.targetList[%1]").arg(kind);
    // The role keeps its target count in a qint16, so the list is cut at 32767 to keep that cast
    // exact.
    const int count = std::min(ListLength(js, list), 0x7fff);
    for (int i = 0; i < count; ++i)
        read.targets.push_back(ReadTarget(js, list + QStringLiteral("[%1]").arg(i)));
    read.surpriseAllowed = static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("block.touxi.maxNum"))));
    read.surpriseDone = static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("block.touxi.todayNum"))));
    read.hasItem = JsNumber(OptionalValue(js, QStringLiteral("block.daoju.hasDaoju"))) == 1;
    read.itemId = JsText(OptionalValue(js, QStringLiteral("block.daoju.articleID")));
    return read;
}

// Values outside a byte are held at its ends instead of wrapping: 300 becomes 255, not 44.
quint8 Counter(int value) { return static_cast<quint8>(std::clamp(value, 0, 255)); }

// Uses the surprise-attack item for the list's generals; true when the game took it.
bool UseSurpriseItem(Program& p, quint8 owner, const QString& itemId, QString& officerIds)
{
    // The item is used for one general, the first of the list. With an empty list the roster's
    // first general stands in, and since officerIds is a reference, the caller's follow-up read
    // asks for that general too.
    QString officer = officerIds.section(QStringLiteral("%2C"), 0, 0);
    const RoleRecord& r = p.role(owner);
    if (officer.isEmpty() && r.generalCount > 0 && !r.generals.empty()) {
        officer = r.generals.front().id;
        officerIds = officer;
    }
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=useArticle&eventID=2&operateName=touxi&articleID=")
                                                  + EncodeQueryValue(itemId) + QStringLiteral("&officerID=")
                                                  + EncodeQueryValue(officer) + QStringLiteral("&clientType=1&officerIDs=")
                                                  + IdListQuery(officerIds));
    // Success is judged by the word in the answer text, so an empty answer counts as not used.
    return answer.contains(QStringLiteral("成功"));
}

// The surprise list as the live role's session shows it, for the roles it lends it to.
void RememberSighting(Program& p, quint8 live, const std::vector<TargetRecord>& targets)
{
    // Stored with the live role even when the list was read for another owner, because the list
    // belongs to the session that saw it. The false at the end clears an earlier login failure.
    RoleRecord& r = p.role(live);
    r.surpriseSeen = {targets, SightingExpires(r.ServerDayStart, p.clock->now()), false};
}

bool WantsItem(const RoleRecord& r, const TargetListAnswer& read, SurpriseItem item)
{
    // The item is spent just when it can help: the game offers it, attacks are left today, and the
    // list holds no surprise target yet. The counters must already be stored in the role when this
    // runs.
    return item == SurpriseItem::UseWhenNoTarget && read.hasItem && r.surpriseDone < r.surpriseAllowed
           && FirstSurpriseTarget(read.targets) < 0;
}

// `item`: one item per search; the read after it takes the list as it is.
void ReadTargetList(Program& p, quint8 owner, QString officerIds, quint8 kind, quint8 live, SurpriseItem item)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=2&officerIDs=")
                                                  + IdListQuery(officerIds) + QStringLiteral("&junshiID=3"));
    // Without a session the role's targets stay as they were.
    if (p.GatewayUrl.isEmpty())
        return;
    std::optional<TargetListAnswer> read = ReadTargetListAnswer(p, owner, answer, kind);
    RoleRecord& r = p.role(owner);
    if (!read) {
        r.targetCount = 0;   // a refused read leaves nothing to attack, not yesterday's targets
        // The single empty record is the usual spare one, so the vector is never left empty by a
        // refusal.
        r.targets.assign(1, TargetRecord{});
        return;
    }
    // Done before the item is tried; a successful item leads to a second read, which replaces this
    // sighting with the newer list.
    if (kind == SurpriseList)
        RememberSighting(p, live, read->targets);
    // The counters and the item belong to the live session, so a borrowed read must not write them
    // into the owner's record or use the lender's item.
    if (owner == live) {
        r.surpriseAllowed = Counter(read->surpriseAllowed);
        r.surpriseDone = Counter(read->surpriseDone);
        if (WantsItem(r, *read, item) && UseSurpriseItem(p, owner, read->itemId, officerIds)) {
            // Keep makes WantsItem false in the inner call, so the recursion is one level deep.
            // That call stores the new list, and this one returns so that its older list does not
            // overwrite it.
            ReadTargetList(p, owner, officerIds, kind, live, SurpriseItem::Keep);
            WakeQueue(p, owner, SurpriseAttack);
            return;
        }
    }
    RoleRecord& owning = p.role(owner);   // the item's request may have let others change the table
    // The count is taken before the move empties the source, and before the spare record is added,
    // so the spare is not counted.
    owning.targetCount = static_cast<qint16>(read->targets.size());
    owning.targets = std::move(read->targets);
    owning.targets.emplace_back();   // the spare empty record after the last target
}

}  // namespace

void GetTargetList(Program& p, quint8 owner, const QString& officerIds, quint8 kind, quint8 live, SurpriseItem item)
{
    ReadTargetList(p, owner, officerIds, kind, live, item);
}

qint64 GetTotalFight(Program& p, quint8 role, const QString& officerIds)
{
    (void)role;
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=18&targetID=-1&fightFlag=-1&officerIDs=")
                                    + IdListQuery(officerIds)));
    // totalFight sits at the top of the answer, not inside the block. A missing value counts as 0,
    // which makes the fight limit 0 as well.
    return static_cast<qint64>(JsNumber(OptionalValue(js, QStringLiteral("totalFight"))));
}

void RefreshJunshi(Program& p, quint8 role)
{
    (void)role;
    // The answer is dropped; SelectTarget sends this before it asks for the total fight and the
    // list.
    SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=16"));
}

namespace {

// Coordinates stay text, since they are just passed on to the next request.
struct MapTile {
    QString x;
    QString y;
};

// The first stronghold tile around the city that suits the bandit level. A type-1 tile whose
// text is not a stronghold level ends the search.
std::optional<MapTile> FindStrongholdTile(Program& p, int banditLevel)
{
    // The tiles are read from the slot with no request in between, so the answer stays valid
    // through the whole loop.
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=map&eventID=1")));
    for (int i = 0, n = ListLength(js, QStringLiteral("mapTiles")); i < n; ++i) {
        const QString tile = QStringLiteral("mapTiles[%1]").arg(i);
        if (JsText(js.GetJs(tile + QStringLiteral(".type"))) != QLatin1String("1"))
            continue;
        const std::optional<int> level = StrongholdLevel(JsText(js.GetJs(tile + QStringLiteral(".player"))));
        if (!level)
            return std::nullopt;
        // For bandit level 30 this accepts strongholds of level 10 to 15: 2 × 15 = 30 and 3 × 10 =
        // 30. Unsuitable levels are skipped and the loop goes on.
        if (StrongholdFits(*level, banditLevel))
            return MapTile{JsText(js.GetJs(tile + QStringLiteral(".x"))), JsText(js.GetJs(tile + QStringLiteral(".y")))};
    }
    return std::nullopt;
}

// Three requests in a row, each needing the one before: the map gives a tile, the tile gives a
// city id, the city id gives the target's details. A step that finds nothing returns early and
// leaves the record's id empty.
void SearchStronghold(Program& p, quint8 role, int banditLevel, size_t index)
{
    const std::optional<MapTile> tile = FindStrongholdTile(p, banditLevel);
    if (!tile)
        return;
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=map&eventID=3&x=") + EncodeQueryValue(tile->x)
                                    + QStringLiteral("&y=") + EncodeQueryValue(tile->y)));
    const QString cityId = JsText(js.GetJs(QStringLiteral("block.cityID")));
    if (cityId.isEmpty())
        return;
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=1&junshiID=3&targetType=6&targetID=")
                                    + EncodeQueryValue(cityId)));
    // Reads whatever the slot holds when it is called, so it belongs after the last SetJs.
    auto info = [&js](const char* member) { return js.GetJs(QStringLiteral("block.targetInfo.") + QLatin1String(member)); };
    TargetRecord found;
    found.id = JsText(info("id"));
    found.name = JsText(info("name"));
    found.targetType = ClampedInteger<quint8>(JsNumber(info("targetType")));
    found.battleDigit = BattleDigit(static_cast<int>(JsNumber(info("chuzhengFlg"))));
    found.marchTime = MarchTimeFromText(JsText(info("chuzhengTime")));
    // Fetched again and checked against the index here, because the requests before it may have
    // let the role's list change.
    std::vector<TargetRecord>& targets = p.role(role).targets;
    if (index >= targets.size())
        return;
    // Five fields are replaced; fight, food and bandit kind remain those of the bandit that was
    // there.
    TargetRecord& t = targets[index];
    t.id = found.id;
    t.name = found.name;
    t.targetType = found.targetType;
    t.battleDigit = found.battleDigit;
    t.marchTime = found.marchTime;
}

}  // namespace

void FindTufeiJudian(Program& p, quint8 role, int banditLevel, int index)
{
    std::vector<TargetRecord>& targets = p.role(role).targets;
    if (index < 0 || static_cast<size_t>(index) >= targets.size())
        return;
    // The empty id is how failure is reported: StrongholdOnTheMap tests it afterwards. Clearing it
    // before the search covers the early returns and the caught errors alike, and keeps the
    // bandit's old id from passing for a stronghold.
    targets[static_cast<size_t>(index)].id.clear();
    // Game and script errors end just this search; other exceptions still reach the caller.
    try {
        SearchStronghold(p, role, banditLevel, static_cast<size_t>(index));
    } catch (const GameError&) {
        // The search has no target to offer; the caller finds the id empty.
    } catch (const ScriptError&) {
    }
}
