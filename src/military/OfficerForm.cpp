/*
 * Keeps the state of the attack settings dialog and turns it into a queue entry's definition text
 * and back. OpenOfficerForm prepares the form and restores an edited entry; ReadSelectedWj and
 * ChooseMode then refill ids, targets and defaults as the user picks, and BuildQueueText checks
 * the result and joins it. Requests made for a choice go through form.reading, while the functions
 * ending in "Now" do the work without that guard. Target rows are indexes into the role's targets,
 * so form and role record must belong together.
 */
#include "military/OfficerForm.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "ground/Wait.h"
#include "military/QueueRules.h"
#include "military/Roster.h"
#include "military/RosterRules.h"
#include "military/TargetRules.h"
#include "military/Targets.h"
#include "program/Program.h"
#include "session/SessionKeeper.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace {
// Two hours, as a part of a day.
constexpr double DefaultMarch = 2.0 / 24;   // modes that march when no target tells how far
const QString ListSeparator = QStringLiteral("%2C");
const QString PlayerTroops = QStringLiteral("XNX1X1X1X1");
const QString TributeTroops = QStringLiteral("Q1Q0Q0Q0Q0");
constexpr int PlunderEvent = 6;

bool ModeWithoutMarch(int mode) { return mode == Escort || mode == PassChallenge || mode == Tower || mode == Tomb; }

// These two do the work without entering form.reading, so code already inside its run can call
// them one after the other.
void ChooseModeNow(Program& p, OfficerForm& form, int mode);
void ReadSelectedWjNow(Program& p, OfficerForm& form);

// "HH:MM:SS" (or "HH:MM") as a part of a day.
std::optional<double> TimeOfDay(const QString& text)
{
    // The form with seconds is tried first, then the one without: "06:00:00" and "06:00" both give
    // 0.25. Text that fits neither gives no value.
    QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(text.trimmed(), QStringLiteral("H:m"));
    if (!time.isValid())
        return std::nullopt;
    return time.msecsSinceStartOfDay() / MsPerDay;
}

