#include "military/Arena.h"

#include "economy/Backpack.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "ground/Host.h"
#include "military/MilitaryAnswers.h"
#include "military/QueueRules.h"
#include "military/Troops.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <array>
#include <optional>
#include <vector>

namespace {

constexpr double TenMinutes = 10 * OneMinute;
constexpr double OneHour = 60 * OneMinute;
constexpr double RingRewardTime = 13 * 60 * OneMinute + OneMinute;   // 13:01 of the server day
constexpr int ArenaRivals = 5;
const QString NotPlaced = QStringLiteral("未参战");

// The arena answer, read whole before anything is sent.
struct Rival {
    QString name;
    QString id;
    QString rank;
};
struct ArenaView {
    int type = 0;
    int todayNum = 0;
    int todayTotal = 0;
    double cooldownMs = 0;
    qint32 ownerRank = 0;
    std::array<std::optional<Rival>, ArenaRivals> rivals;   // [0] ranked highest, [4] just above
    QString opponent;                                       // of the running challenge
};

ArenaView ReadArena(Js& js)
{
    auto number = [&js](const QString& path) { return JsNumber(OptionalValue(js, path)); };
    ArenaView v;
    v.type = static_cast<int>(number(QStringLiteral("jingjichangType")));
    v.todayNum = static_cast<int>(number(QStringLiteral("block.todayNum")));
    v.todayTotal = static_cast<int>(number(QStringLiteral("block.todayTotalNum")));
    v.cooldownMs = number(QStringLiteral("block.cooldownTime"));
    v.ownerRank = ClampedInteger<qint32>(number(QStringLiteral("block.ownerRank")));
    v.opponent = JsText(OptionalValue(js, QStringLiteral("block.target.playerName")));
    const int listed = std::min(ListLength(js, QStringLiteral("block.officerList")), ArenaRivals);
    for (int i = 0; i < listed; ++i) {
        const QString at = QStringLiteral("block.officerList[%1].").arg(i);
        v.rivals[size_t(i)] = Rival{JsText(OptionalValue(js, at + QStringLiteral("playerName"))),
                                    JsText(OptionalValue(js, at + QStringLiteral("playerID"))),
                                    JsText(OptionalValue(js, at + QStringLiteral("rank")))};
    }
    return v;
}

// A refused look: the game's message is logged, and the task looks again in ten minutes.
bool Refused(Program& p, quint8 role, const QString& answer, const QString& label, const QString& member, double& due)
{
    if (p.JsSlots[0].GetJs(member).isObject())
        return false;
    double unused = 0;
    CheckGameResult(p, role, answer, unused, label, true);
    due = p.clock->now() + TenMinutes;
    return true;
}

void Idle(RoleRecord& r, double due)
{
    r.ArenaDue = due;
    r.ArenaState = 0;
}

// The first rival the setting lets the role reach (its first digit: how many places above)
// that was not challenged before.
std::optional<Rival> PickRival(const RoleRecord& r, const ArenaView& v)
{
    const QChar reach = r.JingjiChangPeibing.isEmpty() ? QChar() : r.JingjiChangPeibing.at(0);
    const int places = reach >= u'0' && reach <= u'9' ? reach.digitValue() : 0;
    for (int i = std::max(ArenaRivals - places, 0); i < ArenaRivals; ++i)
        if (v.rivals[size_t(i)] && !r.ArenaTargets.contains(v.rivals[size_t(i)]->name))
            return v.rivals[size_t(i)];
    return std::nullopt;
}

// The players challenged one day may be challenged again the next: otherwise, once the five
// above were all tried, the arena would stay idle for the rest of the run.
void ForgetYesterdaysTargets(RoleRecord& r)
{
    if (r.ArenaTargetsDay != 0 && r.ArenaTargetsDay != r.ServerDayStart)
        r.ArenaTargets.clear();
    r.ArenaTargetsDay = r.ServerDayStart;
}

// Gives every idle general the arena troops. A slot the game refuses (say, more soldiers than
// the general may lead) puts the arena off for an hour like any other failed allocation before
// the error ends the turn: left due, it would be refused again at every visit of the role.
bool ArenaTroopsSet(Program& p, quint8 role)
{
    try {
        return SetPeiBing(p, role, TroopOnlyDefinition(p.role(role).JingjiChangPeibing.mid(1)));
    } catch (const GameError& error) {
        if (error.code == ErrTroops)
            Idle(p.role(role), p.clock->now() + OneHour);
        throw;
    }
}

void ChallengeWhenIdle(Program& p, quint8 role, const ArenaView& v)
{
    RoleRecord& r = p.role(role);
    const double now = p.clock->now();
    if (r.ArenaRank == 0)
        r.ArenaRank = v.ownerRank;
    if (v.ownerRank < r.ArenaRank) {
        // The last challenge was won: its opponent may come up again. The rank is noted, so
        // the next look does not take another name off for the same win.
        r.ArenaTargets = r.ArenaTargets.mid(r.ArenaTargets.indexOf(u',') + 1);
        r.ArenaRank = v.ownerRank;
    }
    if (v.cooldownMs != 0) {
        r.ArenaDue = now + v.cooldownMs / MsPerDay + 2 * OneSecond;
        r.ArenaState = 2;
        return;
    }
    if (v.todayNum >= v.todayTotal) {
        Idle(r, r.ServerDayStart + 1 + TenMinutes);
        return;
    }
    const std::optional<Rival> rival = PickRival(r, v);
    if (!rival || rival->id.isEmpty()) {
        Idle(r, now + OneHour);
        return;
    }
    r.ArenaTargets = rival->name + u',' + r.ArenaTargets;
    if (!ArenaTroopsSet(p, role)) {
        Idle(p.role(role), p.clock->now() + OneHour);
        return;
    }
    double unused = 0;
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=jingji&eventID=3&targetID=") + EncodeQueryValue(rival->id));
    CheckGameResult(p, role, answer, unused,
                    QStringLiteral("竞技场【目标") + rival->name + QStringLiteral("，排名：") + rival->rank + u'】', true);
    RoleRecord& after = p.role(role);
    after.ArenaRank = v.ownerRank;
    after.ArenaDue = p.clock->now() + TenMinutes;
    after.ArenaState = 1;
}

struct RingRoom {
    QString id;
    bool waiting = false;   // open, and no general of the role in it yet
};

struct Candidate {
    QString id;
    QString name;
};

// The strongest general the room may take: not placed yet and with some fight (the first of
// equals).
std::optional<Candidate> StrongestIdle(Program& p, const QString& roomId)
{
    Js& js = p.JsSlots[1];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=jiangjunsha&eventID=5&roomId=") + EncodeQueryValue(roomId)));
    std::optional<Candidate> best;
    double bestFight = 0;
    for (int k = 0, n = ListLength(js, QStringLiteral("block")); k < n; ++k) {
        const QString at = QStringLiteral("block[%1].").arg(k);
        const double fight = JsNumber(OptionalValue(js, at + QStringLiteral("fight")));
        if (JsText(OptionalValue(js, at + QStringLiteral("status"))) != NotPlaced || fight <= bestFight)
            continue;
        bestFight = fight;
        best = Candidate{JsText(OptionalValue(js, at + QStringLiteral("id"))), JsText(OptionalValue(js, at + QStringLiteral("name")))};
    }
    return best;
}

double NextRingReward(const RoleRecord& r, double now)
{
    const double at = r.ServerDayStart + RingRewardTime;
    return at < now ? at + 1 : at;
}

bool IsTrue(const QJsonValue& v) { return v.isBool() ? v.toBool() : JsText(v) == u"true" || JsNumber(v) != 0; }

}  // namespace

