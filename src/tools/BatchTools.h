#pragma once
// The batch tools ("小工具"): operations that drive many roles at once. Each logs every role
// in before it acts for it, tells the user how it ended through the host's message boxes, and
// reports its progress over the roles. The user can stop a run: the request after the stop
// is not sent (Program::StopRequested), and the run says "已停止".
#include <QString>

#include <functional>
#include <vector>

struct Program;

// Done steps out of all steps, after each step of a run.
using BatchProgress = std::function<void(int done, int total)>;

inline const QString BatchStoppedMessage = QStringLiteral("已停止");
inline const QString RecruitInterrupted = QStringLiteral("因网络问题刷将中断，稍后可再试！");

// Every role accepts its friend requests and asks the other roles of its nation to be friends.
void MakeAllRolesFriends(Program& p, const BatchProgress& progress);
// Every role gifts recruitment scrolls to up to eleven other roles of its server and nation
// (ScrollGiftPlan); each role's own gift plan is kept. The closing message lists the roles
// that had nobody to gift to.
void GiftScrollsToAllRoles(Program& p, const BatchProgress& progress);

// Reads the role's tavern and what it can afford (TavernStatus); failures are left unsaid.
void ReadTavernFigures(Program& p, quint8 role);
// Recruits on `role` after checking that the scrolls and yuanbao reach, that the backpack can
// take the scrolls to buy, and after the user's OK: up to `recruitments` refreshes until a
// general of `quality` or better is drawn. Nothing happens for a quality of 0 or a negative count.
void RecruitOnRole(Program& p, quint8 role, int quality, qint64 recruitments);
// Spends the selected roles' scrolls (and yuanbao when `buy`) on the tavern, one role after the
// other, until one draws a general of `quality` or better. The roles must share one server.
void PadOverRoles(Program& p, const std::vector<quint8>& roles, int quality, bool buy, const BatchProgress& progress);
// Every one of `roles` declares war on the city of the player named `name` on its own server,
// which `current` (role 1 when 0) looks up on the map where it plays there, else the first of
// `roles` on that server. Roles of a server where no such player is found declare nothing and
// are listed in a message.
void DeclareWarOnPlayer(Program& p, quint8 current, const std::vector<quint8>& roles, const QString& name,
                        const BatchProgress& progress);
