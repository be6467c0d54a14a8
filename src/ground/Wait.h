#pragma once
#include <QString>
#include <functional>

struct RunContext;

// The only way the program waits: sleeps in 1 ms slices and lets the host process its
// events all along. 0 ms sleeps once and processes pending events once.
void WaitMs(RunContext& p, qint32 ms);

// WaitMs for a caller waiting on something outside the window (a network transfer): each
// 1 ms slice is spent in idle(1), which blocks at most that long and may return early, and
// the wait ends as soon as done() holds after a slice. Returns done().
bool WaitMsFor(RunContext& p, qint32 ms, const std::function<void(int)>& idle, const std::function<bool()>& done);

// Pads a text with blanks to a display width counted in code-page bytes.
QString PadText(const QString& text, qint16 width, bool rightAlign = false);

// Writes a report into the program folder, has the host show it, then deletes the file.
// The name is a file name inside the program folder; a leading backslash or slash is
// accepted, anything that would leave the folder is refused (returns false).
bool ShowTextInNotepad(RunContext& p, const QString& name, const QString& text);
