#pragma once
#include <QString>

class QImage;

// The one way from the core out to whoever shows the program: the main window, the headless
// player (prints), or a test's recording fake. Every method has a harmless default so a host
// implements only what it shows.
class Host {
public:
    virtual ~Host() = default;

    // Lets the window process its pending events (called from WaitMs every millisecond).
    virtual void pumpEvents() {}
    // LogText changed: newLine (with its CR LF) is exactly the text just put in front of it.
    // Called for every logged line, whether or not the log window is open.
    virtual void logTextChanged(const QString& newLine) { (void)newLine; }
    // The log text was emptied or replaced wholesale.
    virtual void logTextReset() {}
    virtual void refreshRoleList() {}
    // The text role i's line of the role list shows now (empty when there is no list).
    virtual QString roleListLine(int role) const { (void)role; return {}; }
    virtual void refreshTaskView() {}
    virtual bool isRoleTicked(int role) const { (void)role; return true; }
    virtual void setRoleTicked(int role, bool ticked) { (void)role; (void)ticked; }
    // Stops unattended play (the scheduler does so when no role is ticked any more); nothing
    // when play is stopped already.
    virtual void pressStart() {}
    virtual void setFramesEnabled(bool enabled) { (void)enabled; }
    // The daily quiz takes over play (the scheduler's timer stops and the quiz timer runs
    // QuizTimerTick), or hands it back (the scheduler's timer runs again while play is on).
    virtual void setQuizMode(bool quiz) { (void)quiz; }
    virtual void setStatusLabel(int index, const QString& text) { (void)index; (void)text; }
    // Shows a report file read-only; the file may be deleted as soon as this returns.
    virtual void showReport(const QString& path) { (void)path; }
    // Shows a notice of the game's that the program shows whole (a war report or notification
    // of a kind it does not know) in the one notice window, added to what it shows. False when
    // there is no window to show it in: the caller logs it instead.
    virtual bool showNotice(const QString& title, const QString& text) { (void)title; (void)text; return false; }
    // Dialog flows only; unattended play reports through the log.
    virtual void message(const QString& text) { (void)text; }
    virtual bool confirm(const QString& text) { (void)text; return true; }
    // The same before something that cannot be undone: Cancel is the preselected answer, so a
    // reflex Enter keeps things as they are.
    virtual bool confirmDestructive(const QString& text) { return confirm(text); }
    // Asks the user to read a captcha picture (as the program's decoder drew it, the picture the
    // recognizer read): the dialog starts with `digits` (what the program read itself) and
    // confirms by itself after `seconds`. Empty when cancelled, and when there is no window to ask in.
    virtual QString askCaptcha(const QImage& picture, const QString& digits = {}, int seconds = 60)
    {
        (void)picture; (void)digits; (void)seconds;
        return {};
    }
};
