/*
 * Pure functions that turn roster texts into ranks, return times and list lookups, without
 * requests or shared state. Times are counted in days, so a duration in milliseconds is divided by
 * the length of a day before it is added to a moment. List lookups go through one splitter, which
 * accepts both separators.
 */
#include "military/RosterRules.h"

#include "ground/Dates.h"
#include "net/UrlEncoding.h"

namespace {
const QString QualityWords[] = {QStringLiteral("普通"), QStringLiteral("优秀"), QStringLiteral("精良"),
                                QStringLiteral("史诗"), QStringLiteral("传说")};
constexpr double UnknownReturnDays = 5 * OneMinute;   // a busy general without a timer
constexpr double ReturnMarginDays = 2 * OneSecond;
}  // namespace

// "传说" is the fifth word, so with an offStar ending in 3 the rank is 5 + 3 = 8.
quint8 QualityRank(const QString& quality, const QString& offStar)
{
    int rank = 0;
    for (int k = 0; k < 5; ++k)
        if (quality == QualityWords[k])
            rank = k + 1;
    if (!offStar.isEmpty() && offStar.back().isDigit())
        rank += offStar.back().digitValue();
    return static_cast<quint8>(rank);
}

QString QualityLabel(int rank)
{
    // The position in the split text is the rank. The leading comma and the double comma make the
    // empty labels of ranks 0 and 5, so removing either would shift the ranks after it.
    static const QStringList labels =
        QStringLiteral(",普通   ,优秀   ,精良   ,史诗   ,,传说1星,传说2星,传说3星,传说4星,传说5星").split(u',');
    return rank >= 0 && rank < labels.size() ? labels[rank] : QString();
}

double ReturnTimeOf(const ReturnClue& clue, double now, double dispatchTime, const QString& dispatchedIds)
{
    // The game's own timer wins over the other clues: 60000 ms left gives now plus one minute plus
    // the two-second margin.
    if (clue.hasFightState)
        return now + clue.leftMs / MsPerDay + ReturnMarginDays;
    if (clue.status == IdleStatus)
        return 0;
    // After a dispatch, a busy general that was not in it gets 0, not the five-minute guess.
    if (dispatchTime != 0)
        return IdListContains(dispatchedIds, clue.id) ? dispatchTime : 0;
    return now + UnknownReturnDays;
}

bool NeedsCure(const QString& treatedStates, const QString& state)
{
    return !state.isEmpty() && treatedStates.contains(state);
}

QStringList SplitIdList(const QString& list)
{
    QStringList ids;
    for (const QString& part : list.split(QStringLiteral("%2C")))
        for (const QString& id : part.split(u','))
            if (!id.isEmpty())
                ids << id;
    return ids;
}

bool IdListContains(const QString& list, const QString& id) { return !id.isEmpty() && SplitIdList(list).contains(id); }

QString IdListQuery(const QString& list)
{
    // Split before encoding, because encoding the whole text would also change the percent signs
    // of the separators. Empty entries are kept here, unlike in SplitIdList.
    QStringList ids = list.split(QStringLiteral("%2C"));
    for (QString& id : ids)
        id = EncodeQueryValue(id);
    return ids.join(QStringLiteral("%2C"));
}
