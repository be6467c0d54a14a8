#pragma once
#include <QString>
#include <QtGlobal>

#include <map>
#include <set>

// The daily quiz's program-wide values: the question bank, the round that runs while the quiz
// mode is on, and what the round has learned about its roles.
struct QuizState {
    QString QuestionBank;        // the bank file's text (and what was learned since it was read)
    qint16 QuizMainLast = 1;     // roles 1 .. QuizMainLast answer as main accounts
    quint8 QuizQuestionNo = 0;   // the question being answered; 31 quiz over for the role; 32 ends the mode
    quint8 QuizLastAnswered = 0; // the live role's last answered question, as the game reports it
    qint16 QuizScore = 0;        // the live role's score, as the game reports it

    bool active = false;         // the quiz mode: the quiz timer runs instead of the scheduler
    double lastStart = 0;        // the quiz (its start date) the mode last ran for
    quint32 startTick = 0;          // when the mode started
    quint32 lastQuestionTick = 0;   // when question 30 or the quiz's end was first seen
    bool pastLastQuestion = false;

    // Answers the probe roles found this run: question line -> answer line ("答案：" + option).
    // They are used at once; the bank file gets them once role 1's answer was accepted.
    std::map<QString, QString> learned;
    // The round's view of its roles: failed tries in a row, roles given up for this round,
    // the last question each role answered, and the options found wrong for the open question.
    std::map<quint8, int> failedTries;
    std::set<quint8> dropped;
    std::map<quint8, quint8> answered;
    quint8 wrongFor = 0;
    std::set<int> wrongOptions;  // 1..4
    // Each role's result as its reward was claimed this round: "得分 … 排名 …".
    std::map<quint8, QString> results;
    // The rewards after the last question: the roles whose quiz is over and settled (claimed,
    // nothing to claim, or refused too often), and the refused claims by role.
    std::set<quint8> over;
    std::map<quint8, int> claimTries;
    bool claimRefused = false;       // the reward claim of the last FetchQuestion was refused
    quint32 questionEndsTick = 0;    // when the open question switches, as the last timing read told
    // Question lines whose bank answer the game called wrong this run: the right one, once
    // found, replaces it in the bank.
    std::set<QString> wrongInBank;
};
