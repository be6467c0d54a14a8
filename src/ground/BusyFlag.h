#pragma once
// A dialog's game read or action. Its waits let clicks through (WaitMs pumps events), so a
// second click would start another read in the middle of the first and mix their results:
// while one runs, the dialog's form refuses another (and its window disables its controls).
class BusyFlag {
public:
    bool busy() const { return busy_; }
    // Runs f unless a run is under way; false when it was refused. The flag falls on every way
    // out of f.
    template <class F>
    bool run(F&& f)
    {
        if (busy_)
            return false;
        busy_ = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{busy_};
        f();
        return true;
    }

private:
    bool busy_ = false;
};
