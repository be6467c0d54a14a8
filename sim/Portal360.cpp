// The 360 portal: its OAuth authorisation (answering with a redirect that carries the code)
// and its game gateway, which trades the code for the account's servers and game session.
#include "sim/Pages.h"

namespace sim {

namespace {

const QString kQihooChannel = QStringLiteral("qihoo360_c");

Reply AuthError(const char* error, const QString& message)
{
    return Reply::json(Json::object({{"error", error}, {"error_description", message}}));
}

}  // namespace

// "client_id=..&response_type=code&redirect_uri=oob&...&username=..&password=.."
Reply QihooAuthorize(PageCall& c)
{
    if (c.req.param(QStringLiteral("client_id")) != c.world.qihooClientId())
        return AuthError("invalid_client", QStringLiteral("应用不存在"));
    if (c.req.param(QStringLiteral("response_type")) != u"code")
        return AuthError("unsupported_response_type", QStringLiteral("不支持的授权类型"));
    Account* account = c.world.account(Portal::Qihoo, c.req.param(QStringLiteral("username")));
    if (!account || !c.world.checkPassword(*account, c.req.param(QStringLiteral("password"))))
        return AuthError("invalid_grant", QStringLiteral("用户名或密码错误"));
    return Reply::redirect(c.url(QStringLiteral("360")) + QStringLiteral("/oauth2/oob?state=")
                           + EncodeQueryValue(c.req.param(QStringLiteral("state")))
                           + QStringLiteral("&code=") + c.world.issueAuthCode(*account));
}

// Where the redirect points; a browser would show this, the game client only reads the code.
Reply QihooAuthorized(PageCall&)
{
    return Reply::html(HtmlPage(QStringLiteral("360 授权"), QStringLiteral("<div>授权成功</div>\n")));
}

// "code=..&channel=qihoo360_c&eventID=2&serverType=sanguoGameWay&d=android": the account's
// server list first (the client recognises the answer by its leading "{\"serverlist\""), each
// server's "url" before its name, then the game session.
Reply QihooGateway(PageCall& c)
{
    if (c.req.param(QStringLiteral("serverType")) != u"sanguoGameWay"
        || c.req.param(QStringLiteral("eventID")) != u"2")
        return Reply::json(Json::object({{"error", 1}, {"message", "未知的请求"}}));
    Account* account = c.world.redeemAuthCode(c.req.param(QStringLiteral("code")));
    if (!account)
        return Reply::json(Json::object({{"error", 1}, {"message", "授权已失效，请重新登录"}}));
    Json servers = Json::array();
    for (const GameServer& server : c.world.servers())
        servers.append(Json::object({{"id", server.id},
                                     {"url", ServerBaseUrl(c.hosts, server)},
                                     {"realname", server.name},
                                     {"status", 1}}));
    return Reply::json(Json::object({{"serverlist", servers},
                                     {"username", account->gameUser},
                                     {"password", c.world.sessionPassword(*account)},
                                     {"channel", kQihooChannel},
                                     {"entertype", "3"},
                                     {"error", 0}}));
}

}  // namespace sim
