/*
 * Works out gift plans, recruiting costs, backpack room and role groupings from the role records
 * in Program, and builds the texts shown to the user. It sends no request and changes no record,
 * so the answers are only as current as the records passed in. Role numbers count from 1 up to and
 * including RoleCount and index p.Roles directly. The refusal functions return empty text for "go
 * ahead", which callers test with isEmpty().
 */
#include "tools/BatchRules.h"

#include "program/Program.h"
#include "recruit/TavernRules.h"

#include <QStringList>

#include <algorithm>

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr int MostScrollReceivers = 11;
constexpr int ScrollsPerCell = 10;
}  // namespace

QString ScrollGiftPlan(const Program& p, quint8 role)
{
    const int n = p.RoleCount;
    const RoleRecord& giver = p.Roles[role];
    QStringList ids;
    // Player ids repeat across servers: only a role of the giver's server is the player its id
    // names there.
    for (int l = 1; l < n && ids.size() < MostScrollReceivers; ++l) {
        // With 5 roles and role 4 giving, the order is 5, 1, 2, 3. Since l stops at n - 1, the
        // giver itself is never reached.
        const int i = role + l > n ? role + l - n : role + l;
        const RoleRecord& other = p.Roles[static_cast<size_t>(i)];
        if (other.GameServer == giver.GameServer && other.GamePlayerNation == giver.GamePlayerNation
            && !other.EntryPlayerId.isEmpty())
            ids << other.EntryPlayerId;
    }
    // The ids are joined by a comma that is already percent-encoded, while the commas of the
    // suffix are plain.
    return ids.isEmpty() ? QString() : ids.join(QStringLiteral("%2C")) + QStringLiteral(",102,1");
}

qint64 ScrollCost(qint64 recruitments, qint32 scrolls, qint32 largePackPrice)
{
    // Scrolls in hand are used first. For 750 recruitments with 20 scrolls and a large pack at
    // 1200, 730 are bought: 2 large packs (2400), 3 small ones (540) and 10 singles (50), 2990 in
    // all.
    qint64 toBuy = std::max<qint64>(recruitments - scrolls, 0);
    qint64 cost = toBuy / ScrollPackLarge * largePackPrice;
    // A price of 0 means no large packs are on sale. The count then stays whole and is priced in
    // small packs and singles: the 730 above would cost 18 * 180 + 10 * 5 = 3290.
    if (largePackPrice != 0 && toBuy >= ScrollPackLarge)
        toBuy %= ScrollPackLarge;
    return cost + toBuy / ScrollPackSmall * SmallPackPrice + toBuy % ScrollPackSmall * SingleScrollPrice;
}

int CellsForScrolls(const RoleRecord& r)
{
    const int scrolls = std::max<int>(r.recruitScrolls, 0);
    // The division rounds up, as a partly filled cell is freed too: 25 scrolls take 3 cells, so 4
    // empty cells make 7.
    return (r.cellsMax - r.cellsUsed) + (scrolls + ScrollsPerCell - 1) / ScrollsPerCell;
}

QString CellsRefusal(const RoleRecord& r)
{
    const int cells = CellsForScrolls(r);
    if (cells >= r.scrollPurchaseCells)
        return {};
    return QStringLiteral("元宝购买招贤需要背包空位：") + QString::number(r.scrollPurchaseCells) + CrLf
           + QStringLiteral("当前背包空位：") + QString::number(cells) + CrLf + CrLf + QStringLiteral("无法进行刷将！");
}

QString AffordRefusal(const RoleRecord& r, qint64 recruitments)
{
    if (recruitments <= r.recruitmentsPossible)
        return {};
    return QStringLiteral("当前拥有招贤书数量：") + QString::number(r.recruitScrolls) + QStringLiteral("；元宝：")
           + QString::number(r.tavernYuanbao) + CrLf + QStringLiteral("无法购买到足够的招贤书！");
}

QString RecruitQuestion(const RoleRecord& r, qint64 recruitments)
{
    const qint64 cost = ScrollCost(recruitments, r.recruitScrolls, r.scrollPackPrice);
    return QStringLiteral("当前账号：【") + r.GameCop + QStringLiteral("  ") + r.GameServer + QStringLiteral("】 ")
           + r.GamePlayerName + CrLf + CrLf + QStringLiteral("酒馆等级：    ") + QString::number(r.tavernLevel) + CrLf
           + QStringLiteral("使用招贤数量：") + QString::number(r.recruitScrolls) + CrLf + QStringLiteral("购买招数：    ")
           + QString::number(qint64(r.recruitmentsPossible) - r.recruitScrolls) + CrLf + QStringLiteral("使用元宝：    ")
           + QString::number(cost) + u'/' + QString::number(r.tavernYuanbao) + CrLf + QStringLiteral("累计刷将次数：")
           + QString::number(recruitments) + CrLf + CrLf + QStringLiteral("确定开始刷将？");
}

std::vector<quint8> MarkedRoles(const Program& p, const QString& marks)
{
    std::vector<quint8> roles;
    // Marks count from 0 and roles from 1: "101" selects roles 1 and 3. Marks beyond the last role
    // are ignored, and roles beyond the last mark are not selected.
    for (int i = 1; i <= p.RoleCount && i <= marks.size(); ++i)
        if (marks.at(i - 1) == u'1')
            roles.push_back(static_cast<quint8>(i));
    return roles;
}

bool OnOneServer(const Program& p, const std::vector<quint8>& roles)
{
    // The first server name that is not empty becomes the one to match. An empty list, or roles
    // that all lack a server, gives true.
    QString server;
    for (quint8 r : roles) {
        const QString& s = p.Roles[r].GameServer;
        if (server.isEmpty())
            server = s;
        else if (!s.isEmpty() && s != server)
            return false;
    }
    return true;
}

std::vector<ServerGroup> GroupByServer(const Program& p, const std::vector<quint8>& roles)
{
    std::vector<ServerGroup> groups;
    for (quint8 r : roles) {
        const QString& server = p.Roles[r].GameServer;
        auto it = std::find_if(groups.begin(), groups.end(), [&server](const ServerGroup& g) { return g.server == server; });
        // insert returns an iterator to the new group, which stays valid even if the vector had to
        // move its storage. Each group gets a role at once, so no group in the result is empty.
        if (it == groups.end())
            it = groups.insert(groups.end(), ServerGroup{server, {}});
        it->roles.push_back(r);
    }
    return groups;
}

QString RoleNames(const Program& p, const std::vector<quint8>& roles)
{
    QStringList names;
    // The name is filled in last, so a "%1" inside a player's name stays plain text.
    for (quint8 r : roles)
        names << QStringLiteral("%1.%2").arg(r).arg(p.Roles[r].GamePlayerName);
    return names.join(QStringLiteral("，"));
}

QString PaddingQuestion(const Program& p, const std::vector<quint8>& roles, bool buy, const QString& stopQuality)
{
    QString names;
    for (quint8 r : roles)
        names += CrLf + p.Roles[r].GamePlayerName;
    // The replace works on the names alone, putting them on one line; the line breaks around the
    // list remain.
    return QStringLiteral("确定将当前选中的帐号中所有的招贤") + (buy ? QStringLiteral("、元宝") : QString())
           + QStringLiteral("都用来垫招？") + CrLf + names.replace(CrLf, QStringLiteral(" , ")) + CrLf + CrLf
           + QStringLiteral("刷到资质为：") + stopQuality + QStringLiteral(" 的武将时，停止！");
}