void ArenaChallenge(Program& p, quint8 role)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=jingji&eventID=1"));
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    RoleRecord& r = p.role(role);
    if (Refused(p, role, answer, QStringLiteral("竞技场"), QStringLiteral("block"), r.ArenaDue))
        return;
    const ArenaView v = ReadArena(js);
    ForgetYesterdaysTargets(r);
    if (v.type == 0) {
        ChallengeWhenIdle(p, role, v);
        return;
    }
    r.ArenaDue = p.clock->now() + TenMinutes;   // also for a state the game never told of
    if (v.type != 1)
        return;
    r.ArenaState = 1;
    r.ArenaRank = v.ownerRank;
    if (!r.ArenaTargets.contains(v.opponent))
        r.ArenaTargets = v.opponent + u',' + r.ArenaTargets;
}

void RunRing(Program& p, quint8 role)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=jiangjunsha&eventID=1"));
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    if (Refused(p, role, answer, QStringLiteral("自动擂台"), QStringLiteral("JiangJunSha"), p.role(role).RingDue))
        return;
    const int status = static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("JiangJunSha.status"))));
    std::vector<RingRoom> rooms;
    for (int i = 0, n = ListLength(js, QStringLiteral("JiangJunSha.roomList")); i < n; ++i) {
        const QString at = QStringLiteral("JiangJunSha.roomList[%1].").arg(i);
        const QJsonValue officer = OptionalValue(js, at + QStringLiteral("officerName"));
        rooms.push_back({JsText(OptionalValue(js, at + QStringLiteral("id"))),
                         JsNumber(OptionalValue(js, at + QStringLiteral("isHaveMatching"))) == 1
                             && (officer.isNull() || officer.isUndefined())});
    }
    bool pending = false;
    for (int i = 0, n = ListLength(js, QStringLiteral("JiangJunSha.awardList")); i < n; ++i) {
        const QJsonValue award = OptionalValue(js, QStringLiteral("JiangJunSha.awardList[%1].aiv").arg(i));
        pending = pending || !(award.isNull() || award.isUndefined());
    }
    const bool claimed = IsTrue(OptionalValue(js, QStringLiteral("JiangJunSha.islingjiang")));

    const double now = p.clock->now();
    if (status == 2) {
        bool allPlaced = true;
        for (const RingRoom& room : rooms) {
            if (!room.waiting)
                continue;
            const std::optional<Candidate> general = StrongestIdle(p, room.id);
            if (!general)
                continue;
            double unused = 0;
            const QString placed = SendGameRequest(p, QStringLiteral("serverType=jiangjunsha&eventID=2&roomId=") + EncodeQueryValue(room.id)
                                                          + QStringLiteral("&officerID=") + EncodeQueryValue(general->id));
            allPlaced = CheckGameResult(p, role, placed, unused, QStringLiteral("自动擂台[选择武将：") + general->name + u']', true)
                        && allPlaced;
        }
        // A refused placing is tried again soon, not at every turn of the role.
        p.role(role).RingDue = p.clock->now() + (allPlaced ? TenMinutes : OneMinute);
        return;
    }
    if (status == 0 && pending && !claimed) {
        double unused = 0;
        if (!CheckGameResult(p, role, SendGameRequest(p, QStringLiteral("serverType=jiangjunsha&eventID=9")), unused,
                             QStringLiteral("自动擂台领奖"), true)) {
            p.role(role).RingDue = p.clock->now() + OneHour;
            return;
        }
        p.role(role).RingDue = NextRingReward(p.role(role), p.clock->now());
        AutoUseItems(p, role);
        AutoDiscardItems(p, role);
        return;
    }
    RoleRecord& r = p.role(role);
    r.RingDue = status == 0 ? NextRingReward(r, now) : now + TenMinutes;   // running, or a state never told of
}

