/*
 * Drives play with three timers: one for the scheduler, one for the quiz and one that polls for
 * the end of a stop. While play runs, quizMode_ decides which of the first two is active.
 * requestStop only asks; checkStopped completes the stop once the scheduler is idle, and start is
 * refused until then.
 */
#include "play/Player.h"

#include "ops/Ops.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "quiz/Quiz.h"

Player::Player(Program& p, QObject* parent) : QObject(parent), p_(p)
{
    timer_.setInterval(SchedulerIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &Player::tick);
    quizTimer_.setInterval(QuizTimerIntervalMs);
    connect(&quizTimer_, &QTimer::timeout, this, [this] {
        if (!stopping_)
            QuizTimerTick(p_);
    });
    stopCheck_.setInterval(20);
    connect(&stopCheck_, &QTimer::timeout, this, &Player::checkStopped);
}

bool Player::start()
{
    if (stopping_)
        return false;
    if (p_.Running)
        return true;
    WriteLog(p_, 0, QStringLiteral("开始挂机"));
    p_.Running = true;
    p_.StopRequested = false;
    NotePlayStarted(p_);
    (quizMode_ ? quizTimer_ : timer_).start();
    return true;
}

void Player::requestStop()
{
    if (stopping_)
        return;
    stopping_ = true;
    timer_.stop();
    quizTimer_.stop();
    p_.Running = false;
    p_.StopRequested = true;   // the running tick ends after its current request
    stopCheck_.start();
}

void Player::setQuizMode(bool quiz)
{
    // Remembered even when play is stopped, so the next start picks the right timer.
    quizMode_ = quiz;
    if (quiz) {
        timer_.stop();
        if (p_.Running && !stopping_)
            quizTimer_.start();
    } else {
        quizTimer_.stop();
        if (p_.Running && !stopping_)
            timer_.start();
    }
}

void Player::tick()
{
    if (!stopping_)
        SchedulerTick(p_);
}

void Player::checkStopped()
{
    // A tick waits with the event loop running, so a stop can arrive in the middle of one.
    if (!p_.SchedulerIdle)
        return;
    stopCheck_.stop();
    // Cleared before finished() is emitted, so a directly connected slot can call start again.
    stopping_ = false;
    WriteLog(p_, 0, QStringLiteral("停止挂机"));
    NotePlayStopped(p_);
    Q_EMIT finished();
}
