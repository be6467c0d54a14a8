/*
 * Reads a scenario file into the Scenario structure and rejects what it can tell is wrong before a
 * run starts. ReadScenario loads the JSON and hands its top object to ParseScenario, which fills
 * the general fields and calls ReadRole for each role. Optional keys that are missing get
 * defaults. Problems are thrown through Bad with the role or key concerned; whether a dialog
 * accepts a role's settings is not checked here.
 */
#include "Scenario.h"

#include "program/Tasks.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <stdexcept>

namespace longplay {

namespace {

[[noreturn]] void Bad(const QString& what)
{
    throw std::runtime_error("scenario: " + what.toStdString());
}

// A missing key gives an empty list, but an explicit null is refused like any other value that is
// not a list.
std::vector<int> Numbers(const QJsonValue& value, const QString& what)
{
    std::vector<int> out;
    if (value.isUndefined())
        return out;
    if (!value.isArray())
        Bad(what + " must be a list of numbers");
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isDouble())
            Bad(what + " must be a list of numbers");
        out.push_back(v.toInt());
    }
    return out;
}

// "all", a list of task numbers, or the 21 digits of the task list.
QString TaskDigits(const QJsonValue& value, const QString& what)
{
    if (value.isString() && value.toString() == u"all")
        return QString(TaskCount, u'1');
    if (value.isString()) {
        const QString digits = value.toString();
        // Only the length and the digits are checked, so a string with digits other than 0 and 1
        // passes and is returned as written.
        if (digits.size() != TaskCount || digits.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
            Bad(what + " must be \"all\", task numbers or 21 digits");
        return digits;
    }
    // The position in the string is the task number, counted from 0: [0, 3] gives "1001" followed
    // by zeros. A missing key leaves every task off.
    QString digits(TaskCount, u'0');
    for (const int task : Numbers(value, what)) {
        // The range check also protects the write into the string below.
        if (task < 0 || task >= TaskCount)
            Bad(what + " names no task: " + QString::number(task));
        digits[task] = u'1';
    }
    return digits;
}

ScenarioRole ReadRole(const QJsonObject& o, int n)
{
    const QString where = QStringLiteral("role %1").arg(n);
    ScenarioRole r;
    r.channel = o.value(QStringLiteral("channel")).toString();
    // A portal named in the scenario wins over the one derived from the channel. A channel that is
    // not in the table must therefore name its portal, or the role is refused.
    r.portal = o.value(QStringLiteral("portal")).toString(PortalOfChannel(r.channel));
    if (r.portal.isEmpty())
        Bad(where + ": unknown channel \"" + r.channel + "\" (a URL role names its \"portal\")");
    r.user = o.value(QStringLiteral("user")).toString();
    if (r.user.isEmpty())
        Bad(where + " has no \"user\"");
    // The default, "pw-u1" for user "u1", works without being written anywhere else, because
    // MakeScenarioWorld creates the account with this same password.
    r.password = o.value(QStringLiteral("password")).toString(QStringLiteral("pw-") + r.user);
    r.server = o.value(QStringLiteral("server")).toString();
    if (r.server.isEmpty())
        Bad(where + " has no \"server\"");
    r.playerName = o.value(QStringLiteral("name")).toString();
    r.nation = o.value(QStringLiteral("nation")).toInt(1);
    r.tasks = TaskDigits(o.value(QStringLiteral("tasks")), where + " \"tasks\"");
    r.building = o.value(QStringLiteral("building")).toObject();
    r.other = o.value(QStringLiteral("other")).toObject();
    r.items = o.value(QStringLiteral("items")).toObject();
    r.queue = Numbers(o.value(QStringLiteral("queue")), where + " \"queue\"");
    // A missing object or list reads as an empty one, so no step of this chain needs a test. The
    // slot texts are taken as they stand; SaveRecruitment parses them later.
    for (const QJsonValue& v : o.value(QStringLiteral("recruit")).toObject().value(QStringLiteral("slots")).toArray())
        r.recruitSlots << v.toString();
    r.smallAccounts = Numbers(o.value(QStringLiteral("recruit")).toObject().value(QStringLiteral("small")), where + " small accounts");
    r.freeQuality = o.value(QStringLiteral("recruit")).toObject().value(QStringLiteral("freeQuality")).toInt();
    const QJsonObject gifts = o.value(QStringLiteral("gifts")).toObject();
    // Without this key the count is 0, and SaveGifts then leaves the gift settings alone.
    r.giftFriends = gifts.value(QStringLiteral("friends")).toInt();
    r.gift = gifts.value(QStringLiteral("gift")).toString(QStringLiteral("鲜花"));
    r.city = o.value(QStringLiteral("city")).toObject();
    return r;
}

}  // namespace

