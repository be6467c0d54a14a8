#pragma once
// Roles on the simulated game servers, for the quiz: each role enters through its stored game
// link, as a user's roles do once they have logged in. The world's requests are recorded by
// role, and its clock can be put anywhere in the day's quiz.
#include "sim/Server.h"
#include "support/TestProgram.h"

#include "quiz/QuizBank.h"

#include <QStringList>
#include <mutex>

class QuizWorld {
public:
    QuizWorld();
    ~QuizWorld();

    // Role n plays a new character on server "s1" ("1区") or "s2" ("2区"), task 10 ticked.
    void addRole(const QString& serverId);
    // An official-portal role whose password the portal refuses.
    void addRoleWithWrongPassword(const QString& serverName);
    // Logs role 1 in (as the quiz finds it) and forgets what was recorded so far.
    void start();

    // The world's clock at question k of today's quiz with `leftMs` of it left; k = 0: the
    // ready time before question 1; k = 31: after the quiz.
    void atQuestion(int k, qint64 leftMs = 20'000);
    // Today's question k as the world shows it.
    sim::QuizQuestion question(int k);
    // A question of today's quiz whose right option is shown at `index` (0 = A), or 0.
    int questionAnsweredBy(int index);
    // Today's quiz entry of role n's player.
    sim::QuizEntry entry(int role);
    void setEntry(int role, const sim::QuizEntry& e);

    // Gateway requests since start(), as "n:body" (n the role, the player id left out); only
    // those containing `part`.
    QStringList requests(const QString& part = QStringLiteral("questionsanswers")) const;
    // The log lines since start(), as "n text" without the time.
    QStringList log() const;
    QString bankFile() const;

    TestProgram tp;
    Program& p = tp.p;
    sim::Server server;

private:
    QString dayOf();
    mutable std::mutex mutex_;
    QStringList lines_;
    int accounts_ = 0;
};

// The bank entry of a question as the program writes it, with the right option as the answer.
// `rotate` shifts the options, as another day may show them.
QString EntryFor(const sim::QuizQuestion& q, int rotate = 0);
