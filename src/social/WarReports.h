#pragma once
#include <QString>

class Js;
struct Program;

// War reports (军情): one log line per report, from the report's kind ("junqingType").

// Opens every unread report and every report with a pending bonus, the last listed first, and
// logs each; a report is opened once while it stays listed.
void ReadWarReports(Program& p, quint8 role);

// Logs the one line that describes a report answer (loaded into Js slot 2), prefixed by its
// `title` where the kind shows one; claims a battle report's lottery when it offers one. A
// report of a kind this program does not describe is shown whole ("其他军情", ShowWholeNotice).
// Nothing happens for a text without "block".
void DescribeWarReport(Program& p, quint8 role, const QString& text, const QString& title);

// The rewards of the report loaded in `js`: "木100，铜50，" (wood, iron, food, copper by type).
QString DescribeWarRewards(Js& js);

// A notice of the game's shown whole, in the host's one notice window; without a window
// (headless play) it goes to the log as one line.
void ShowWholeNotice(Program& p, quint8 role, const QString& title, const QString& text);