// Names are compared exactly, and the table is UTF-8 text. Two channels each lead to "uc" and to
// "9game", so a portal does not tell which channel it came from.
QString PortalOfChannel(const QString& channel)
{
    static const std::pair<const char*, const char*> portals[] = {
        {"官网三国时代", "official"},   {"360三国时代", "360"},       {"9游三国时代-UC", "uc"},
        {"9游新佣兵三国-UC", "uc"},     {"9游三国时代-九游", "9game"}, {"9游新佣兵三国-九游", "9game"},
        {"腾讯三国时代", "qq"},         {"微博帐号三国时代", "weibo"}, {"91三国时代", "91"},
        {"机锋帐号三国时代", "gfan"},
    };
    for (const auto& [name, portal] : portals)
        if (channel == QString::fromUtf8(name))
            return QString::fromLatin1(portal);
    return {};
}

Scenario ParseScenario(const QJsonObject& json)
{
    Scenario s;
    s.name = json.value(QStringLiteral("name")).toString(QStringLiteral("scenario"));
    s.seed = static_cast<quint64>(json.value(QStringLiteral("seed")).toInteger(1));
    s.days = json.value(QStringLiteral("days")).toInt(2);
    // Checked after the default of 2 is applied, so only a value given in the file can fail.
    if (s.days < 1)
        Bad(QStringLiteral("\"days\" must be at least 1"));
    s.start = json.value(QStringLiteral("start")).toString(QStringLiteral("2027-03-01T05:00:00"));
    s.timeZone = json.value(QStringLiteral("timeZone")).toString();
    s.sessionIdleMinutes = json.value(QStringLiteral("sessionIdleMinutes")).toInt(30);
    s.marchMinuteMs = json.value(QStringLiteral("marchMinuteMs")).toInteger(60000);
    s.accounts = json.value(QStringLiteral("accounts")).toArray();
    s.faults = json.value(QStringLiteral("faults")).toArray();
    // Each group holds role numbers counted from 1; GiveStartingGoods turns them into positions in
    // the role list.
    for (const QJsonValue& group : json.value(QStringLiteral("friends")).toArray())
        s.friends.push_back(Numbers(group, QStringLiteral("\"friends\"")));
    int n = 0;
    // Roles are numbered from 1 in file order. Error messages, friend groups and small accounts
    // all use these numbers, so moving a role in the file means changing the references to it.
    for (const QJsonValue& role : json.value(QStringLiteral("roles")).toArray())
        s.roles.push_back(ReadRole(role.toObject(), ++n));
    if (s.roles.empty())
        Bad(QStringLiteral("no \"roles\""));
    const QJsonObject limits = json.value(QStringLiteral("limits")).toObject();
    // Each limit falls back to the value the structure already holds, so the defaults are kept in
    // one place: without this key the limit stays 6.
    s.limits.sameAnswerPerHour = limits.value(QStringLiteral("sameAnswerPerHour")).toInt(s.limits.sameAnswerPerHour);
    s.limits.taskRunsPerHour = limits.value(QStringLiteral("taskRunsPerHour")).toInt(s.limits.taskRunsPerHour);
    s.limits.rssGrowth = limits.value(QStringLiteral("rssGrowth")).toDouble(s.limits.rssGrowth);
    s.limits.logGrowth = limits.value(QStringLiteral("logGrowth")).toDouble(s.limits.logGrowth);
    s.limits.reportsPerDay = limits.value(QStringLiteral("reportsPerDay")).toInt(s.limits.reportsPerDay);
    for (const QJsonValue& v : json.value(QStringLiteral("known")).toArray()) {
        const QJsonObject k = v.toObject();
        // A missing task or role becomes empty or 0, which makes the exemption apply to any.
        KnownFault fault{k.value(QStringLiteral("check")).toString(), k.value(QStringLiteral("task")).toString(),
                         k.value(QStringLiteral("role")).toInt(), k.value(QStringLiteral("reason")).toString()};
        // An exemption without a reason is refused, because the report prints the reason beside
        // each finding it covers.
        if (fault.check.isEmpty() || fault.reason.isEmpty())
            Bad(QStringLiteral("a known fault names its \"check\" and its \"reason\""));
        s.known.push_back(fault);
    }
    return s;
}

Scenario ReadScenario(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Bad(QStringLiteral("cannot read ") + path);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Besides text that does not parse, this refuses a top-level list, as ParseScenario needs an
    // object.
    if (!doc.isObject())
        Bad(path + QStringLiteral(": ") + error.errorString());
    return ParseScenario(doc.object());
}

}  // namespace longplay
