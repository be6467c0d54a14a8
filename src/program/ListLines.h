#pragma once
#include <QString>
#include <array>

struct Program;
struct RoleRecord;

// The texts of the main window's lists and live counters. They live here, away from the
// widgets, so every host shows the same lines.

// The next-run part of a task line: four blanks, then the date-time (none when 0) and a "★"
// once it has passed.
QString FormatDue(const Program& p, double due);
// Task name + FormatDue of its next run.
QString TaskLine(const Program& p, const RoleRecord& role, int task);

// Role i's line in the role list: number, server, V marker, name and nation.
QString RoleListLine(const Program& p, int role);
QString RoleFrameCaption(const Program& p);
// Role i as the counters show it: number + " 【" + server + "】 " + name.
QString RoleCaption(const Program& p, int role);

// The ten city status lines: label, then the number ending in a fixed column.
inline constexpr int StatusLineCount = 10;
QString StatusLine(const RoleRecord& role, int line);

// A number in the "#,##0" and "#,##0.00" forms.
QString GroupedNumber(qint64 value);
// Characters received, in megabytes: "#,##0.00" + "M".
QString TrafficText(qint64 chars);

// The texts last written to the task list (list 1) and the status list (any other list), so
// that an unchanged line is not written again.
class ListLineCache {
public:
    // True when the line must be written: its text differs from the one last written.
    bool SetListLine(int index, int list, const QString& text);
    void forgetLines();

private:
    std::array<QString, 21> task_;
    std::array<QString, StatusLineCount> status_;
};
