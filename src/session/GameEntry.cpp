#include "session/GameEntry.h"

#include "ground/GameError.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/GameRequests.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/RoleNames.h"

namespace {

const QString ErrorZero = QStringLiteral("\"error\":0");
const QString PlayerIdMarker = QStringLiteral("\"playerID\":\"");

QString Enc(const QString& value) { return EncodeQueryValue(value); }

// Sends the entry request and keeps the player id it names. An entry the game refuses names
// no player: that is a failed entry, not a session without a player.
QString Enter(Program& p, RoleRecord& r, const StartPage& s)
{
    const QString answer = PostForm(p, p.GatewayUrl, EntryRequestBody(s));
    r.EntryPlayerId = RequiredText(p.JsSlots[0].GetJs(QStringLiteral("playerID"), answer));
    if (r.EntryPlayerId.isEmpty())
        throw LoginStepError("the entry answer names no player");
    return answer;
}

// A new player skips the tutorial the way the game client does; the city answer that ends it
// is left loaded in slot 0.
QString PlayTutorial(Program& p, const QString& playerId)
{
    const QString id = Enc(playerId);
    GetPage(p, p.GatewayUrl + QStringLiteral("?playerID=") + id + QStringLiteral("&serverType=message&step=2"));
    PostForm(p, p.GatewayUrl, QStringLiteral("serverType=message&step=-1&newPlayer=1&playerID=") + id);
    const QString answer = PostForm(p, p.GatewayUrl, QStringLiteral("serverType=build&eventID=1&playerID=") + id);
    p.JsSlots[0].SetJs(answer);
    return answer;
}

bool IsNewPlayer(Js& js)
{
    const QJsonValue step = js.GetJs(QStringLiteral("step"));
    return step.isUndefined() || JsNumber(step) == 0;
}

void EraseStoredUrl(Program& p, quint8 role)
{
    p.role(role).GameUrl.clear();
    WriteIniSecret(p, RoleSection(role), QStringLiteral("GameUrl"), QString());
}

}  // namespace

StartPage ReadStartPage(const QString& page)
{
    StartPage s = ReadStartPageAccount(page);
    ReadStartPageSession(page, s);
    return s;
}

StartPage ReadStartPageAccount(const QString& page)
{
    StartPage s;
    s.userName = PageVariable(page, QStringLiteral("userName"));
    s.sname = PageVariable(page, QStringLiteral("sname"));
    if (s.sname.endsWith(u'#'))
        s.sname.chop(1);
    return s;
}

void ReadStartPageSession(const QString& page, StartPage& s)
{
    s.uuid = PageVariable(page, QStringLiteral("uuid"));
    s.pwd = PageVariable(page, QStringLiteral("pwd"));
    s.version = PageVariable(page, QStringLiteral("version"));
    s.channel = PageVariable(page, QStringLiteral("channel"));
    s.d = PageVariable(page, QStringLiteral("d"));
    if (s.uuid.isEmpty())
        s.uuid = s.userName;
}

bool StartPageFitsRole(const RoleRecord& role, const QString& userName, const QString& sname)
{
    if (!role.GameServer.isEmpty() && !(role.GameServer + QStringLiteral("null")).contains(sname))
        return false;
    return role.GamePlayerID.isEmpty() || role.GamePlayerID == userName;
}

QString EntryRequestBody(const StartPage& s)
{
    return QStringLiteral("serverType=build&eventID=1&type=0&userName=") + Enc(s.userName) + QStringLiteral("&pwd=")
        + Enc(s.pwd) + QStringLiteral("&device=&d=web&uuid=") + Enc(s.uuid) + QStringLiteral("&entertype=3&channel=")
        + Enc(s.channel)
        + QStringLiteral("&networkFashion=&area=&model=&manufacturer=&pDeivce=&imei=&imsi=&p=&v=") + Enc(s.version)
        + QStringLiteral("&androidid=&playerID=0");
}

QString CreationRequestBody(const StartPage& s, const QString& playerName, qint16 nation)
{
    return QStringLiteral("serverType=createRole&userName=") + Enc(s.userName) + QStringLiteral("&playerName=")
        + Enc(playerName) + QStringLiteral("&sex=0&aid=0&recommend=2&country=") + QString::number(nation)
        + QStringLiteral("&channel=") + Enc(s.channel) + QStringLiteral("&type=1&d=") + Enc(s.d)
        + QStringLiteral("&uuid=") + Enc(s.uuid)
        + QStringLiteral("&entertype=3&device=&networkFashion=&area=&model=&manufacturer=&pDeivce=&imei=&imsi=&p=&v=")
        + Enc(s.version) + QStringLiteral("&androidid=&iphoneId=&macAddress=&playerID=0");
}

void EnterGame(Program& p, QString& page, quint8 role, qint16& nation)
{
    RoleRecord& r = p.role(role);
    try {
        StartPage s = ReadStartPageAccount(page);
        if (!StartPageFitsRole(r, s.userName, s.sname)) {
            EraseStoredUrl(p, role);
            p.GatewayUrl.clear();
            return;
        }
        r.GamePlayerID = s.userName;
        if (!r.GameUrl.isEmpty()) {
            p.GatewayUrl = GatewayFromGameUrl(r.GameUrl);
            if (p.GatewayUrl.isEmpty())
                throw LoginStepError("the stored game URL has no /sanguo");
        }
        ReadStartPageSession(page, s);
        // The start page was the last request, so the referer is its URL.
        const QString entryUrl = p.Http->GetReferer();

        page = Enter(p, r, s);
        if (r.EntryPlayerId == u"0")
            page = CreateRole(p, role, s, nation);
        Js& js = p.JsSlots[0];
        if (IsNewPlayer(js))
            page = PlayTutorial(p, r.EntryPlayerId);

        // An answer without a name keeps the one we know.
        const QString name = RequiredText(js.GetJs(QStringLiteral("playerName")));
        if (!name.isEmpty() && name != r.GamePlayerName) {
            r.GamePlayerName = name;
            WriteIniValue(p, RoleSection(role), QStringLiteral("GamePlayerName"), name);
        }
        // After a portal login this records the game URL, so the next login can use it directly.
        if (r.GameCop != UrlOnlyChannel && r.GameUrl != entryUrl) {
            r.GameUrl = entryUrl;
            WriteIniSecret(p, RoleSection(role), QStringLiteral("GameUrl"), entryUrl);
        }
        if (r.GameServer.isEmpty()) {
            r.GameServer = s.sname;
            WriteIniValue(p, RoleSection(role), QStringLiteral("GameServer"), s.sname);
        }
    } catch (const std::exception&) {
        p.GatewayUrl.clear();
    }
}

QString CreateRole(Program& p, quint8 role, const StartPage& session, qint16& nation)
{
    if (nation > 2)
        nation = 1;
    RoleRecord& r = p.role(role);
    int fruitless = 0;
    for (;;) {
        const QString answer = PostForm(p, p.GatewayUrl, CreationRequestBody(session, RandomRoleName(0), nation));
        const bool created = answer.contains(PlayerIdMarker);
        if (!created || !answer.contains(ErrorZero)) {
            if (++fruitless >= CreationAttemptLimit)
                throw GameError(ErrCreateOrRecall, QString());
        }
        if (created)
            return Enter(p, r, session);
    }
}