// A part of a day (any day: only the time counts) as "HH:MM:SS", to the nearest second.
QString TimeText(double days)
{
    // Subtracting the floor also brings a negative time into the day: -0.25 becomes 0.75, or
    // "18:00:00". The final remainder handles rounding up to midnight: 0.999999 rounds to 86400
    // seconds, which becomes "00:00:00" and not an invalid count.
    const auto seconds = static_cast<int>(std::llround((days - std::floor(days)) * 86400)) % 86400;
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

const TargetRecord& ListedTarget(const RoleRecord& r, const OfficerForm& form, size_t row)
{
    // `row` is a position in the dialog's list; listedTargets translates it to a position in the
    // role's targets.
    return r.targets[static_cast<size_t>(form.listedTargets[row])];
}

// Ids and names of the chosen targets, "%2C"-separated.
std::pair<QString, QString> ChosenTargets(const RoleRecord& r, const OfficerForm& form)
{
    QStringList ids;
    QStringList names;
    for (size_t row = 0; row < form.listedTargets.size(); ++row)
        if (form.targetSelected[row]) {
            // The id is taken unchanged, since the game must recognise it, whereas the name may
            // have its commas replaced. BuildQueueText refuses ids with a comma instead.
            ids << ListedTarget(r, form, row).id;
            names << ListName(ListedTarget(r, form, row).name);
        }
    return {ids.join(ListSeparator), names.join(ListSeparator)};
}

void AddTargetRow(const RoleRecord& r, OfficerForm& form, int index)
{
    const TargetRecord& t = r.targets[static_cast<size_t>(index)];
    form.listedTargets.push_back(index);
    form.targetSelected.push_back(false);
    // Each added row overwrites the event and type, so the form ends with those of the last listed
    // target, whichever row is ticked later.
    form.eventNumber = t.battleDigit;
    form.targetType = t.targetType;
}

void ListTargets(const Program& p, OfficerForm& form)
{
    const RoleRecord& r = p.Roles[form.role];
    // Apart from SmallTribute, targets are listed only once generals are chosen; until then the
    // list stays empty.
    if (form.mode != SmallTribute && form.generalIds.isEmpty())
        return;
    const auto listed = ListedTargets(r);
    // The position in `listed` is stored as a position in r.targets, so ListedTargets has to keep
    // the order and start of that vector.
    for (size_t i = 0; i < listed.size(); ++i)
        if (ModeFightsTarget(form.mode, listed[i]))
            AddTargetRow(r, form, static_cast<int>(i));
    // Must follow the loop, which sets the event from the targets. With an empty list the event is
    // left as it was.
    if ((form.mode == PlunderPlayer || form.mode == SmallTribute) && !form.listedTargets.empty())
        form.eventNumber = PlunderEvent;
}

void StartAt(OfficerForm& form, const char* time)
{
    // Both options are set together, so the next ChooseStartOption does not take this departure
    // time for an arrival and subtract a march from it.
    form.startOption = form.previousStartOption = StartAtOption;
    form.startTime = QString::fromLatin1(time);
}

// Puts the options that depend on the mode back to their defaults before ChooseModeNow adjusts
// them for the new mode. The chosen generals, the runs per day, the tower floor and the reserve
// numbers are kept.
void ResetOptions(OfficerForm& form)
{
    form.listedTargets.clear();
    form.targetSelected.clear();
    form.targetsShown = form.targetFrameShown = form.generalsShown = true;
    form.startTime.clear();
    form.startOption = form.previousStartOption = StartNowOption;
    form.floorShown = form.mode == Tower || form.mode == Tomb;
    form.reserveShown = false;
    form.strengthLimit = QStringLiteral("100");
    // Relies on the mode numbers being consecutive: a mode numbered between these two also gets
    // the strength box.
    form.strengthShown = form.mode >= PrestigeBandits && form.mode <= BanditStronghold;
    form.troopText = DefaultTroopText;
    form.intervalShown = false;
    form.batchSaveShown = form.mode == SmallTribute;
}

// The typed boxes go into a comma-separated definition: a comma would shift every later field.
bool TypedBoxesHoldComma(const OfficerForm& form)
{
    // General and target names are not in this list because ListName has already replaced their
    // commas.
    QStringList boxes{form.strengthLimit, form.startTime, form.runsPerDay, form.towerFloor, form.troopText, form.interval};
    for (const QString& box : form.reserve)
        boxes << box;
    return std::any_of(boxes.begin(), boxes.end(), [](const QString& box) { return box.contains(u','); });
}
}  // namespace

// The full-width comma looks alike to the reader but does not split the definition: "a,b" becomes
// "a，b".
QString ListName(const QString& gameName) { return QString(gameName).replace(u',', QStringLiteral("，")); }

int RosterSize(const RoleRecord& r) { return std::min<int>(r.generalCount, static_cast<int>(r.generals.size())); }

QString OfficerCaption(const RoleRecord& r) { return QStringLiteral("攻击设置 【") + r.GamePlayerName + QStringLiteral("】"); }

QString GeneralRow(const GeneralRecord& g, bool withState)
{
    return PadText(g.name, 8) + u'(' + QualityLabel(g.qualityRank) + QStringLiteral("，") + PadText(QString::number(g.level), 3, true)
           + QStringLiteral("级，忠诚：") + PadText(QString::number(g.loyalty), 3, true) + QStringLiteral("，战力：")
           + PadText(QString::number(g.fightValue), 8, true) + QStringLiteral("，") + g.status
           + (withState ? QStringLiteral("，") + g.state : QString()) + QStringLiteral("，") + g.arm + QStringLiteral("，配兵：")
           + QString::number(g.assignedSoldiers) + u'/' + QString::number(g.troopCapacity) + u')';
}

QString TargetRow(const TargetRecord& t)
{
    return t.name + QStringLiteral("(战力：") + QString::number(t.fight) + QStringLiteral("，耗费粮食：") + QString::number(t.food)
           + QStringLiteral("，出征时间：") + TimeText(t.marchTime) + u')';
}

