/*
 * Answers control requests by matching the path after the prefix together with the method. For the
 * clock, the quiz and the sessions, a GET describes the state and a successful POST replies with
 * that same description after the change, so a caller sees what took effect. Input that cannot be
 * used gets status 400 and an "error" text, and a request that matches nothing gets 404.
 */
#include "sim/Admin.h"

#include <QJsonDocument>

#include <cstring>

#include <stdexcept>

namespace sim {

namespace {

Reply JsonReply(const QJsonValue& value, int status = 200)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "application/json;charset=UTF-8";
    // Only lists and objects can be written: a value of another kind becomes an empty object.
    reply.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

Reply BadRequest(const QString& message)
{
    return JsonReply(QJsonObject{{"error", message}}, 400);
}

QJsonObject ClockState(const World& world)
{
    return QJsonObject{{"now", world.clock().now().toString(Qt::ISODate)},
                       {"offsetSeconds", world.clock().offsetMs() / 1000}};
}

Reply ChangeClock(const QJsonObject& body, World& world)
{
    // With both fields given, "shiftSeconds" wins and "set" is not looked at.
    if (body.contains(QStringLiteral("shiftSeconds"))) {
        const QJsonValue shift = body.value(QStringLiteral("shiftSeconds"));
        if (!shift.isDouble()) return BadRequest(QStringLiteral("\"shiftSeconds\" must be a number"));
        world.clock().shift(shift.toInteger());
    } else if (body.contains(QStringLiteral("set"))) {
        const QDateTime when = QDateTime::fromString(body.value(QStringLiteral("set")).toString(), Qt::ISODate);
        // A missing text, or a value that is not a string, reads as empty and is refused here as
        // well.
        if (!when.isValid())
            return BadRequest(QStringLiteral("\"set\" must be a date-time such as 2026-12-13T04:00:00Z"));
        world.clock().set(when);
    } else {
        return BadRequest(QStringLiteral("give \"shiftSeconds\" or \"set\""));
    }
    return JsonReply(ClockState(world));
}

QJsonObject QuizPace(World& world)
{
    return QJsonObject{{"questionMs", double(world.quiz().pace().questionMs)},
                       {"readyMs", double(world.quiz().pace().readyMs)}};
}

Reply ChangeQuizPace(const QJsonObject& body, World& world)
{
    const QJsonValue question = body.value(QStringLiteral("questionMs"));
    const QJsonValue ready = body.value(QStringLiteral("readyMs"));
    // Both values are required even to change one of them, since setPace() takes the pair.
    if (!question.isDouble() || !ready.isDouble())
        return BadRequest(QStringLiteral("give \"questionMs\" and \"readyMs\""));
    try {
        // The limits are setPace()'s own; what it throws becomes the text of a 400 reply.
        world.quiz().setPace(question.toInteger(), ready.toInteger());
    } catch (const std::invalid_argument& e) {
        return BadRequest(QString::fromUtf8(e.what()));
    }
    return JsonReply(QuizPace(world));
}

QJsonObject SessionState(World& world)
{
    return QJsonObject{{"idleMinutes", double(world.sessions().idleLimitMs() / 60000)},
                       {"sessions", world.sessions().describe(NowMs(world))}};
}

// {"idleMinutes":N}: how long an unused session lives; {"end":"gameUser"}: the account is
// entered elsewhere, so its session ends.
Reply ChangeSessions(const QJsonObject& body, World& world)
{
    if (body.contains(QStringLiteral("idleMinutes"))) {
        const QJsonValue minutes = body.value(QStringLiteral("idleMinutes"));
        // Fractions are accepted from 1 upwards: 1.5 minutes become 90000 ms.
        if (!minutes.isDouble() || minutes.toDouble() < 1)
            return BadRequest(QStringLiteral("\"idleMinutes\" must be a number of at least 1"));
        world.sessions().setIdleLimitMs(qint64(minutes.toDouble() * 60000));
    } else if (body.contains(QStringLiteral("end"))) {
        // Reached only without "idleMinutes", so one request cannot both change the limit and end
        // a session.
        if (!world.sessions().end(body.value(QStringLiteral("end")).toString()))
            return BadRequest(QStringLiteral("that account holds no session"));
    } else {
        return BadRequest(QStringLiteral("give \"idleMinutes\" or \"end\""));
    }
    return JsonReply(SessionState(world));
}

}  // namespace

Reply AdminReply(const Request& req, World& world, Faults& faults)
{
    QJsonObject body;
    if (req.method == u"POST") {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(req.body, &error);
        // Checked before the path, so a POST with an unreadable body gets 400 even where the path
        // is unknown. A body sent with GET or DELETE is ignored.
        if (!doc.isObject()) return BadRequest(QStringLiteral("the body must be a JSON object"));
        body = doc.object();
    }
    // Cuts by length without comparing, so the caller must pass only paths that start with the
    // prefix: "/_admin/clock" leaves "clock".
    const QString what = req.path.mid(qsizetype(strlen(kAdminPrefix)));
    if (what == u"clock" && req.method == u"GET") return JsonReply(ClockState(world));
    if (what == u"clock" && req.method == u"POST") return ChangeClock(body, world);
    if (what == u"quiz" && req.method == u"GET") return JsonReply(QuizPace(world));
    if (what == u"quiz" && req.method == u"POST") return ChangeQuizPace(body, world);
    if (what == u"sessions" && req.method == u"GET") return JsonReply(SessionState(world));
    if (what == u"sessions" && req.method == u"POST") return ChangeSessions(body, world);
    if (what == u"fault" && req.method == u"POST") {
        try {
            // Rules are added one at a time under "fault", but listed and cleared together under
            // "faults".
            return JsonReply(QJsonObject{{"id", faults.add(FaultRule::fromJson(body))}});
        } catch (const std::invalid_argument& e) {
            return BadRequest(QString::fromUtf8(e.what()));
        }
    }
    if (what == u"faults" && req.method == u"GET") return JsonReply(faults.describe());
    if (what == u"faults" && req.method == u"DELETE") {
        faults.clear();
        return JsonReply(QJsonObject{{"cleared", true}});
    }
    // A known path with a method it does not take ends here too: DELETE on "clock" gets 404.
    return JsonReply(QJsonObject{{"error", QStringLiteral("unknown admin request")}}, 404);
}

}  // namespace sim
