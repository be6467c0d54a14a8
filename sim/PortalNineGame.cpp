// The 9game mobile portal and the UC login service behind it. A game's page offers a quick
// login, which leads to the UC login form; the form's answer links back to the portal, which
// hands the account over to the game's server list. UC accounts sign in with an empty account
// type, 9game accounts with type "2".
#include "sim/Pages.h"
#include "sim/Site.h"

namespace sim {

namespace {

const QString kPart = QStringLiteral("9game");
const QString kUcPart = QStringLiteral("uc");
const QString kGamePart = QStringLiteral("9gamesg");   // the game's own pages for the channel
const QString kTicket = QStringLiteral("9game-login");
const QString kClientId = QStringLiteral("9game");

struct GamePage {
    const char* id;
    const char* title;
};
const GamePage kGames[] = {{"5165", "三国时代"}, {"23368", "新佣兵三国"}};

QString GamePath(const QString& id) { return QStringLiteral("/game/1/") + id + QStringLiteral(".html"); }

// "/game/1/<id>.html?template_id=516&...": the game's page with its quick login.
Reply GamePageReply(PageCall& c, const GamePage& game)
{
    if (c.req.param(QStringLiteral("template_id")) != u"516") return ErrorPage(QStringLiteral("页面不存在"));
    const QString id = QString::fromLatin1(game.id);
    const QString body = QStringLiteral(
        "<div class=\"game\"><h1>%1</h1>\n"
        "<a href=\"%2%3?template_id=516&amp;tab=gift\">礼包</a>\n"
        "<a href=\"%2/login/entry?game=%4&amp;template_id=516\">快速登录</a>\n"
        "</div>\n")
        .arg(QString::fromUtf8(game.title), c.url(kPart), GamePath(id), id);
    return Reply::html(HtmlPage(QString::fromUtf8(game.title) + QStringLiteral(" - 九游"), body));
}

// The UC login page's address; the portal asks to be called back with the game named.
QString UcLoginPageUrl(PageCall& c, const QString& game)
{
    const QString callback = c.url(kPart) + QStringLiteral("/login/callback?game=") + game;
    return c.url(kUcPart) + QStringLiteral("/login/index?display=mobile&amp;scope=9game_scope&amp;client_id=") + kClientId
        + QStringLiteral("&amp;redirect_uri=") + EncodeQueryValue(callback)
        + QStringLiteral("&amp;uc_param_str=einisivelafrpf");
}

Reply LoginChooser(PageCall& c)
{
    const QString game = c.req.param(QStringLiteral("game"));
    if (game != QLatin1String(kGames[0].id) && game != QLatin1String(kGames[1].id))
        return ErrorPage(QStringLiteral("页面不存在"));
    const QString body = QStringLiteral(
        "<p>请选择登录方式</p>\n<a href=\"%1\">UC帐号登录</a>\n<a href=\"%1&amp;tab=9game\">九游帐号登录</a>\n")
        .arg(UcLoginPageUrl(c, game));
    return Reply::html(HtmlPage(QStringLiteral("九游 - 登录"), body));
}

QString UcLoginForm(const QString& message)
{
    const QString form = QStringLiteral(
        "<form method=\"post\" action=\"/login/commit?uc_param_str=einisivelafrpf&amp;appId=6\">\n"
        "帐号：<input type=\"text\" name=\"loginName\">\n"
        "密码：<input type=\"password\" name=\"pwd\">\n"
        "<input type=\"image\" name=\"imageField\" value=\"登录\">\n</form>\n");
    return LoginFormPage(QStringLiteral("UC 登录"), message, form);
}

// "loginName=..&pwd=..&appId=6&client_id=..&redirect_uri=..&display=&scope=9game_scope&actType=.."
Reply UcCommit(PageCall& c)
{
    const Request& r = c.req;
    const QString callback = r.param(QStringLiteral("redirect_uri"));
    const QString portalUrl = c.url(kPart);
    const QString registered = portalUrl + QStringLiteral("/login/callback?");
    if (r.param(QStringLiteral("appId")) != u"6" || r.param(QStringLiteral("scope")) != u"9game_scope"
        || r.param(QStringLiteral("client_id")) != kClientId || !callback.startsWith(registered))
        return Reply::html(UcLoginForm(QStringLiteral("登录参数错误，请从游戏页面重新登录")));
    const QString type = r.param(QStringLiteral("actType"));
    const Portal portal = type == u"2" ? Portal::NineGame : Portal::Uc;
    Account* account = type.isEmpty() || type == u"2" ? c.world.account(portal, r.param(QStringLiteral("loginName"))) : nullptr;
    if (!account || !c.world.checkPassword(*account, r.param(QStringLiteral("pwd"))))
        return Reply::html(UcLoginForm(QStringLiteral("用户名或密码错误")));
    // Back to the portal by its own path, with a ticket for the account.
    const QString back = callback.mid(portalUrl.size()) + QStringLiteral("&amp;ticket=")
        + c.world.issueTicket(kTicket, account->gameUser).token;
    return Reply::html(HtmlPage(QStringLiteral("UC 登录"),
                                QStringLiteral("<p>登录成功</p>\n<a href=\"%1\">返回九游</a>\n").arg(back)));
}

}  // namespace

void AddNineGamePortal(Site& site)
{
    for (const GamePage& game : kGames)
        site.addRoute(QStringLiteral("GET"), u'/' + kPart + GamePath(QString::fromLatin1(game.id)),
                      [&game](PageCall& c) { return GamePageReply(c, game); });
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/9game/login/entry"), LoginChooser);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/uc/login/index"),
                  [](PageCall&) { return Reply::html(UcLoginForm(QString())); });
    site.addRoute(QStringLiteral("POST"), QStringLiteral("/uc/login/commit"), UcCommit);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/9game/login/callback"),
                  [](PageCall& c) { return HandOverToServerList(c, kTicket, kGamePart); });
    AddChannelGamePages(site, kGamePart, kPart, GamePath(QString::fromLatin1(kGames[0].id)) + QStringLiteral("?template_id=516"));
}

}  // namespace sim
