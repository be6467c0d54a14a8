#pragma once
// The remaining settings as the "其它设置" dialog shows them: the role's farm plan, quest stars,
// hospital states, arena and black-market list, and three program-wide settings (quiz answer
// time, request time-out, browser).
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct Program;

struct OtherForm {
    int farmDuration = -1;              // 半小时 .. 不建造 (farm mode - 1); -1 只收获 (mode 0)
    QString farmShares;                 // "ore%:food%:wood%", as typed
    std::array<int, 3> questStars{};    // prestige, alliance, lord quests: 0 .. 4 stars
    std::array<bool, 4> treat{};        // 疲劳, 疾病, 中毒, 濒死
    QString arenaReach;                 // places above the own rank, one digit
    QString arenaTroops;                // the arena's troop allocation
    QString blackMarket;                // AutoHeiShiBuy
    QString quizSeconds;                // QuestionTime
    QString timeOutSeconds;             // HttpTimeOutMs / 1000
    QString browserPath;
    bool expandBackpack = true;         // AutoKuoBeibao of the role
    QString webAddress;                 // the web page of play, "127.0.0.1:8480"; empty: none
};

const QStringList& FarmDurationNames();
// What the farm box offers: "只收获" (harvest only, farm mode 0), then FarmDurationNames();
// choice k is farmDuration k - 1.
const QStringList& FarmChoiceNames();
const QStringList& TreatedStateNames();
inline constexpr int MaxQuestStars = 4;

// The form of the role's settings and the program's.
OtherForm ReadOtherForm(const Program& p, quint8 role);

// The message to show when a box holds what cannot be stored; empty when the form can be saved.
QString CheckOtherForm(const Program& p, const OtherForm& form);
// No hospital state ticked: the dialog asks "确定不进行武将医疗吗？" before it saves.
bool TreatsNoState(const OtherForm& form);

// Saves the form to the roles and the program-wide settings (one file write) and applies the
// time-out to the HTTP client at once. The form must have passed CheckOtherForm. Shares that
// are not three whole numbers adding up to 100 leave each role's farm plan as it was (the rest
// is saved); FarmPlanKept tells, and FarmPlanKeptMessage is what the dialog says then.
void SaveOtherForm(Program& p, const OtherForm& form, const std::vector<quint8>& roles);
bool FarmPlanKept(const OtherForm& form);
inline const QString FarmPlanKeptMessage =
    QStringLiteral("农场建造比例须为三个整数，用“:”隔开，合计为100（例如 30%:35%:35%）：农场设置未改动，其它设置已保存。");

// A changed web page address is served at once where the program can (the window): false,
// with the reason in message, when it cannot (then nothing should be saved); what to tell the
// user in message otherwise.
bool ServeChangedWebAddress(Program& p, const OtherForm& form, QString* message);

// The browser path as stored: without one leading and one trailing double quote.
QString BrowserPathText(const QString& typed);