OfficerForm OpenOfficerForm(Program& p, quint8 role, const QString& edited)
{
    OfficerForm form;
    form.role = role;
    try {
        EnsureLogin(p, role);
    } catch (const GameError&) {
    }
    // A separate try, so the roster is still asked for when the login check failed with a
    // GameError. Either way the form opens with what the role record holds.
    try {
        if (p.role(role).generalCapacity == 0)
            GetWjList(p, role);
    } catch (const GameError&) {
    } catch (const ScriptError&) {
    }
    const RoleRecord& r = p.Roles[role];
    // Sized only after the roster read, so there is one flag for each general known now.
    form.generalSelected.assign(static_cast<size_t>(RosterSize(r)), false);
    form.troopText = DefaultTroopText;
    form.runsPerDay = QStringLiteral("1");

    form.modeShown.fill(true);
    // Modes count from 1 and this array from 0, hence the -1 at each access.
    form.modeShown[Undecided - 1] = false;
    form.modeShown[SmallTribute - 1] = role != 1;
    // Under beginner protection the modes listed here are hidden.
    if (r.BuildEffects.contains(QStringLiteral("新手保护")))
        for (int mode : {BanditStronghold, SurpriseAttack, SupportAlly, DestroyEnemy, PlunderPlayer, MainTribute, SmallTribute})
            form.modeShown[static_cast<size_t>(mode - 1)] = false;

    if (edited.isEmpty())
        return form;
    const QStringList d = edited.split(u',');
    // A definition with fewer fields gives empty text for the missing ones, and the restore steps
    // below then keep the defaults.
    const auto field = [&d](int k) { return k < d.size() ? d[k] : QString(); };
    // The entry's generals are the whole entries of its id field.
    for (size_t g = 0; g < form.generalSelected.size(); ++g)
        form.generalSelected[g] = IdListContains(field(QueueField::OfficerIds), r.generals[g].id);
    try {
        // The entry as it was stored, however many generals it names.
        form.reading.run([&] {
            // The mode is still 0 here, so this only fills the id and name lists. It has to come
            // before ChooseModeNow, which asks for targets on behalf of those generals.
            ReadSelectedWjNow(p, form);
            const int mode = DefinitionMode(edited);
            if (mode >= 1 && mode <= QueueModeCount && mode != Undecided)
                ChooseModeNow(p, form, mode);
        });
    } catch (const GameError&) {
    } catch (const ScriptError&) {
    }
    // Saved values are restored only after the mode was chosen: choosing it rebuilds the target
    // rows and resets the options, which would wipe anything restored earlier.
    if (!field(QueueField::TargetNames).isEmpty())
        for (size_t row = 0; row < form.listedTargets.size(); ++row)
            form.targetSelected[row] = IdListContains(field(QueueField::TargetIds), ListedTarget(r, form, row).id);
    const auto restore = [&](int k, QString& box) {
        if (!field(k).isEmpty())
            box = field(k);
    };
    restore(QueueField::StrengthLimit, form.strengthLimit);
    // Whatever is not "True" reads as a start at a set time. An arrival option never comes back,
    // because BuildQueueText stores it as a departure.
    if (!field(QueueField::StartNow).isEmpty())
        form.startOption = form.previousStartOption =
            field(QueueField::StartNow) == QLatin1String("True") ? StartNowOption : StartAtOption;
    restore(QueueField::StartTime, form.startTime);
    restore(QueueField::RunsPerDay, form.runsPerDay);
    restore(QueueField::TowerFloor, form.towerFloor);
    for (int k = 0; k < 5; ++k)
        restore(QueueField::FirstReserve + k, form.reserve[static_cast<size_t>(k)]);
    restore(QueueField::TroopText, form.troopText);
    return form;
}

namespace {
int SelectedCount(const OfficerForm& form) { return static_cast<int>(std::count(form.generalSelected.begin(), form.generalSelected.end(), true)); }

void ReadSelectedWjNow(Program& p, OfficerForm& form)
{
    const RoleRecord& r = p.Roles[form.role];
    QStringList ids;
    QStringList names;
    // The roster may have been read again since the form was opened, so both sizes limit the loop.
    for (size_t g = 0; g < form.generalSelected.size() && g < r.generals.size(); ++g)
        if (form.generalSelected[g]) {
            ids << r.generals[g].id;
            names << ListName(r.generals[g].name);
        }
    form.generalIds = ids.join(ListSeparator);
    form.generalNames = names.join(ListSeparator);
    // Another selection means another target list, so the current mode is chosen again, which also
    // resets its options. Mode 0 means that none was chosen yet.
    if (form.mode != 0)
        ChooseModeNow(p, form, form.mode);
}
}  // namespace

