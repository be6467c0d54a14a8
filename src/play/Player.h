#pragma once
#include <QObject>
#include <QTimer>

struct Program;

// Unattended play on the event loop without a window: the scheduler's 500 ms timer (or, while
// the daily quiz runs, the quiz timer), stopped on request after the running tick has finished.
class Player : public QObject {
    Q_OBJECT
public:
    explicit Player(Program& p, QObject* parent = nullptr);
    // Starts play, also again after it stopped; false while the last tick is still finishing.
    bool start();
    // Stops the timer and has the running tick end after its current request; finished()
    // follows once no tick is running.
    void requestStop();
    bool stopping() const { return stopping_; }
    // The quiz takes over from the scheduler's timer, or hands back to it (the quiz goes on
    // where it was when play starts again).
    void setQuizMode(bool quiz);

Q_SIGNALS:
    void finished();

private:
    void tick();
    void checkStopped();

    Program& p_;
    QTimer timer_;
    QTimer quizTimer_;
    QTimer stopCheck_;
    bool stopping_ = false;
    bool quizMode_ = false;
};
