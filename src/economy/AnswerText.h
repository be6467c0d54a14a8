#pragma once
#include <QString>

// A few answers are read as raw text, the way the game's own client read them: a marker, then
// everything up to the next end marker (the rest of the text when there is none).
inline QString TextAfter(const QString& text, const QString& marker, const QString& endMarker)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    const qsizetype end = text.indexOf(endMarker, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

// "…{"value":"100/200/50","…" → 100/200/50: what a harvest or a steal brought (the text
// up to the next member, without the value's closing quote).
inline QString HarvestValueText(const QString& answer)
{
    QString text = TextAfter(answer, QStringLiteral("\"value\":\""), QStringLiteral(",\""));
    if (text.endsWith(u'"'))
        text.chop(1);
    return text;
}