QString FindCityByName(Program& p, quint8 role, const QString& name, bool quiet)
{
    (void)role;   // the search runs for the live role
    Js& js = p.JsSlots[2];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=map&eventID=15&name=") + EncodeQueryValue(name)));
    const auto notFound = [&p, quiet] {
        if (!quiet)
            p.host->message(QStringLiteral("目标未找到"));
        return QString();
    };
    if (JsNumber(js.GetJs(QStringLiteral("error"))) != 0)
        return notFound();
    auto digits = [](const QString& text) {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    QString x, y;
    for (int i = 0, n = ListLength(js, QStringLiteral("mapTiles")); i < n && x.isEmpty(); ++i) {
        const QString at = QStringLiteral("mapTiles[%1].").arg(i);
        if (JsText(OptionalValue(js, at + QStringLiteral("player"))) != name)
            continue;
        const QString tileX = JsText(OptionalValue(js, at + QStringLiteral("x")));
        const QString tileY = JsText(OptionalValue(js, at + QStringLiteral("y")));
        if (digits(tileX) && digits(tileY)) {
            x = tileX;
            y = tileY;
        }
    }
    // Only a tile that is the player's: an empty search never opens the tile (0, 0).
    if (x.isEmpty())
        return notFound();
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=map&eventID=3&x=") + x + QStringLiteral("&y=") + y));
    if (JsText(OptionalValue(js, QStringLiteral("enterCity"))) == u"false")
        return JsText(OptionalValue(js, QStringLiteral("block.cityID")));
    return {};
}
