/*
 * Drives the game calls of the batch tools role by role, in the caller's thread, and returns when
 * the run is over. The tools that act on the game do their work inside RunTool, which turns
 * exceptions into message boxes and owns the life of StopRequested: cleared before the body,
 * cleared again after it. A stop therefore leaves the loops as a PlayStopped exception, not
 * through a test of the flag here. Progress goes out through the callback after each step.
 */
#include "tools/BatchTools.h"

#include "military/RosterRules.h"
#include "net/ActivityLog.h"
#include "net/GameRequests.h"
#include "net/UrlEncoding.h"
#include "recruit/RecruitSlots.h"
#include "recruit/Tavern.h"
#include "session/SessionKeeper.h"
#include "shell/GameError.h"
#include "shell/Host.h"
#include "shell/Program.h"
#include "social/Arena.h"
#include "social/Gifts.h"
#include "social/Notifications.h"
#include "tools/BatchRules.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// EnsureLogin needs a variable for the nation; it starts as DefaultNation and is not read
// afterwards.
void LogIn(Program& p, quint8 role, bool skipRefresh)
{
    qint16 nation = DefaultNation;
    EnsureLogin(p, role, skipRefresh, nation);
}

// Clamps before narrowing, since a bare cast would wrap: 40000 becomes 32767 here, where the cast
// alone gives -25536.
qint16 AsShort(qint64 n) { return static_cast<qint16>(std::clamp<qint64>(n, 0, 32767)); }

// Runs a tool: a stop asked for during the run ends it with "已停止", any other failure with
// `failure` (nothing shown when empty). The stop is forgotten afterwards, whatever happened.
template <class Body>
void RunTool(Program& p, const QString& failure, Body&& body)
{
    // The guard runs after the handlers below, and also when an exception of another type passes
    // through. Clearing the flag on the next line keeps an old stop from ending this run at its
    // first request.
    const auto reset = qScopeGuard([&p] { p.StopRequested = false; });
    p.StopRequested = false;
    try {
        // A body that returns early counts as a normal end, so a refusal or a declined question
        // brings no failure message.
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
    // An empty callback is allowed. Calling it would throw std::bad_function_call, which RunTool
    // would report as a failed run.
    if (progress)
        progress(done, total);
}

// Logs every role in once, then acts for each role in turn (logged in again first): the
// first pass lets every role's session exist before any role acts towards the others.
void ForEveryRole(Program& p, const BatchProgress& progress, const std::function<void(quint8)>& act)
{
    const int n = p.RoleCount;
    // Each pass counts for half the steps: with 3 roles the logins report 1 to 3 of 6 and the
    // actions 4 to 6.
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
            // AcceptHotspots comes before AddOwnRolesAsFriends in each turn, and the roles go in
            // order, so at role 3's turn roles 1 and 2 have already made both calls.
            AcceptHotspots(p, role);
            AddOwnRolesAsFriends(p, role);
        });
        // Reached only when no role's turn threw; one failure ends the loop for the roles after
        // it.
        p.host->message(QStringLiteral("各小号互加好友成功"));
    });
}

void GiftScrollsToAllRoles(Program& p, const BatchProgress& progress)
{
    WriteLog(p, 0, QStringLiteral("开始各帐号互送招贤"));
    RunTool(p, QStringLiteral("各小号互送招贤失败"), [&] {
        ForEveryRole(p, progress, [&p](quint8 role) {
            // The scroll gifts go out under a plan of their own; the user's plan stays.
            const auto keeper = qScopeGuard([&plan = p.role(role).ZengSong, kept = p.role(role).ZengSong] { plan = kept; });
            // Must stay below the guard, which copied the user's plan before this line replaces it
            // and puts it back even when SendGifts throws. The guard holds a reference to the
            // field, so the role's record must not move during the call.
            p.role(role).ZengSong = ScrollGiftPlan(p, role);
            SendGifts(p, role);
        });
        p.host->message(QStringLiteral("各小号互送招贤成功"));
    });
}

// Works outside RunTool, so it shows no message and leaves StopRequested as it is.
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
        // Both refusals are worked out after the login, and only the first one that is not empty
        // is shown, the one about scrolls and yuanbao before the one about cells.
        for (const QString& refusal : {AffordRefusal(r, recruitments), CellsRefusal(r)})
            if (!refusal.isEmpty()) {
                p.host->message(refusal);
                return;
            }
        if (!p.host->confirm(RecruitQuestion(r, recruitments)))
            return;
        // The `true` stands where PadOverRoles passes `buy`: this tool may buy scrolls, which is
        // why its question states the yuanbao.
        AutoRecruit(p, role, quality, AsShort(recruitments), true, QString());
    });
}

void PadOverRoles(Program& p, const std::vector<quint8>& roles, int quality, bool buy, const BatchProgress& progress)
{
    if (!OnOneServer(p, roles)) {
        p.host->message(QStringLiteral("当前选中的账号，不全部在同一个服务器，无法进行垫招"));
        return;
    }
    // A quality with no place in the choice list gives a negative position and takes its name from
    // QualityLabel, as indexing the list with it would be out of range.
    const int position = ChoiceOfQuality(quality);
    const QString name = position >= 0 ? QualityChoiceNames().at(position) : QualityLabel(quality);
    if (!p.host->confirm(PaddingQuestion(p, roles, buy, name)))
        return;
    RunTool(p, RecruitInterrupted, [&] {
        const int total = static_cast<int>(roles.size());
        for (int k = 0; k < total; ++k) {
            const quint8 role = roles[static_cast<size_t>(k)];
            // Read anew at each role's turn, because the cell check and the number of recruitments
            // below both use these figures.
            TavernStatus(p, role);
            const QString refusal = CellsRefusal(p.role(role));
            if (!refusal.isEmpty()) {
                // One role's full backpack goes to the log instead of a message box, so the run
                // carries on with the next role. The step is still reported, which lets the bar
                // reach its end.
                WriteLog(p, role, refusal);
                Report(progress, k + 1, total);
                continue;
            }
            const int best = AutoRecruit(p, role, quality, AsShort(p.role(role).recruitmentsPossible), buy, QString());
            Report(progress, k + 1, total);
            // AutoRecruit's result is compared with the wanted quality; reaching it leaves the
            // remaining roles untouched. The closing message after the loop follows in this case
            // too.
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
    // The empty failure text means that an error other than a stop ends the run without a message.
    RunTool(p, QString(), [&] {
        const quint8 seeker = current != 0 ? current : 1;
        LogIn(p, seeker, false);
        const QString city = FindCityByName(p, seeker, target);
        if (city.isEmpty())
            return;
        const int total = static_cast<int>(roles.size());
        for (int k = 0; k < total; ++k) {
            const quint8 role = roles[static_cast<size_t>(k)];
            // SendGameRequest is given no role, so the login for the declaring role has to come
            // directly before it.
            LogIn(p, role, false);
            double unused = 0;
            CheckGameResult(p, role,
                            SendGameRequest(p, QStringLiteral("serverType=map&eventID=11&cityID=") + EncodeQueryValue(city)),
                            unused, QStringLiteral("自动宣战，目标：") + target, true);
            Report(progress, k + 1, total);
        }
    });
}
