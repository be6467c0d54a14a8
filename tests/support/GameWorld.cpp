#include "support/GameWorld.h"

#include "sim/GatewayHandlers.h"
#include "sim/Http.h"

#include "program/Settings.h"

namespace {
const QByteArray GatewayPath = "/s1/http.do";
}

GameWorld::GameWorld(quint64 seed) : p(tp.p), role(tp.p.role(R)), world_(seed)
{
    // A fixed day, so what the world draws from its seed and its date does not change with the
    // day the tests run.
    world_.clock().set(QDateTime(QDate(2026, 12, 13), QTime(4, 0), Qt::UTC));
    player_ = &world_.createPlayer(QStringLiteral("zhao"), QStringLiteral("s1"), QStringLiteral("赵安"), 1);
    // The role is logged in for good, and so is every player a test adds.
    world_.sessions().letEveryoneIn();
    sim::AddAllGatewayHandlers(gateway_);

    server_.addRule([this](const RecordedRequest& rq) -> std::optional<Reply> {
        if (rq.path() != GatewayPath)
            return std::nullopt;
        sim::Request req;
        req.method = QString::fromLatin1(rq.method);
        req.path = QString::fromLatin1(rq.path());
        req.body = rq.body;
        sim::ParseForm(rq.body, req.params);
        std::lock_guard lock(mutex_);
        Reply reply = Reply::Text(gateway_.handle(world_, req, *world_.server(QStringLiteral("s1"))).body);
        return reply.header("Date", sim::HttpDate(world_.clock().now()));   // the server's clock, as the game sends it
    });

    ResetRoleSettings(role);
    role.GameServer = QStringLiteral("1区");
    role.GamePlayerName = QStringLiteral("赵安");
    role.EntryPlayerId = player_->id;
    p.RoleCount = 1;
    p.CurrentRole = R;
    p.GatewayUrl = server_.url(QString::fromLatin1(GatewayPath));
}

void GameWorld::script(const QByteArray& bodyPart, const QByteArray& json, int times, int status)
{
    server_.on(GatewayPath, Reply::Text(json, status), times, bodyPart);
}

QStringList GameWorld::bodies() const
{
    QStringList out;
    // Built from the role's current id: "a=1&playerID=7" becomes "a=1" for id 7, while a body sent
    // for another player keeps its ending.
    const QString suffix = QStringLiteral("&playerID=") + role.EntryPlayerId;
    for (const RecordedRequest& r : server_.requests()) {
        QString body = QString::fromUtf8(r.body);
        if (body.endsWith(suffix))
            body.chop(suffix.size());
        out << body;
    }
    return out;
}

QStringList GameWorld::bodiesWith(const QString& part) const { return bodies().filter(part); }

void GameWorld::clearRecords()
{
    server_.clearRequests();
    tp.host.logLines.clear();
}

QStringList GameWorld::log() const
{
    QStringList out;
    for (const QString& line : tp.host.logLines) {
        // Cuts after the first "] ", so a later one in the message stays; a line without it is
        // kept whole.
        const qsizetype at = line.indexOf(QStringLiteral("] "));
        out << (at < 0 ? line : line.mid(at + 2));
    }
    return out;
}
