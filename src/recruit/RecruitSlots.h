#pragma once
// One time slot of a role's timed recruitment list ("卡点刷将"), its settings text and the
// texts the two slot dialogs show; the quality choices those dialogs (and the batch tools) offer.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct Program;

// The quality lists, top to bottom: 传说4星 .. 传说1星, 史诗, 精良, 优秀, 普通.
QStringList QualityChoiceNames();
// The quality number of a list position (0 for no choice), and the position of a number.
int QualityOfChoice(int position);
int ChoiceOfQuality(int quality);

struct RecruitSlot {
    QString time;          // the time of day it starts, "HH:mm:ss"
    int minutes = 5;       // how long it lasts
    int refreshes = 0;     // most refreshes a run spends
    int quality = 0;       // wanted quality number
    bool buy = false;      // buy scrolls when they run out
    bool padding = false;  // small accounts refresh first
    int padStart = 0;      // a small account drawing this quality or better lets the role recruit
    int padStop = 0;       // ... this one ends the run
};

// The time of day a typed text names ("12:30", "0:00:01"), as "HH:mm:ss"; empty when it names
// none or midnight (a slot needs a time).
QString SlotTime(const QString& typed);
// "time;minutes,refreshes,quality,buy[,start,stop]"; nothing for a text that is not one.
std::optional<RecruitSlot> ParseRecruitSlot(const QString& text);
QString RecruitSlotText(const RecruitSlot& slot);
// The slot's line in the list, e.g. "刷将（不垫）：时间：12:30:00  持续：5分钟 ...".
QString RecruitSlotLine(const QString& slotText);
// The question before a slot is taken.
QString RecruitSlotQuestion(const RecruitSlot& slot);
inline const QString SlotIncomplete =
    QStringLiteral("请填写卡点时间（例如：00:00:01 ，或 12:30），或刷将次数后，再保存");

// A role's slot list as its dialog edits it.
struct RecruitSlotList {
    std::vector<QString> slots;
    QString smallMarks;        // one character per role position, "1" for a padding account
    int freeQuality = 6;       // recruited at every free refresh
};
RecruitSlotList LoadRecruitSlotList(const Program& p, quint8 role);
// The names of the marked roles joined by ",".
QString SmallAccountNames(const Program& p, const QString& marks);
// Why the marked roles cannot pad for the role, empty when they can: the role itself is
// marked (it would spend its own scrolls), or a marked role plays on another server.
QString SmallAccountsRefusal(const Program& p, quint8 role, const QString& marks);
inline const QString SmallAccountsElsewhere =
    QStringLiteral("所选择的帐号，与当前帐号不全部在同一个区，无法执行垫招操作");
inline const QString SmallAccountIsTheRole = QStringLiteral("不能选择当前帐号作为垫招小号，请重新选择");
// Whether a slot pads with small accounts while none is marked.
bool PaddingWithoutSmallAccounts(const RecruitSlotList& list);
inline const QString PaddingUnmarkedQuestion =
    QStringLiteral("当前刷将列表中有需要垫招的设置，但垫招小号未选择，将无法执行垫招操作！\r\n\r\n是否继续？");
// Stores the list in the role and its section, then picks the role's next recruitment (which
// may log the role in to read the server's day: throws GameError when that fails; the list is
// stored by then). While play runs nobody is logged in: the role's next turn picks instead.
void SaveRecruitSlotList(Program& p, quint8 role, const RecruitSlotList& list);
