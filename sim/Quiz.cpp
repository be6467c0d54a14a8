/*
 * Runs a daily quiz whose timetable and questions are computed, not stored: the phase follows from
 * the clock and the pace, the questions from a hash of seed, server and day. What is stored is
 * each player's entry per server and day, which callers fill through the reference entry() returns
 * and which find() and ranking() read. Opening a new day through entry() prunes that server's
 * older ones. toJson and fromJson carry the pace and the entries; the seed is not among them, so
 * the caller must supply the same one to get the same questions again.
 */
#include "sim/Quiz.h"

#include "sim/QuizPool.h"
#include "sim/Rng.h"
#include "sim/WorldClock.h"

#include <QJsonArray>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace sim {

namespace {

constexpr qint64 kDayMs = 24 * 3600 * 1000LL;
constexpr qint64 kServerOffsetMs = WorldClock::kServerUtcOffsetSeconds * 1000LL;
constexpr qint64 kNoonMs = 12 * 3600 * 1000LL;
// Counted per server, so a busy server does not push out the days of another.
constexpr int kKeptDays = 2;

// A stable hash of the day's key (qHash is seeded per process).
quint64 DaySeed(quint64 seed, const QString& serverId, const QString& day)
{
    // Hashes in the manner of FNV-1a, with the world's seed mixed into the start value. Changing a
    // constant or the key's layout changes the questions of every day, including one in progress.
    quint64 h = 1469598103934665603ull ^ seed;
    // The separator keeps server "1" with day "12" apart from server "11" with day "2".
    for (const char c : (serverId + u'|' + day).toUtf8()) {
        // Without the cast, a byte above 127 could be sign-extended where char is signed and alter
        // the upper bits as well.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Fisher-Yates from the back, one draw per step, so the order depends on Rng alone; std::shuffle
// may give different orders with different libraries. Empty and single-item lists draw nothing.
template <class T>
void Shuffle(std::vector<T>& items, Rng& rng)
{
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[rng.next() % i]);
}

}  // namespace

int QuizPoolSize() { return static_cast<int>(QuizPool().size()); }

void Quiz::setPace(qint64 questionMs, qint64 readyMs)
{
    // The quiz starts at noon, so 11 hours is the longest run that still ends by 23:00. The
    // default pace takes 30 times 70 s, or 35 minutes. The lower limits also keep the period above
    // zero, which phase() divides by. On a throw the old pace stays.
    if (questionMs < 200 || readyMs < 100 || (questionMs + readyMs) * kQuizQuestions > 11 * 3600 * 1000LL)
        throw std::invalid_argument("the quiz needs questions of at least 200 ms, a ready time of at least "
                                    "100 ms, and must end before midnight");
    pace_ = {questionMs, readyMs};
}

QuizPhase Quiz::phase(qint64 nowMs) const
{
    const qint64 serverMs = nowMs + kServerOffsetMs;
    // Start of the server day plus 12 hours. The doubled remainder keeps the result within the day
    // for times before 1970 too, where % alone gives a negative value.
    const qint64 noon = serverMs - ((serverMs % kDayMs) + kDayMs) % kDayMs + kNoonMs;
    const qint64 period = pace_.questionMs + pace_.readyMs;
    QuizPhase p;
    // Before noon the wait includes the first ready time: at 11:59:55 with the default pace, 15 s
    // are left. The question stays 0, as none has closed yet.
    if (serverMs < noon) {
        p.readyLeftMs = noon + pace_.readyMs - serverMs;
        return p;
    }
    const qint64 since = serverMs - noon;
    // Over lasts until midnight, when noon moves on to the next day and the phase is waiting
    // again.
    if (since >= period * kQuizQuestions) {
        p.status = QuizPhase::Over;
        p.question = kQuizQuestions;
        return p;
    }
    // With the default pace, 75 s after noon gives index 1 and 5 s into the period: waiting,
    // question 1 closed, 5 s left. At 85 s it is 15 s in: question 2 is open with 55 s left.
    const int index = static_cast<int>(since / period);
    const qint64 into = since % period;
    if (into < pace_.readyMs) {
        p.question = index;
        p.readyLeftMs = pace_.readyMs - into;
    } else {
        p.status = QuizPhase::Open;
        p.question = index + 1;
        p.questionLeftMs = period - into;
    }
    return p;
}

// The whole pool is shuffled the same way for each k and entry k-1 picked, so no pool entry comes
// twice in a day. k counts from 1; 0 or a number beyond the pool makes at() throw
// std::out_of_range.
QuizQuestion Quiz::question(quint64 seed, const QString& serverId, const QString& day, int k) const
{
    const quint64 daySeed = DaySeed(seed, serverId, day);
    Rng draw(daySeed);
    std::vector<int> order(QuizPool().size());
    std::iota(order.begin(), order.end(), 0);
    Shuffle(order, draw);
    const QuizPoolEntry& entry = QuizPool().at(static_cast<size_t>(order.at(static_cast<size_t>(k - 1))));

    // The options get a generator of their own, seeded by day and k, so their order does not
    // depend on the size of the pool.
    Rng arrange(daySeed ^ (0x9E3779B97F4A7C15ull * static_cast<quint64>(k)));
    std::vector<int> shown = {0, 1, 2, 3};
    Shuffle(shown, arrange);
    QuizQuestion q;
    q.text = QString::fromUtf8(entry.text);
    for (int i = 0; i < 4; ++i) {
        q.options[static_cast<size_t>(i)] = QString::fromUtf8(entry.options[static_cast<size_t>(shown[static_cast<size_t>(i)])]);
        // The pool keeps the right option at index 0, so the answer is wherever 0 lands: shown as
        // 2, 0, 3, 1, it is 1.
        if (shown[static_cast<size_t>(i)] == 0)
            q.answer = i;
    }
    return q;
}

// Creates the day and the player's entry as needed; use find() to look without creating. The
// reference holds until the day is pruned.
QuizEntry& Quiz::entry(const QString& serverId, const QString& day, const QString& playerId)
{
    if (days_.try_emplace({serverId, day}).second)
        prune(serverId);
    // Looked up afresh because prune() may have just dropped this very day, if it is older than
    // the two kept; the operator then creates it again.
    return days_[{serverId, day}][playerId];
}

const QuizEntry* Quiz::find(const QString& serverId, const QString& day, const QString& playerId) const
{
    const auto dayIt = days_.find({serverId, day});
    if (dayIt == days_.end())
        return nullptr;
    const auto it = dayIt->second.find(playerId);
    return it == dayIt->second.end() ? nullptr : &it->second;
}

// Returns 0 for a player without an entry. Otherwise counts those ahead who answered at least
// once: with 250 points and id 20, against 300 points and another 250 with id 7, the rank is 3.
int Quiz::ranking(const QString& serverId, const QString& day, const QString& playerId) const
{
    const auto dayIt = days_.find({serverId, day});
    const QuizEntry* own = find(serverId, day, playerId);
    if (dayIt == days_.end() || !own)
        return 0;
    int rank = 1;
    for (const auto& [id, e] : dayIt->second) {
        // Ids are compared as numbers, so 9 comes before 10; as text it would be the other way
        // round.
        const bool ahead = e.score > own->score
                           || (e.score == own->score && id.toLongLong() < playerId.toLongLong());
        if (id != playerId && e.tookPart() && ahead)
            ++rank;
    }
    return rank;
}

void Quiz::prune(const QString& serverId)
{
    std::vector<QString> days;
    for (const auto& [key, day] : days_)
        if (key.first == serverId)
            days.push_back(key.second);
    std::sort(days.begin(), days.end());   // ISO dates sort by time
    // Adding on the left avoids size() - 2, which would wrap around for a single day. Three days
    // drop one, the oldest.
    for (size_t i = 0; i + kKeptDays < days.size(); ++i)
        days_.erase({serverId, days[i]});
}

QJsonObject Quiz::toJson() const
{
    QJsonArray days;
    for (const auto& [key, day] : days_) {
        QJsonArray players;
        for (const auto& [id, e] : day)
            players.append(QJsonObject{{"player", id},
                                       {"score", double(e.score)},
                                       {"lastAnswered", e.lastAnswered},
                                       {"answered", double(e.answered)},
                                       {"claimed", e.claimed}});
        days.append(QJsonObject{{"server", key.first}, {"day", key.second}, {"players", players}});
    }
    return QJsonObject{{"questionMs", double(pace_.questionMs)}, {"readyMs", double(pace_.readyMs)}, {"days", days}};
}

// An absent pace value falls back to the default and absent days give an empty quiz, but a day
// without server or date, or a player without id or score, is refused.
Quiz Quiz::fromJson(const QJsonObject& json)
{
    auto fail = [](const char* what) { throw std::runtime_error(std::string("quiz: ") + what); };
    Quiz quiz;
    try {
        quiz.setPace(json.value(QStringLiteral("questionMs")).toInteger(quiz.pace_.questionMs),
                     json.value(QStringLiteral("readyMs")).toInteger(quiz.pace_.readyMs));
    } catch (const std::invalid_argument& e) {
        // Turns the pace's invalid_argument into the runtime_error that callers of fromJson
        // expect.
        fail(e.what());
    }
    for (const QJsonValue& d : json.value(QStringLiteral("days")).toArray()) {
        const QJsonObject day = d.toObject();
        const QString server = day.value(QStringLiteral("server")).toString();
        const QString date = day.value(QStringLiteral("day")).toString();
        if (server.isEmpty() || date.isEmpty())
            fail("a day lacks its server or date");
        for (const QJsonValue& p : day.value(QStringLiteral("players")).toArray()) {
            const QJsonObject o = p.toObject();
            if (!o.value(QStringLiteral("player")).isString() || !o.value(QStringLiteral("score")).isDouble())
                fail("a player entry lacks its id or score");
            // Writes to days_ directly, so loading prunes nothing. A player listed twice for a day
            // keeps the later values.
            QuizEntry& e = quiz.days_[{server, date}][o.value(QStringLiteral("player")).toString()];
            e.score = o.value(QStringLiteral("score")).toInteger();
            e.lastAnswered = o.value(QStringLiteral("lastAnswered")).toInt();
            e.answered = static_cast<quint32>(o.value(QStringLiteral("answered")).toInteger());
            e.claimed = o.value(QStringLiteral("claimed")).toBool();
        }
    }
    return quiz;
}

}  // namespace sim
