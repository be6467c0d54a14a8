/*
 * Turns the exchanges of a long run into counts that the checks and the report read. exchange() is
 * the centre: it finds the role by account or player id, books the request under the task given to
 * setCurrent(), judges the answer, and sorts acting requests into retries, refusals and spending.
 * Repeats are gathered per hour and judged when the hour changes or closeHour() is called. Worker
 * threads write while the play thread sets the task and reads, so the public methods lock around
 * changing state, and the private helpers expect the lock to be held.
 */
#include "Recorder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace longplay {

namespace {

constexpr qint64 HourMs = 3600 * 1000;
constexpr qint64 DayMs = 24 * HourMs;
constexpr qint64 ServerOffsetMs = 8 * HourMs;   // the game's day runs on UTC+8

QString ParamOf(const sim::Request& req, const char* key) { return req.param(QString::fromLatin1(key)); }

// The request without the player id the program appends, so the same request of the same role
// reads the same; passwords masked, as the report shows it.
QString RequestText(const sim::Request& req)
{
    // The id is cut out wherever it stands: serverType=map&playerID=7&eventID=1 becomes
    // serverType=map&eventID=1.
    QString text = sim::MaskSecrets(req.body.isEmpty() ? req.query : req.body);
    static const QRegularExpression playerId(QStringLiteral("&?playerID=[^&]*"));
    return text.remove(playerId);
}

// Requests that only read (a list, a state, a page of choices). Read again at every visit of a
// role, they come back the same while the game goes on; only requests that act count as
// retries.
bool IsRead(const sim::Request& req)
{
    // A type or event not listed here counts as an act, so its repeats are judged. A missing
    // eventID reads as 0, which is in none of the sets.
    static const std::map<QString, std::set<int>> reads = {
        {"build", {1, 6, 13, 14}},   {"farm", {1, 13}},      {"beibao", {1}},        {"player", {1}},
        {"junshi", {1, 2, 16, 18}},  {"junying", {1}},       {"yiguan", {1}},        {"zhudi", {1}},
        {"jingji", {1}},             {"jiangjunsha", {1}},   {"shop", {1}},          {"heishi", {1}},
        {"guanfu", {1, 3}},          {"chengqiang", {1}},    {"shuyuan", {1}},       {"task", {1}},
        {"mail", {1, 3}},            {"liwu", {1}},          {"map", {1, 3, 15}},    {"hotspot", {1}},
        {"junqing", {1, 3}},         {"huodong", {2}},       {"jinnang", {1}},       {"liveness", {1}},
        {"guodu", {12}},             {"vip", {1}},           {"questionsanswers", {1}}, {"guoguan", {1, 7}},
        {"tower", {1, 5, 13}},       {"towerTwo", {1, 5, 13}}, {"onlyBiaoche", {1, 4, 8}},
    };
    const QString type = ParamOf(req, "serverType");
    if (type == u"message")
        return true;
    // The same event reads or acts, depending on whether operateName is there.
    if (type == u"jiuguan")
        return ParamOf(req, "eventID") == u"1" && !req.has(QStringLiteral("operateName"));
    const auto it = reads.find(type);
    return it != reads.end() && it->second.count(ParamOf(req, "eventID").toInt());
}

// A success of one of these is held in pendingSpend_ until a recruit request shows whether it paid
// off.
bool IsSpending(const sim::Request& req)
{
    const QString type = ParamOf(req, "serverType");
    const QString event = ParamOf(req, "eventID");
    return (type == u"shop" && event == u"3")
        || (type == u"jiuguan" && event == u"1" && ParamOf(req, "operateName") == u"jiuguan");
}

bool IsRecruit(const sim::Request& req)
{
    return ParamOf(req, "serverType") == u"jiuguan" && ParamOf(req, "eventID") == u"3";
}

}  // namespace

Verdict Judge(const QByteArray& answer)
{
    const QJsonDocument doc = QJsonDocument::fromJson(answer.trimmed());
    if (!doc.isObject())
        return Verdict::Other;
    const QJsonObject o = doc.object();
    const QJsonValue error = o.value(QStringLiteral("error"));
    // The success text outranks the error code: an answer with error 5 and this text is a success.
    if (answer.contains("\xe6\x88\x90\xe5\x8a\x9f"))   // 成功
        return Verdict::Success;
    // An error that is no number leaves the answer undecided.
    if (error.isDouble())
        return error.toInt() == 0 || error.toInt() == -1 ? Verdict::Success : Verdict::Refusal;
    return Verdict::Other;
}

Recorder::Recorder(qint64 startMs, int sameAnswerLimit)
    : startDay_((startMs + ServerOffsetMs) / DayMs), sameAnswerLimit_(sameAnswerLimit)
{
}

