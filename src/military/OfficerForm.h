#pragma once
// The "攻击设置" dialog's logic: which generals, mode and targets an expedition queue entry
// names, every mode's defaults, the start options, and the twenty-field definition it builds.
// The widgets show this state and hand back the user's clicks and typing.
#include "ground/BusyFlag.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

struct Program;
struct GeneralRecord;
struct RoleRecord;
struct TargetRecord;

// The start options "现在", "指定开始", "指定到达".
enum StartOption : int { StartNowOption = 0, StartAtOption = 1, ArriveAtOption = 2 };

struct OfficerForm {
    quint8 role = 0;
    // Generals: one flag per roster general, and the ids and names of the selected ones.
    std::vector<bool> generalSelected;
    QString generalIds;     // "%2C"-separated (field 2)
    QString generalNames;   // "%2C"-separated (field 0)
    int mode = 0;           // 1..14; 0 until one is chosen
    int targetType = 0;     // field 4
    int eventNumber = 0;    // field 5
    // Targets the mode lists: positions in the role's target list, and which of them are chosen.
    std::vector<int> listedTargets;
    std::vector<bool> targetSelected;
    // The boxes, as typed.
    QString strengthLimit;                 // Text5 (field 7)
    int startOption = StartNowOption;
    int previousStartOption = StartNowOption;
    QString startTime;                     // txtStart (field 9)
    QString runsPerDay;                    // txtTimes (field 10)
    QString towerFloor;                    // txtGF (field 11)
    std::array<QString, 5> reserve;        // txtBing (fields 13..17)
    QString troopText;                     // txtPb (field 18)
    QString interval;                      // txtIntervar (field 19)
    // What the dialog shows.
    bool generalsShown = true;       // lstWj
    bool targetFrameShown = true;    // Frame3
    bool targetsShown = true;        // lstTarget
    bool strengthShown = false;      // Label5, Text5
    bool floorShown = false;         // Label1, txtGF
    bool reserveShown = false;       // Label2, txtBing
    bool intervalShown = false;      // Label6, txtIntervar
    bool batchSaveShown = false;     // Command2 (mode 14)
    std::array<bool, 14> modeShown{};   // the mode buttons, by mode - 1 (mode 6 has none)
    BusyFlag reading;                   // a mode's targets are being read from the game
};

// "选择武将（一次最多选择5个）": an entry sends at most this many generals together.
inline constexpr int MaxEntryGenerals = 5;
inline const QString TooManyGeneralsMessage = QStringLiteral("一次最多选择5个武将");

inline const QString BatchSavedMarker = QStringLiteral("批量小号");
inline const QString RefusedSaveMessage = QStringLiteral("未选择武将，或未选择挂机模式，或未选择攻击目标");

// A name from the game as it goes into a definition's comma list (general and target names):
// a comma in it becomes a full-width one, so the fields after it stay where they are.
QString ListName(const QString& gameName);

// The generals of the last roster read.
int RosterSize(const RoleRecord& r);

// "攻击设置 【name】".
QString OfficerCaption(const RoleRecord& r);
// A general's line: name, quality, level, loyalty, fighting value, status, state (when asked),
// arm and troops. The order dialog leaves the state out.
QString GeneralRow(const GeneralRecord& g, bool withState);
// A target's line: name, fighting value, food cost and march time.
QString TargetRow(const TargetRecord& t);

// Opens the dialog for the role: logs it in and reads its roster when none was read (failures
// leave the lists as far as they got), then shows `edited` when it is an entry being changed.
OfficerForm OpenOfficerForm(Program& p, quint8 role, const QString& edited);

// A click on a mode button: reads the mode's targets (modes 10..14), lists them and resets the
// options to the mode's defaults. A failing read throws, leaving the form as far as it was set.
// False, with nothing changed, while another read of the form is under way.
bool ChooseMode(Program& p, OfficerForm& form, int mode);
// The general selection changed: ids and names follow it, and a chosen mode is chosen again
// (which reloads its targets and resets the options). False, with the selection as it was,
// while a read is under way or when more than MaxEntryGenerals are selected.
bool ReadSelectedWj(Program& p, OfficerForm& form);
// A click on a start option.
void ChooseStartOption(const Program& p, OfficerForm& form, int option);
// The longest march time of the chosen targets; 2 hours when none is known for a mode that
// marches against targets.
double GetMarchTime(const Program& p, const OfficerForm& form);

// The definition the form stands for; nothing, with the message to show in `why`, when a
// general, the mode or a target is missing, or a typed box cannot be stored.
std::optional<QString> BuildQueueText(const Program& p, OfficerForm& form, QString* why);

// Puts a small-account tribute definition into the role's own tribute entry (or an empty
// entry; a new last entry when it has neither), writes its keys and makes its military task due.
void SaveQueueToRole(Program& p, quint8 role, const QString& definition);
// Whether the role's dispatch list holds one target named exactly `targetNames` (logs the
// role in and reads its roster and list).
bool RoleHasTarget(Program& p, quint8 role, const QString& targetNames);
// "直接保存到选中帐号": saves the form's tribute entry into every ticked small account (roles
// 2 ..) that sends tribute to the chosen target and is not that target itself (only those are
// logged in to look). `progress` hears of each account before it is looked at (how many are
// done, of how many) and stops the save by answering false; the accounts saved so far stay
// saved. Returns the roles saved to; nothing when the form cannot be saved (see BuildQueueText).
using BatchProgress = std::function<bool(int done, int total)>;
std::optional<std::vector<quint8>> BatchSaveTribute(Program& p, OfficerForm& form, QString* why,
                                                    const BatchProgress& progress = {});
