#pragma once
// What a long run sent and got, as figures: every request the simulated world served, told to
// the role and task that sent it, counted per task, per role and game day, and per game hour
// for the same request with the same answer. Fed on the world's worker threads.
#include "sim/Http.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace longplay {

inline constexpr int NoTask = -1;   // logins, the quiz clock, the start of play

struct TaskTally {
    qint64 runs = 0;
    qint64 requests = 0;
    qint64 successes = 0;   // answers of error 0 (or -1, the gift's) or naming success
    qint64 refusals = 0;    // answers of any other error
};

struct RoleDay {
    qint64 requests = 0;
    qint64 logins = 0;      // entries into the game
};

// The same request answered the same way more often than the limit in one game hour.
struct BusyRetry {
    int role = 0;
    int task = NoTask;
    int day = 0;
    int hour = 0;           // of the server day
    int times = 0;
    QString request;
    QString answer;
};

// An act the game refused, with how often it refused it the same way over the run.
struct Refusal {
    int role = 0;
    int task = NoTask;
    QString request;
    QString answer;
    qint64 times = 0;
};

// A purchase or a use whose purpose then failed in the same run of the task.
struct WastedSpending {
    int role = 0;
    int task = NoTask;
    int day = 0;
    QString spent;          // the request that spent
    QString refused;        // the request it was for, and its answer
};

class Recorder {
public:
    // Game days count from the server day of `startMs` (day 1).
    Recorder(qint64 startMs, int sameAnswerLimit);

    // Which role plays which game account on which server ("s1").
    void addRole(int role, const QString& gameUser, const QString& serverId);
    // What the program is doing now (the caller's thread); 0 and NoTask between tasks.
    void setCurrent(int role, int task);
    void noteTaskRun(int role, int task, qint64 worldMs);
    void exchange(const sim::Request& req, const sim::Reply& reply, const QDateTime& now);
    // The hour's counts are judged and dropped (also done when an hour begins).
    void closeHour();

    int dayOf(qint64 worldMs) const;

    // Copies, under the lock.
    std::map<int, TaskTally> tasks() const;
    std::map<std::pair<int, int>, RoleDay> roleDays() const;
    std::map<std::tuple<int, int, int>, qint64> taskRuns() const;   // (role, task, day) -> runs
    // (role, day, request kind) -> successes, e.g. "serverType=shuyuan&eventID=3"
    std::map<std::tuple<int, int, QString>, qint64> successes() const;
    // Requests of this kind the role sent so far.
    qint64 sent(int role, const QString& kind) const;
    std::vector<BusyRetry> busyRetries() const;
    std::vector<WastedSpending> wastedSpending() const;
    // The acts refused most often, the most frequent first.
    std::vector<Refusal> mostRefused(size_t count) const;
    qint64 requests() const;
    // Requests that act (not only read) and succeeded, of every role so far.
    qint64 actingSuccesses() const;
    qint64 requestsOn(int day) const;

private:
    struct Key {
        QString request;
        QString answer;
        bool operator<(const Key& o) const { return std::tie(request, answer) < std::tie(o.request, o.answer); }
    };
    struct HourCount {
        int times = 0;
        int task = NoTask;
    };
    int roleOf(const sim::Request& req, const QString& serverId) const;
    void judgeHour();
    void noteSpending(int role, int task, int day, const QString& body, const QString& kind, bool success,
                      const QString& answer);

    mutable std::mutex mutex_;
    qint64 startDay_;
    int sameAnswerLimit_;
    std::map<std::pair<QString, QString>, int> roles_;   // (game user, server) -> role
    std::map<std::pair<QString, QString>, int> players_; // (server, player id) -> role
    std::map<std::pair<int, Key>, Refusal> refusals_;     // per role
    int currentRole_ = 0;
    int currentTask_ = NoTask;
    qint64 hour_ = -1;
    std::map<std::pair<int, Key>, HourCount> hourCounts_;   // per role
    std::map<int, TaskTally> tasks_;
    std::map<std::pair<int, int>, RoleDay> roleDays_;
    std::map<std::tuple<int, int, int>, qint64> taskRuns_;
    std::map<std::tuple<int, int, QString>, qint64> successes_;
    std::map<std::pair<int, QString>, qint64> sent_;
    std::map<int, qint64> dayRequests_;
    std::vector<BusyRetry> busy_;
    std::vector<WastedSpending> wasted_;
    // The spending of the running task not yet matched by its result: (role) -> request.
    std::map<int, QString> pendingSpend_;
    qint64 requests_ = 0;
    qint64 actingSuccesses_ = 0;
};

// What an answer says: success, refusal, or neither (a page, nothing).
enum class Verdict { Success, Refusal, Other };
Verdict Judge(const QByteArray& answer);

}  // namespace longplay
