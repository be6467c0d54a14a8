#pragma once
// The batch tools' decisions that need no request: whom a role gifts its scrolls to, what
// recruiting a number of times costs, and the questions and refusals the tools show.
#include <QString>

#include <vector>

struct Program;
struct RoleRecord;

// The gift plan (ZengSong) of the scroll-gift run for `role`: up to eleven other roles of its
// server and nation, the ones after it in role order first (wrapping round to role 1), the
// recruitment-scroll gift (102), and the send-count item when the sends run out. Empty when no
// other role can take its gifts.
QString ScrollGiftPlan(const Program& p, quint8 role);

// Yuanbao that buying the scrolls for `recruitments` refreshes costs: large packs of 300 at
// the shop's price when it sells them, then packs of 40 for 180, then single scrolls for 5.
qint64 ScrollCost(qint64 recruitments, qint32 scrolls, qint32 largePackPrice);
// Backpack cells free for bought scrolls: the empty ones and those the scrolls in the bag free.
int CellsForScrolls(const RoleRecord& r);
// The refusal when the backpack cannot take the scrolls to buy; empty when it can.
QString CellsRefusal(const RoleRecord& r);
// The question before recruiting `recruitments` times on the role.
QString RecruitQuestion(const RoleRecord& r, qint64 recruitments);
// The refusal when the role cannot afford `recruitments` refreshes; empty when it can.
QString AffordRefusal(const RoleRecord& r, qint64 recruitments);

// The roles a mark text selects (one character per role position, "1" selected), in order.
std::vector<quint8> MarkedRoles(const Program& p, const QString& marks);
// Whether the roles all play on one server (roles without a server are not counted).
bool OnOneServer(const Program& p, const std::vector<quint8>& roles);
// The roles by the server they play on, in the order the servers first appear.
struct ServerGroup {
    QString server;
    std::vector<quint8> roles;
};
std::vector<ServerGroup> GroupByServer(const Program& p, const std::vector<quint8>& roles);
// "3.赵安，5.钱明": the roles as a message lists them.
QString RoleNames(const Program& p, const std::vector<quint8>& roles);
// The question before the padding run over `roles`.
QString PaddingQuestion(const Program& p, const std::vector<quint8>& roles, bool buy, const QString& stopQuality);
