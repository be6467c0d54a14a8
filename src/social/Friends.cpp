// New friends: players of the role's nation seen in the chat, and the user's own roles.
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "social/AnswerLists.h"
#include "social/Gifts.h"
#include "social/PlayerIds.h"

#include <vector>

namespace {

struct ChatPlayer {
    QString id;
    QString name;
    int nationId = -1;   // 0-based, as the chat sends it
};

// The friend and enemy lists as one text: a player found in it is known already.
QString KnownPlayers(Program& p)
{
    const QString friends = SendGameRequest(p, QStringLiteral("serverType=farm&eventID=13&relation=1"));
    return friends + SendGameRequest(p, QStringLiteral("serverType=farm&eventID=13&relation=2"));
}

// Asks the player to be a friend; the id joins the known text so nobody is asked twice.
void AskFriendship(Program& p, quint8 role, const QString& id, const QString& name, QString& known)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=map&eventID=6&haoyouID=") + EncodeQueryValue(id));
    double unused = 0;
    CheckGameResult(p, role, answer, unused, QStringLiteral("自动加好友【%1】").arg(name), true);
    known += u',' + id;
}

std::vector<ChatPlayer> ChatPlayers(Js& js)
{
    std::vector<ChatPlayer> players;
    for (int k = 0, n = ListLength(js, QStringLiteral("block[0].value")); k < n; ++k) {
        const QString e = QStringLiteral("block[0].value[%1].").arg(k);
        players.push_back({JsText(js.GetJs(e + QStringLiteral("playID"))), JsText(js.GetJs(e + QStringLiteral("playName"))),
                           static_cast<int>(JsNumber(js.GetJs(e + QStringLiteral("nationID"))))});
    }
    return players;
}

}  // namespace

void AddFriendsFromChat(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[0];
    const QString channels = SendGameRequest(p, QStringLiteral("serverType=message"));
    QString known = KnownPlayers(p);
    js.SetJs(channels);
    if (!channels.contains(QStringLiteral("\"type\":")) || JsText(js.GetJs(QStringLiteral("block[0].type"))) != u"chat") {
        r.AddFriendDue = p.clock->now() + 5 * OneMinute;
        return;
    }
    for (const ChatPlayer& chat : ChatPlayers(js)) {
        if (IsPlayerId(chat.id) && !known.contains(chat.id) && chat.nationId + 1 == r.nationNumber)
            AskFriendship(p, role, chat.id, chat.name, known);
    }
    r.AddFriendDue = p.clock->now() + 1.0 / 24;
}

void AddOwnRolesAsFriends(Program& p, quint8 role)
{
    const RoleRecord& r = p.role(role);
    QString known = KnownPlayers(p);
    for (int i = 1; i <= p.RoleCount; ++i) {
        const RoleRecord& other = p.role(i);
        // Player ids repeat across servers: a role of another server is somebody else here.
        if (i == role || !IsPlayerId(other.EntryPlayerId) || other.GameServer != r.GameServer || other.nationNumber != r.nationNumber
            || other.GamePlayerNation != r.GamePlayerNation || known.contains(other.EntryPlayerId))
            continue;
        AskFriendship(p, role, other.EntryPlayerId, other.GamePlayerName, known);
    }
}
