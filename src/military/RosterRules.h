#pragma once
#include <QString>
#include <QStringList>

// Decisions about generals that need no request: quality ranks, their labels, when a busy
// general is back, and whether an id is one of a list's entries.

inline const QString IdleStatus = QStringLiteral("空闲");      // the only status a general is sent out in
inline const QString SupportStatus = QStringLiteral("支援");   // stationed with an ally

// 1 普通 .. 4 史诗, 5 传说 without star, 6..10 传说 with 1..5 stars; the last character of
// offStar, when a digit, is added to the quality's rank. A quality outside the five words
// gives rank 0 (plus the star digit).
quint8 QualityRank(const QString& quality, const QString& offStar);
// "普通   " .. "传说5星" as the dialogs show a rank; empty for 0, 5 and ranks above 10.
QString QualityLabel(int rank);

// When a general is expected back, from the roster answer. `leftMs` is fightState.leftTime when
// the answer has a fightState (else unset); `dispatchTime` and `dispatchedIds` come from a caller
// that has just sent generals out (0 and empty otherwise). 0 = no pending return.
struct ReturnClue {
    bool hasFightState = false;
    double leftMs = 0;
    QString status;
    QString id;
};
double ReturnTimeOf(const ReturnClue& clue, double now, double dispatchTime, const QString& dispatchedIds);

// A general is due for the hospital when its health state occurs in the role's list of states
// to treat (YiGuanYL): the dialog writes the names one after the other ("中毒濒死"), older
// files separate them with commas. An empty state is a healthy general.
bool NeedsCure(const QString& treatedStates, const QString& state);

// Id lists of settings and queue texts separate their entries with "%2C" or ",". An id is in
// a list only as a whole entry; an empty id is in no list.
QStringList SplitIdList(const QString& list);
bool IdListContains(const QString& list, const QString& id);
// An id list as a request parameter ("officerIDs"): each id percent-encoded, the "%2C"
// separators kept as the game expects them.
QString IdListQuery(const QString& list);
