/*
 * Puts one line, ended by CR LF, at the front of the log text and trims the oldest end.
 */
#include "support/LogLines.h"

#include "ground/Host.h"
#include "ground/Wait.h"
#include "program/Program.h"

void PrependLogLine(Program& p, const QString& text)
{
    const QString line = text + QStringLiteral("\r\n");
    p.LogText.prepend(line);
    if (p.LogText.size() > 100000)
        p.LogText.truncate(100000);
    p.host->logTextChanged(line);
    WaitMs(p, 0);
}
