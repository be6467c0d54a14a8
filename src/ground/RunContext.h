#pragma once
#include <QString>
#include <functional>

class Clock;
class Host;

// What the lower floors know of the program around them: its clock, the host that shows it,
// its folder, the count of characters received and where a program-wide log line goes. The
// program's shared state is one (Program), so the waits, the HTTP client and the report files
// take this and need nothing of the floors above them.
struct RunContext {
    RunContext(Clock& c, Host& h, const QString& dir) : clock(&c), host(&h), programDir(dir) {}

    Clock* clock;
    Host* host;
    QString programDir;
    qint64 TrafficChars = 0;          // characters received; 64 bits so a long run cannot overflow
    // Puts a line into the program's log as role 0 (the owner sets it).
    std::function<void(const QString& line)> logLine;
};
