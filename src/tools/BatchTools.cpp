/*
 * Drives the game through many roles in turn: making friends, gifting scrolls, recruiting, padding
 * and declaring war. These runs go through RunTool, which clears the stop flag and turns a stop or
 * a failure into a message box. The friend and gift runs also use ForEveryRole, which needs two
 * passes over the roles; the others choose their roles themselves. Plans, refusals and questions
 * come from the batch rules, which read the role records, so a role's login or tavern read has to
 * come before the checks that depend on it.
 */
#include "tools/BatchTools.h"

#include "ground/GameError.h"
#include "ground/Host.h"
#include "military/Arena.h"
#include "military/RosterRules.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "recruit/RecruitSlots.h"
#include "recruit/Tavern.h"
#include "session/GameRequests.h"
#include "session/SessionKeeper.h"
#include "social/Gifts.h"
#include "social/Notifications.h"
#include "tools/BatchRules.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

void LogIn(Program& p, quint8 role, bool skipRefresh)
{
    qint16 nation = DefaultNation;
    EnsureLogin(p, role, skipRefresh, nation);
}

// Clamps before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536, and a
// negative count becomes 0.
qint16 AsShort(qint64 n) { return static_cast<qint16>(std::clamp<qint64>(n, 0, 32767)); }

// Runs a tool: a stop asked for during the run ends it with "已停止", any other failure with
// `failure` (nothing shown when empty). The stop is forgotten afterwards, whatever happened.
template <class Body>
void RunTool(Program& p, const QString& failure, Body&& body)
{
    const auto reset = qScopeGuard([&p] { p.StopRequested = false; });
    // Cleared at the start too, so a stop requested while no tool was running does not end this
    // run.
    p.StopRequested = false;
    try {
        body();
    } catch (const PlayStopped&) {
        p.host->message(BatchStoppedMessage);
    } catch (const std::exception&) {
        if (!failure.isEmpty())
            p.host->message(failure);
    }
}

void Report(const BatchProgress& progress, int done, int total)
{
    // An empty std::function throws when called, so callers may pass no progress at all.
    if (progress)
        progress(done, total);
}

// Logs every role in once, then acts for each role in turn (logged in again first): the
// first pass lets every role's session exist before any role acts towards the others.
void ForEveryRole(Program& p, const BatchProgress& progress, const std::function<void(quint8)>& act)
{
    // Both passes count towards one total: 3 roles report 1 to 3 of 6 while logging in and 4 to 6
    // of 6 while acting. An exception in either pass leaves the loop, and the remaining roles are
    // skipped.
    const int n = p.RoleCount;
    for (int i = 1; i <= n; ++i) {
        LogIn(p, static_cast<quint8>(i), true);
        Report(progress, i, 2 * n);
    }
    for (int i = 1; i <= n; ++i) {
        const auto role = static_cast<quint8>(i);
        LogIn(p, role, true);
        act(role);
        Report(progress, n + i, 2 * n);
    }
}

}  // namespace

void MakeAllRolesFriends(Program& p, const BatchProgress& progress)
{
    WriteLog(p, 0, QStringLiteral("开始各帐号互加好友"));
    RunTool(p, QStringLiteral("各小号互加好友失败"), [&] {
        ForEveryRole(p, progress, [&p](quint8 role) {
            AcceptHotspots(p, role);
            AddOwnRolesAsFriends(p, role);
        });
        // Placed inside the body, so it is reached only when every role has finished without an
        // exception.
        p.host->message(QStringLiteral("各小号互加好友成功"));
    });
}

void GiftScrollsToAllRoles(Program& p, const BatchProgress& progress)
{
    WriteLog(p, 0, QStringLiteral("开始各帐号互送招贤"));
    RunTool(p, QStringLiteral("各小号互送招贤失败"), [&] {
        std::vector<quint8> alone;   // no other role of their server and nation to gift to
        ForEveryRole(p, progress, [&p, &alone](quint8 role) {
            const QString plan = ScrollGiftPlan(p, role);
            if (plan.isEmpty()) {
                // Not a failure: the run goes on with the next role, and the closing message names
                // this one.
                alone.push_back(role);
                return;
            }
            // The scroll gifts go out under a plan of their own; the user's plan stays.
            const auto keeper = qScopeGuard([&kept = p.role(role).ZengSong, old = p.role(role).ZengSong] { kept = old; });
            // The guard has to hold its copy of the old plan before this assignment. It puts that
            // copy back when the lambda ends, also when SendGifts throws.
            p.role(role).ZengSong = plan;
            SendGifts(p, role);
        });
        QString done = QStringLiteral("各小号互送招贤成功");
        if (!alone.empty())
            done += QStringLiteral("\r\n\r\n以下帐号在本区没有同国家的其他帐号，未赠送：") + RoleNames(p, alone);
        p.host->message(done);
    });
}

