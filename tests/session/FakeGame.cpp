/*
 * Sets up a recording server as one small game server: a start page that carries the account in
 * script variables, and a gateway that answers with JSON. Tests add gateway answers before the
 * login runs and read back afterwards what was sent.
 */
#include "FakeGame.h"

QByteArray StartPageHtml(const QString& userName, const QString& sname, const QString& uuid, const QString& pwd)
{
    return QStringLiteral("<html><head><script type=\"text/javascript\">\n"
                          "var userName = '%1';\nvar sname = '%2';\nvar uuid = '%3';\nvar pwd = '%4';\n"
                          "var version = '3.0.0';\nvar channel = 'null';\nvar d = 'web';\n"
                          "</script></head><body></body></html>")
        .arg(userName, sname, uuid, pwd)
        .toUtf8();
}

FakeGame::FakeGame()
{
    server.on("/s1/sanguo/index.jsp", Reply::Text(StartPageHtml(QStringLiteral("acc1"), QStringLiteral("12区#")))
                                          .header("Set-Cookie", "JSESSIONID=AB12; Path=/"));
    gateway("serverType=build&eventID=1",
            R"({"error":0,"playerID":"10001","playerName":"张飞","step":5,"nation":"蜀"})");
}

// The answer is given only to requests whose body contains bodyPart, which lets one address serve
// different events.
void FakeGame::gateway(const QByteArray& bodyPart, const QByteArray& json, int times)
{
    server.on("/s1/http.do", Reply::Text(json), times, bodyPart);
}

QStringList FakeGame::gatewayBodies() const
{
    QStringList bodies;
    for (const RecordedRequest& r : server.requests())
        if (r.path() == "/s1/http.do")
            bodies << QString::fromUtf8(r.method == "GET" ? r.target : r.body);
    return bodies;
}

void SetUpStoredUrlRole(TestProgram& tp, const FakeGame& game, int role)
{
    // The count only grows: setting up role 3 and then role 1 leaves it at 3.
    tp.p.RoleCount = static_cast<qint16>(qMax<int>(tp.p.RoleCount, role));
    RoleRecord& r = tp.p.role(role);
    r.GameCop = QStringLiteral("官网三国时代");
    r.GameUser = QStringLiteral("user") + QString::number(role);
    r.GamePwd = QStringLiteral("portalpw7");
    r.GameUrl = game.startUrl();
}
