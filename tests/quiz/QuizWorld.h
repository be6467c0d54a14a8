#pragma once
// Roles on the simulated game servers, for the quiz; the world's clock can be put anywhere in
// the day's quiz.
#include "support/SimRoles.h"

#include "quiz/QuizBank.h"

class QuizWorld : public SimRoles {
public:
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

    // The quiz's requests since start(); only those containing `part`.
    QStringList requests(const QString& part = QStringLiteral("questionsanswers")) const { return SimRoles::requests(part); }
    QString bankFile() const;

private:
    QString dayOf();
};

// The bank entry of a question as the program writes it, with the right option as the answer.
// `rotate` shifts the options, as another day may show them.
QString EntryFor(const sim::QuizQuestion& q, int rotate = 0);