bool ChooseMode(Program& p, OfficerForm& form, int mode)
{
    return form.reading.run([&] { ChooseModeNow(p, form, mode); });
}

bool ReadSelectedWj(Program& p, OfficerForm& form)
{
    // A refused selection leaves generalIds untouched, so the ticks can be rebuilt from it; the
    // caller gets false and should show them again.
    if (form.reading.busy() || SelectedCount(form) > MaxEntryGenerals) {
        // The selection the form stands for stays: the generals of its id field.
        const RoleRecord& r = p.Roles[form.role];
        for (size_t g = 0; g < form.generalSelected.size() && g < r.generals.size(); ++g)
            form.generalSelected[g] = IdListContains(form.generalIds, r.generals[g].id);
        return false;
    }
    return form.reading.run([&] { ReadSelectedWjNow(p, form); });
}

namespace {
void ChooseModeNow(Program& p, OfficerForm& form, int mode)
{
    form.mode = mode;
    // Depends on the order of the mode numbers: from SupportAlly upward the target list is
    // requested from the game, below it no request is made.
    if (mode >= SupportAlly) {
        const quint8 kind = GetTargetKind(mode);
        if (mode == SmallTribute) {
            form.generalIds.clear();
            const RoleRecord& r = p.Roles[form.role];
            // This mode has no chosen generals, so the roster's first one stands in for the target
            // request; an empty roster sends an empty id.
            GetTargetList(p, form.role, RosterSize(r) > 0 ? r.generals[0].id : QString(), kind, form.role);
        } else {
            GetTargetList(p, form.role, form.generalIds, kind, form.role);
        }
    }
    // Comes after the target read and before the switch, whose cases overwrite some of these
    // defaults and fill the cleared target list.
    ResetOptions(form);
    const RoleRecord& r = p.Roles[form.role];
    switch (mode) {
    case PrestigeBandits:
    case Bandits:
        form.targetsShown = false;
        // No target is listed in this mode, so the event and type come from here and not from a
        // target row.
        form.eventNumber = 2;
        form.targetType = BanditTarget;
        break;
    case BanditStronghold:
        form.targetsShown = false;
        form.eventNumber = 7;
        form.targetType = 5;
        break;
    case SurpriseAttack:
        form.targetsShown = form.generalsShown = false;
        // The entry is saved without generals; BuildQueueText exempts this mode from its check for
        // them.
        form.generalIds.clear();
        form.eventNumber = 8;
        form.targetType = SurpriseTarget;
        // Proposes the runs still left: 3 allowed and 1 done gives "2".
        form.runsPerDay = QString::number(int(r.surpriseAllowed) - int(r.surpriseDone));
        break;
    case Escort:
        form.targetFrameShown = false;
        StartAt(form, "11:00");
        form.reserveShown = true;
        break;
    case PassChallenge:
        form.targetFrameShown = false;
        StartAt(form, "19:00");
        break;
    case Tower:
    case Tomb:
        form.targetFrameShown = false;
        StartAt(form, mode == Tower ? "19:00" : "20:00");
        form.reserveShown = true;
        break;
    case PlunderPlayer:
        ListTargets(p, form);
        // Replaces the default troop text, so it has to stay after ResetOptions.
        form.troopText = PlayerTroops;
        break;
    case MainTribute:
        ListTargets(p, form);
        form.intervalShown = true;
        form.interval = QStringLiteral("5");
        break;
    case SmallTribute:
        ListTargets(p, form);
        form.generalsShown = false;
        // Any generals ticked before are dropped from the entry; a chosen target is enough to save
        // this mode.
        form.generalIds.clear();
        form.troopText = TributeTroops;
        break;
    default:
        ListTargets(p, form);
        break;
    }
}

}  // namespace

double GetMarchTime(const Program& p, const OfficerForm& form)
{
    const RoleRecord& r = p.Roles[form.role];
    double longest = 0;
    // The slowest chosen target counts: marches of 0.05 and 0.08 day give 0.08.
    for (size_t row = 0; row < form.listedTargets.size(); ++row)
        if (form.targetSelected[row])
            longest = std::max(longest, ListedTarget(r, form, row).marchTime);
    // Also reached when the ticked targets have a march time of 0. The modes without a march
    // return 0 instead of the two hours.
    if (longest == 0 && !ModeWithoutMarch(form.mode))
        return DefaultMarch;
    return longest;
}

