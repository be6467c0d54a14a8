#include "SimClient.h"

#include "sim/Accounts.h"

#include <QUrl>

namespace simtest {

QString Between(const QString& text, const QString& marker, const QString& end)
{
    return AfterNth(text, marker, 1, end);
}

// Returns the text between the nth marker, counted from 1, and the next end. For "a='1' a='2'"
// with marker "a='", n 2 and end "'", it gives 2. Too few markers give an empty string, while a
// missing end gives all the rest.
QString AfterNth(const QString& text, const QString& marker, int n, const QString& end)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(marker, at + 1);
        if (at < 0) return {};
    }
    const QString rest = text.mid(at + marker.size());
    const qsizetype stop = rest.indexOf(end);
    return stop < 0 ? rest : rest.left(stop);
}

// Matches the page's spelling exactly, blanks and quotes included. A variable that is missing and
// one that is empty both give an empty string.
QString PageVar(const QString& page, const QString& name)
{
    return Between(page, QStringLiteral("var %1 = '").arg(name), QStringLiteral("';"));
}

// Finds the first place where the name stands and returns the link in front of it, or an empty
// string if the name or the link is missing.
QString ServerLinkOnList(const QString& page, const QString& serverName)
{
    const qsizetype at = page.indexOf(serverName);
    if (at < 0) return {};
    const QString before = page.left(at);
    // Keeping only the text from the last <div before the name stops a server without a link from
    // getting the link of the one above it.
    const QString block = before.mid(before.lastIndexOf(QStringLiteral("<div")));
    const QString marker = QStringLiteral("window.location.href='");
    const qsizetype link = block.lastIndexOf(marker);
    if (link < 0) return {};
    const QString rest = block.mid(link + marker.size());
    return rest.left(rest.indexOf(u'\''));
}

SimClient::SimClient(const sim::Server& server)
    : server(server), baseUrl(server.baseUrl()), http("127.0.0.1", server.port())
{
    // Gives up on an answer after 5 seconds, so a server that hangs makes a test fail and not wait
    // for long.
    http.set_read_timeout(5, 0);
}

// A request that failed gives an untouched Answer, and a header the server did not send becomes an
// empty string.
static Answer ToAnswer(const httplib::Result& result)
{
    Answer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = QString::fromStdString(result->body);
    answer.location = QString::fromStdString(result->get_header_value("Location"));
    answer.date = QString::fromStdString(result->get_header_value("Date"));
    answer.setCookie = QString::fromStdString(result->get_header_value("Set-Cookie"));
    return answer;
}

// Scheme and host are left out, as the client is already connected; the escapes in path and query
// stay as they are.
static std::string PathOf(const QString& url)
{
    const QUrl parsed(url);
    QString path = parsed.path(QUrl::FullyEncoded);
    if (parsed.hasQuery()) path += u'?' + parsed.query(QUrl::FullyEncoded);
    return path.toStdString();
}

// The server answers each part on its own host name only, so the name in the URL has to reach it
// although the connection goes to a fixed address. A URL without a port counts as port 80.
static httplib::Headers HostOf(const QString& url)
{
    const QUrl parsed(url);
    return {{"Host", QStringLiteral("%1:%2").arg(parsed.host()).arg(parsed.port(80)).toStdString()}};
}

Answer SimClient::get(const QString& url)
{
    return ToAnswer(http.Get(PathOf(url), HostOf(url)));
}

// The body goes out as it is given, so values that need escaping must come escaped.
Answer SimClient::post(const QString& url, const QString& body)
{
    return ToAnswer(http.Post(PathOf(url), HostOf(url), body.toStdString(), "application/x-www-form-urlencoded"));
}

// All five values are put in by one call to arg, so a % followed by a digit inside a value is not
// taken for a placeholder.
QString SimClient::EntryBody(const QString& startPage)
{
    return QStringLiteral("serverType=build&eventID=1&type=0&userName=%1&pwd=%2&device=&d=web&uuid=%3"
                          "&entertype=3&channel=%4&networkFashion=&area=&model=&manufacturer=&pDeivce="
                          "&imei=&imsi=&p=&v=%5&androidid=&playerID=0")
        .arg(PageVar(startPage, QStringLiteral("userName")), PageVar(startPage, QStringLiteral("pwd")),
             PageVar(startPage, QStringLiteral("uuid")), PageVar(startPage, QStringLiteral("channel")),
             PageVar(startPage, QStringLiteral("version")));
}