// Needs no lock, since startDay_ does not change after construction, and must take none, as
// callers here already hold the mutex. For a start at 20:00 UTC, which is 04:00 on UTC+8, day 2
// begins at the next 16:00 UTC.
int Recorder::dayOf(qint64 worldMs) const
{
    return static_cast<int>((worldMs + ServerOffsetMs) / DayMs - startDay_ + 1);
}

void Recorder::addRole(int role, const QString& gameUser, const QString& serverId)
{
    std::lock_guard lock(mutex_);
    roles_[{gameUser, serverId}] = role;
}

void Recorder::setCurrent(int role, int task)
{
    std::lock_guard lock(mutex_);
    // runRow() sets 0 and NoTask after a run, so a second run of the same task starts without the
    // first one's spending.
    if (role != currentRole_ || task != currentTask_)
        pendingSpend_.clear();   // what a run spent and did not use stays unused
    currentRole_ = role;
    currentTask_ = task;
}

void Recorder::noteTaskRun(int role, int task, qint64 worldMs)
{
    std::lock_guard lock(mutex_);
    ++tasks_[task].runs;
    ++taskRuns_[{role, task, dayOf(worldMs)}];
}

// A known account name decides; otherwise the player id learnt at entry does. The server is part
// of both keys, so equal ids on two servers stay apart. 0 means unknown.
int Recorder::roleOf(const sim::Request& req, const QString& serverId) const
{
    if (req.has(QStringLiteral("userName")))
        if (const auto it = roles_.find({ParamOf(req, "userName"), serverId}); it != roles_.end())
            return it->second;
    const auto it = players_.find({serverId, ParamOf(req, "playerID")});
    return it == players_.end() ? 0 : it->second;
}

void Recorder::exchange(const sim::Request& req, const sim::Reply& reply, const QDateTime& now)
{
    if (req.path.startsWith(QLatin1String("/_admin/")))
        return;
    const qint64 ms = now.toMSecsSinceEpoch();
    std::lock_guard lock(mutex_);
    // The first request of another hour triggers the judging. At the start hour_ is -1 and there
    // is nothing to judge.
    if (ms / HourMs != hour_) {
        judgeHour();
        hour_ = ms / HourMs;
    }
    ++requests_;
    const int day = dayOf(ms);
    ++dayRequests_[day];
    // A game request has a path like /s1/http.do: two slashes, with the server id s1 between them.
    // Other paths count towards the totals but leave before the counts per kind.
    const bool gateway = req.path.endsWith(QLatin1String("/http.do")) && req.path.count(u'/') == 2;
    const QString serverId = gateway ? req.path.section(u'/', 1, 1) : QString();
    int role = gateway ? roleOf(req, serverId) : 0;
    const bool entry = gateway && ParamOf(req, "serverType") == u"build" && ParamOf(req, "eventID") == u"1"
                       && req.has(QStringLiteral("userName"));
    // Ties the player id in the reply to the role, for later requests without an account name. An
    // empty id or 0 is not stored, but the login still counts.
    if (entry && role) {
        const QString id = QJsonDocument::fromJson(reply.body.trimmed()).object().value(QStringLiteral("playerID")).toString();
        if (!id.isEmpty() && id != u"0")
            players_[{serverId, id}] = role;
        ++roleDays_[{role, day}].logins;
    }
    // A request that names no known role goes to the role at work, or to 0 between tasks.
    if (!role)
        role = currentRole_;
    ++roleDays_[{role, day}].requests;
    const int task = currentTask_;
    TaskTally& tally = tasks_[task];
    ++tally.requests;
    const Verdict verdict = Judge(reply.body);
    if (verdict == Verdict::Success)
        ++tally.successes;
    else if (verdict == Verdict::Refusal)
        ++tally.refusals;
    if (!gateway || !role)
        return;
    const QString kind = QStringLiteral("serverType=") + ParamOf(req, "serverType") + QStringLiteral("&eventID=")
                         + ParamOf(req, "eventID");
    ++sent_[{role, kind}];
    // Counted a second time under the type alone, so sent() can answer for either spelling.
    ++sent_[{role, QStringLiteral("serverType=") + ParamOf(req, "serverType")}];
    if (verdict == Verdict::Success)
        ++successes_[{role, day, kind}];
    const QString request = RequestText(req);
    const QString answer = QString::fromUtf8(reply.body.trimmed());
    // An act the game accepts again and again (a lost pass retried, a tree watered) moves
    // the game on; one it answers the same way without taking it is a retry.
    if (!IsRead(req) && verdict == Verdict::Success)
        ++actingSuccesses_;
    else if (!IsRead(req)) {
        // Keyed by the whole answer, so a changed answer starts its own count. Answers that are
        // neither success nor refusal count here as well. The task kept is the last one that sent
        // it.
        HourCount& count = hourCounts_[{role, Key{request, answer}}];
        ++count.times;
        count.task = task;
        if (verdict == Verdict::Refusal) {
            Refusal& r = refusals_[{role, Key{request, answer}}];
            // times is 0 for an entry just made: the record is then filled in with 1, and later
            // refusals add to it. The stored answer is cut to 160 characters, but the key keeps it
            // whole.
            if (r.times++ == 0)
                r = Refusal{role, task, request, answer.left(160), 1};
        }
    }
    // One request is held per role, so a second purchase before the recruit replaces the first.
    if (IsSpending(req) && verdict == Verdict::Success)
        pendingSpend_[role] = request;
    else if (IsRecruit(req))
        noteSpending(role, task, day, request, kind, verdict == Verdict::Success, answer);
}

