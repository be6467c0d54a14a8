/*
 * Cuts values out of page text and turns values of a loaded answer into text or numbers, throwing
 * LoginStepError as soon as a login step cannot go on.
 */
#include "session/PageText.h"

#include "net/Js.h"

QString TextAfterMarker(const QString& text, const QString& marker, const QString& end, int occurrence)
{
    // Starting one marker length before the text makes the first search begin at 0; each later
    // search begins right behind the previous hit, so hits never overlap.
    qsizetype at = -marker.size();
    for (int i = 0; i < occurrence; ++i) {
        at = text.indexOf(marker, at + marker.size());
        if (at < 0)
            throw LoginStepError("marker missing: " + marker.toStdString());
    }
    const qsizetype from = at + marker.size();
    const qsizetype to = text.indexOf(end, from);
    if (to < 0)
        throw LoginStepError("end of value missing after: " + marker.toStdString());
    return text.mid(from, to - from);
}

QString PageVariable(const QString& page, const QString& name)
{
    return TextAfterMarker(page, QStringLiteral("var ") + name + QStringLiteral(" = '"), QStringLiteral("';"));
}

QString RequiredText(const QJsonValue& value)
{
    if (value.isNull())
        throw LoginStepError("the answer is not a JSON object");
    return JsText(value);
}

double RequiredNumber(const QJsonValue& value)
{
    if (value.isNull())
        throw LoginStepError("the answer is not a JSON object");
    return JsNumber(value);
}
