#pragma once
// The daily quiz "文策天下" of every game server: at noon server time, 30 questions one after
// the other, each with four options and its own time, a ready time before each one; players
// answer once per question, score, and after the last question claim a reward by rank.
// The questions of a day are drawn from a fixed pool by the world's seed, the server and the
// day, and their options are shuffled the same way, so the sim always knows the answers and a
// question can come back on another day with its options in another order.
#include <QJsonObject>
#include <QString>

#include <array>
#include <map>

namespace sim {

constexpr int kQuizQuestions = 30;
constexpr int kQuizPointsPerAnswer = 10;

struct QuizQuestion {
    QString text;
    std::array<QString, 4> options;
    int answer = 0;   // 0..3: index of the right option as shown
};

// Where a server's quiz stands at one moment.
struct QuizPhase {
    enum Status { Over = 0, Open = 1, Waiting = 2 };
    Status status = Waiting;
    int question = 0;        // the open question (1..30); while waiting, the last one closed
    qint64 questionLeftMs = 0;
    qint64 readyLeftMs = 0;  // waiting: until the next question opens
};

// One player's quiz of one day.
struct QuizEntry {
    qint64 score = 0;
    int lastAnswered = 0;    // number of the last question answered, right or wrong
    quint32 answered = 0;    // bit k-1: question k answered
    bool claimed = false;

    bool tookPart() const { return answered != 0; }
};

class Quiz {
public:
    // How long each question is open and the ready time before each one; a fast pace lets a
    // demo run through the quiz in a minute.
    struct Pace {
        qint64 questionMs = 60'000;
        qint64 readyMs = 10'000;
    };

    const Pace& pace() const { return pace_; }
    void setPace(qint64 questionMs, qint64 readyMs);   // throws std::invalid_argument

    // Time is milliseconds since 1970 (UTC); the quiz follows the server day (UTC+8).
    QuizPhase phase(qint64 nowMs) const;
    // Question k (1..30) of the day for the server.
    QuizQuestion question(quint64 seed, const QString& serverId, const QString& day, int k) const;

    QuizEntry& entry(const QString& serverId, const QString& day, const QString& playerId);
    const QuizEntry* find(const QString& serverId, const QString& day, const QString& playerId) const;
    // 1 for the best score of the server's day (ties: the earlier player id first).
    int ranking(const QString& serverId, const QString& day, const QString& playerId) const;

    // Keeps the two latest days of each server; older days are dropped.
    QJsonObject toJson() const;
    static Quiz fromJson(const QJsonObject& json);   // throws std::runtime_error

private:
    using Day = std::map<QString, QuizEntry>;   // by player id
    std::map<std::pair<QString, QString>, Day> days_;   // (server id, day)
    Pace pace_;

    void prune(const QString& serverId);
};

// The pool the days are drawn from.
int QuizPoolSize();

}  // namespace sim