void ChooseStartOption(const Program& p, OfficerForm& form, int option)
{
    // An empty or unreadable box starts from the current time; TimeText later drops the date part.
    double base = TimeOfDay(form.startTime).value_or(p.clock->now());
    if (option == StartNowOption)
        form.startTime.clear();
    if (option == StartAtOption) {
        // The box held an arrival, so the march is taken off to get the departure: "13:00:00" with
        // a two-hour march becomes "11:00:00".
        if (form.previousStartOption == ArriveAtOption)
            base -= GetMarchTime(p, form);
        form.startTime = TimeText(base);
    }
    if (option == ArriveAtOption) {
        // Turns a departure into an arrival; past midnight only the time remains, so "23:30:00"
        // plus two hours shows "01:30:00".
        base += GetMarchTime(p, form);
        form.startTime = TimeText(base);
        if (form.runsPerDay.isEmpty())
            form.runsPerDay = QStringLiteral("1");
    }
    // Recorded last, because the conversion above still needs to know what the box meant before.
    form.startOption = form.previousStartOption = option;
}

// Each refusal returns no value and, when `why` is given, puts the message for the user there. On
// success `why` is not touched.
std::optional<QString> BuildQueueText(const Program& p, OfficerForm& form, QString* why)
{
    const auto refuse = [why](const QString& message) -> std::optional<QString> {
        if (why)
            *why = message;
        return std::nullopt;
    };
    const auto [targetIds, targetNames] = ChosenTargets(p.Roles[form.role], form);
    const bool tributeWithTarget = form.mode == SmallTribute && !targetIds.isEmpty();
    // Modes numbered up to Tomb, other than Undecided, need generals only; the rest also need a
    // ticked target and an event number other than 0.
    const bool needsTarget = form.mode == Undecided || form.mode > Tomb;
    const bool generalsOrTargetMissing =
        form.generalIds.isEmpty() || (needsTarget && !(!targetIds.isEmpty() && form.eventNumber != 0));
    // SmallTribute with a target but no generals counts as missing above, yet passes here through
    // tributeWithTarget. Without a target it needs both like the others.
    if (form.mode == 0 || (form.mode != SurpriseAttack && !tributeWithTarget && generalsOrTargetMissing))
        return refuse(RefusedSaveMessage);
    if (TypedBoxesHoldComma(form))
        return refuse(QStringLiteral("设置中不能含有逗号（,）"));
    if (SplitIdList(form.generalIds).size() > MaxEntryGenerals)
        return refuse(TooManyGeneralsMessage);
    // Ids go into the comma list as they are: one holding a comma would shift every later field.
    if ((form.generalIds + targetIds).contains(u','))
        return refuse(QStringLiteral("武将或目标的编号中含有逗号，无法保存"));
    if (form.startOption == ArriveAtOption) {
        const std::optional<double> arrival = TimeOfDay(form.startTime);
        if (!arrival)
            return refuse(QStringLiteral("请按“时:分:秒”填写到达时间"));
        // The entry keeps departures only: arrival "01:00:00" with a two-hour march is written as
        // "23:00:00", and the start flag below becomes "False". The form's own box is overwritten
        // too.
        form.startTime = TimeText(*arrival - GetMarchTime(p, form));
    }
    QStringList d;
    // Position is meaning here: the order has to match QueueField, counted from 0. The mode is
    // field 3, the runs per day field 10, and the fixed "0" fills field 12 so that the reserve
    // numbers begin at 13.
    d << form.generalNames << targetNames << form.generalIds << QString::number(form.mode) << QString::number(form.targetType)
      << QString::number(form.eventNumber) << targetIds << form.strengthLimit
      << (form.startOption == StartNowOption ? QStringLiteral("True") : QStringLiteral("False")) << form.startTime
      << form.runsPerDay << form.towerFloor << QStringLiteral("0");
    for (const QString& soldiers : form.reserve)
        d << soldiers;
    // The interval stays last, since WantsGearFirst looks for its "A" at the very end of the text.
    d << form.troopText << form.interval;
    return d.join(u',');
}
