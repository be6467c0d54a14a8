/*
 * Turns one quest's award array from a quest list answer into text, loading the answer into the
 * reader itself so callers need no prior setup.
 */
#include "social/QuestAwards.h"

#include "program/Program.h"
#include "social/AnswerLists.h"

#include <QStringList>

QString DescribeQuestAwards(Program& p, const QString& answer, const QString& kind, int index)
{
    Js& js = p.JsSlots[1];
    js.SetJs(answer);
    const QString list = QStringLiteral("block.task.") + kind;
    // Two awards a and b, numbered 2 and 5, give "a*2 b*5"; an index outside the list gives empty
    // text.
    if (index < 0 || index >= ListLength(js, list))
        return {};
    const QString awards = QStringLiteral("%1[%2].award").arg(list).arg(index);
    QStringList parts;
    for (int k = 0, n = ListLength(js, awards); k < n; ++k) {
        const QString e = QStringLiteral("%1[%2]").arg(awards).arg(k);
        parts << JsText(js.GetJs(e + QStringLiteral(".name"))) + u'*' + JsText(js.GetJs(e + QStringLiteral(".num")));
    }
    return parts.join(u' ');
}