// Returns the start page, or an empty string if the list shows no link for the server, as after a
// wrong password. In that case gatewayUrl is left as it was; it may also be null.
QString SimClient::officialStartPage(const QString& user, const QString& password, const QString& serverName,
                                     QString* gatewayUrl)
{
    get(url(QStringLiteral("official")) + QStringLiteral("/game_gateway/webgame_sanguo/login2.jsp?channel=null"));
    const QString list = post(url(QStringLiteral("official")) + QStringLiteral("/game_gateway/http.do"),
                              QStringLiteral("username=%1&password=%2&serverType=sanguoGameWay&eventID=2&channel=null"
                                             "&uuid=0A1B2C3D-1234-4ABC-8DEF-0123456789AB&v=3.0.0&hpage=2&x=42 &y=17")
                                  .arg(user, password))
                             .body;
    const QString link = ServerLinkOnList(list, serverName);
    if (link.isEmpty()) return {};
    const QString entered = get(link).body;
    const QString marker = QStringLiteral("window.location.href='");
    if (gatewayUrl)
        *gatewayUrl = Between(entered, QStringLiteral("base href=\""), QStringLiteral("\"")) + QStringLiteral("http.do");
    // The third redirect on the page is the one to the start page, and it needs no further login.
    return get(AfterNth(entered, marker, 3, QStringLiteral("'"))).body;
}

QString SimClient::qihooStartPage(const QString& user, const QString& password, const QString& serverName,
                                  QString* gatewayUrl)
{
    const Answer authorised = post(
        url(QStringLiteral("360")) + QStringLiteral("/oauth2/authorize"),
        QStringLiteral("client_id=%1&response_type=code&redirect_uri=oob&state=state&scope=basic"
                       "&display=mobile.pay_v2&mid=&version=&DChannel=&type=qihoo&username=%2&password=%3")
            .arg(sim::World().qihooClientId(), user, password));
    // Only a redirect carries a code. A refused login comes as an ordinary page, and gatewayUrl
    // then stays as it was.
    if (authorised.status != 302) return {};
    const QString code = authorised.location.mid(authorised.location.indexOf(QStringLiteral("code=")) + 5);
    const QString servers = post(url(QStringLiteral("360game")) + QStringLiteral("/game_gateway/http.do"),
                                 QStringLiteral("code=%1&channel=qihoo360_c&eventID=2&serverType=sanguoGameWay&d=android")
                                     .arg(code))
                                .body;
    // In the list each server's url stands before its name, so the last "url" before the name
    // belongs to the wanted server. The 5 skips the key with its quotes, and the next quoted text
    // is the address.
    const QString before = servers.left(servers.indexOf(serverName));
    const QString afterUrlKey = before.mid(before.lastIndexOf(QStringLiteral("\"url\"")) + 5);
    const QString serverBase = Between(afterUrlKey, QStringLiteral("\""), QStringLiteral("\""));
    if (gatewayUrl) *gatewayUrl = serverBase + QStringLiteral("http.do");
    // Takes the first string field of that key in the whole answer, so it suits the account's
    // fields and not those repeated for each server.
    auto field = [&](const char* key) {
        return Between(servers, QStringLiteral("\"%1\":\"").arg(QLatin1String(key)), QStringLiteral("\""));
    };
    const QString page = post(serverBase + QStringLiteral("login.do"),
                              QStringLiteral("userName=%1&pwd=%2&eventID=1&d=web&channel=%3&serverType=build"
                                             "&entertype=%4&playerID=&v=3.0.0")
                                  .arg(field("username"), field("password"), field("channel"), field("entertype")))
                             .body;
    return get(Between(page, QStringLiteral("window.location.href='"), QStringLiteral("'"))).body;
}

RunningSim::RunningSim(sim::World world) : server(std::move(world))
{
    // The lines may come from the server's own threads, hence the lock. The sink is set before the
    // start so that it gets the first lines too, and it keeps this object's address.
    server.setLogSink([this](const QString& line) {
        std::lock_guard lock(logMutex);
        logLines << line;
    });
    server.start();
}

const sim::World& DemoWorld()
{
    // Built once, on first use, and then shared by all tests.
    static const sim::World world = sim::MakeDemoWorld(7);
    return world;
}

// The shared world is copied into each server, so what one test changes does not show in the next.
RunningSim::RunningSim() : RunningSim(DemoWorld()) {}

RunningSim::~RunningSim()
{
    // Stops the server while the log and its mutex still exist, since its sink writes to both.
    server.stop();
}

QStringList RunningSim::log() const
{
    // Returns a copy made under the lock, so the caller can read it while the server goes on
    // logging.
    std::lock_guard lock(logMutex);
    return logLines;
}

}  // namespace simtest