// Runs outside RunTool, so it shows no message and leaves the stop flag alone.
void ReadTavernFigures(Program& p, quint8 role)
{
    try {
        TavernStatus(p, role);
    } catch (const std::exception&) {
        // The dialog opens with the figures it has.
    }
}

void RecruitOnRole(Program& p, quint8 role, int quality, qint64 recruitments)
{
    if (quality <= 0 || recruitments < 0)
        return;
    RunTool(p, RecruitInterrupted, [&] {
        LogIn(p, role, false);
        const RoleRecord& r = p.role(role);
        // Both refusals are worked out after the login, and only the first that applies is shown:
        // cost comes before backpack room.
        for (const QString& refusal : {AffordRefusal(r, recruitments), CellsRefusal(r)})
            if (!refusal.isEmpty()) {
                p.host->message(refusal);
                return;
            }
        // Declining leaves only the body; RunTool still resets the stop flag.
        if (!p.host->confirm(RecruitQuestion(r, recruitments)))
            return;
        AutoRecruit(p, role, quality, AsShort(recruitments), true, QString());
    });
}

void PadOverRoles(Program& p, const std::vector<quint8>& roles, int quality, bool buy, const BatchProgress& progress)
{
    // The server check and the question come before RunTool, so a refusal or a "no" ends the call
    // before any tavern request.
    if (!OnOneServer(p, roles)) {
        p.host->message(QStringLiteral("当前选中的账号，不全部在同一个服务器，无法进行垫招"));
        return;
    }
    const int position = ChoiceOfQuality(quality);
    // A quality that is not among the offered choices gives a negative position, which must not
    // reach at(); its label is used instead.
    const QString name = position >= 0 ? QualityChoiceNames().at(position) : QualityLabel(quality);
    if (!p.host->confirm(PaddingQuestion(p, roles, buy, name)))
        return;
    RunTool(p, RecruitInterrupted, [&] {
        const int total = static_cast<int>(roles.size());
        for (int k = 0; k < total; ++k) {
            const quint8 role = roles[static_cast<size_t>(k)];
            // Reads this role's current figures first, because the backpack check and the
            // recruitment count below both depend on them.
            TavernStatus(p, role);
            const QString refusal = CellsRefusal(p.role(role));
            if (!refusal.isEmpty()) {
                // Logged rather than shown in a message box, so one full backpack does not hold up
                // the others. The role still counts as a step in the progress.
                WriteLog(p, role, refusal);
                Report(progress, k + 1, total);
                continue;
            }
            const int best = AutoRecruit(p, role, quality, AsShort(p.role(role).recruitmentsPossible), buy, QString());
            Report(progress, k + 1, total);
            // Later roles keep their scrolls once the quality is reached. The closing message
            // below follows in this case as well.
            if (best >= quality) {
                p.host->message(QStringLiteral("刷将停止"));
                break;
            }
        }
        p.host->message(QStringLiteral("刷将结束"));
    });
}

void DeclareWarOnPlayer(Program& p, quint8 current, const std::vector<quint8>& roles, const QString& name,
                        const BatchProgress& progress)
{
    const QString target = name.trimmed();
    if (target.isEmpty()) {
        p.host->message(QStringLiteral("请填写宣战目标"));
        return;
    }
    // With an empty failure text, an exception other than a stop ends the run without a message.
    RunTool(p, QString(), [&] {
        // A city id names a city on its own server only: each server's roles declare war on the
        // city a role of that server finds.
        const quint8 seeker = current != 0 ? current : 1;
        const int total = static_cast<int>(roles.size());
        int done = 0;
        std::vector<quint8> elsewhere;   // on a server where the target is not found
        for (const ServerGroup& group : GroupByServer(p, roles)) {
            // The seeker can look the city up even when it is not among the selected roles.
            // Otherwise front() is valid, because GroupByServer makes no empty groups.
            const quint8 finder = p.role(seeker).GameServer == group.server ? seeker : group.roles.front();
            LogIn(p, finder, false);
            // Searched once for each server and shared by its group: five roles on two servers
            // need two searches.
            const QString city = FindCityByName(p, finder, target, true);
            for (const quint8 role : group.roles) {
                // An empty id means the target was not found, so the whole group is set aside
                // without logging its roles in.
                if (city.isEmpty()) {
                    elsewhere.push_back(role);
                } else {
                    LogIn(p, role, false);
                    double unused = 0;
                    CheckGameResult(p, role,
                                    SendGameRequest(p, QStringLiteral("serverType=map&eventID=11&cityID=") + EncodeQueryValue(city)),
                                    unused, QStringLiteral("自动宣战，目标：") + target, true);
                }
                Report(progress, ++done, total);
            }
        }
        // Equal sizes mean that no server had the target, so the short message is enough.
        // Otherwise only the roles left out are listed.
        if (!elsewhere.empty())
            p.host->message(elsewhere.size() == roles.size()
                                ? QStringLiteral("目标未找到")
                                : QStringLiteral("以下帐号所在的区找不到目标，未宣战：") + RoleNames(p, elsewhere));
    });
}