// Settles the role's held purchase with the recruit's result. The purchase is dropped on success
// and failure alike, so it is matched once.
void Recorder::noteSpending(int role, int task, int day, const QString& body, const QString&, bool success,
                            const QString& answer)
{
    const auto it = pendingSpend_.find(role);
    if (it == pendingSpend_.end())
        return;
    if (!success)
        wasted_.push_back({role, task, day, it->second, body + QStringLiteral(" -> ") + answer});
    pendingSpend_.erase(it);
}

// Keeps what went over the limit and empties the counts. With a limit of 5, five equal answers
// pass and a sixth makes an entry. The hour is told in server time: 17:00 UTC becomes hour 1 of
// the next day.
void Recorder::judgeHour()
{
    if (hour_ >= 0) {
        const qint64 startMs = hour_ * HourMs;
        const int day = dayOf(startMs);
        const int hourOfDay = static_cast<int>(((startMs + ServerOffsetMs) % DayMs) / HourMs);
        for (const auto& [key, count] : hourCounts_)
            if (count.times > sameAnswerLimit_)
                busy_.push_back({key.first, count.task, day, hourOfDay, count.times, key.second.request,
                                 key.second.answer.left(300)});
    }
    hourCounts_.clear();
}

void Recorder::closeHour()
{
    std::lock_guard lock(mutex_);
    judgeHour();
    // Back to the starting state, so requests still to come open a new hour.
    hour_ = -1;
}

std::map<int, TaskTally> Recorder::tasks() const
{
    std::lock_guard lock(mutex_);
    return tasks_;
}

std::map<std::pair<int, int>, RoleDay> Recorder::roleDays() const
{
    std::lock_guard lock(mutex_);
    return roleDays_;
}

std::map<std::tuple<int, int, int>, qint64> Recorder::taskRuns() const
{
    std::lock_guard lock(mutex_);
    return taskRuns_;
}

std::map<std::tuple<int, int, QString>, qint64> Recorder::successes() const
{
    std::lock_guard lock(mutex_);
    return successes_;
}

// `kind` must be spelt as exchange() builds it, with the type alone or with type and event;
// anything else gives 0.
qint64 Recorder::sent(int role, const QString& kind) const
{
    std::lock_guard lock(mutex_);
    const auto it = sent_.find({role, kind});
    return it == sent_.end() ? 0 : it->second;
}

std::vector<BusyRetry> Recorder::busyRetries() const
{
    std::lock_guard lock(mutex_);
    return busy_;
}

std::vector<WastedSpending> Recorder::wastedSpending() const
{
    std::lock_guard lock(mutex_);
    return wasted_;
}

std::vector<Refusal> Recorder::mostRefused(size_t count) const
{
    std::lock_guard lock(mutex_);
    std::vector<Refusal> all;
    for (const auto& [key, r] : refusals_)
        all.push_back(r);
    std::sort(all.begin(), all.end(), [](const Refusal& a, const Refusal& b) { return a.times > b.times; });
    // min() keeps resize() from filling a short list with empty entries.
    all.resize(std::min(all.size(), count));
    return all;
}

qint64 Recorder::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

// Grows through the run and is not split by role; runRow() compares readings from before and after
// a task.
qint64 Recorder::actingSuccesses() const
{
    std::lock_guard lock(mutex_);
    return actingSuccesses_;
}

qint64 Recorder::requestsOn(int day) const
{
    std::lock_guard lock(mutex_);
    const auto it = dayRequests_.find(day);
    return it == dayRequests_.end() ? 0 : it->second;
}

}  // namespace longplay
