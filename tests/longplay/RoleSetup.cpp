/*
 * Plays the user's part in the settings dialogs: it adds a scenario's roles to the program and
 * stores their settings through the forms. SetUpRoles first adds all accounts in scenario order,
 * so that role n of the scenario is role n of the program, and then goes through the settings role
 * by role. Most savers read the stored form, lay the scenario's values over it, have it checked
 * and save it. A refusal on the way ends the setup with an exception from Refused.
 */
#include "RoleSetup.h"

#include "WorldSetup.h"

#include "economy/ItemUseForm.h"
#include "military/OfficerForm.h"
#include "military/QueueForm.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "recruit/RecruitSlots.h"
#include "roles/BuildingForm.h"
#include "roles/GiftForm.h"
#include "roles/OtherForm.h"
#include "session/AccountForm.h"
#include "sim/Pages.h"
#include "sim/Server.h"

#include <QJsonArray>

#include <stdexcept>

namespace longplay {

namespace {

// Never returns, so callers can go on with a value right after testing it, as SaveQueue does when
// it dereferences the definition.
[[noreturn]] void Refused(int role, const char* dialog, const QString& why)
{
    throw std::runtime_error(QStringLiteral("role %1, %2: %3").arg(role).arg(QString::fromUtf8(dialog), why).toStdString());
}

// The boxes a scenario ticks: "all", or a list of indices.
template <size_t N>
void Tick(std::array<bool, N>& boxes, const QJsonValue& chosen)
{
    // A missing key leaves the boxes as the form had them, whereas an empty list unticks them all.
    if (chosen.isUndefined())
        return;
    // A list reads as an empty string here, so the boxes are cleared before its indices are set;
    // "all" reads as an empty list below, so the loop adds nothing. With 8 boxes, [0, 2, 9] ticks
    // 0 and 2 and passes over 9.
    boxes.fill(chosen.toString() == u"all");
    for (const QJsonValue& v : chosen.toArray())
        if (v.toInt() >= 0 && v.toInt() < int(N))
            boxes[size_t(v.toInt())] = true;
}

// Lets a scenario write a field as text or as a number, so 12 and "12" are the same. Numbers get
// at most six significant digits, so longer ones belong in quotes. Any other type, or a missing
// key, keeps the given text.
QString Text(const QJsonObject& o, const char* key, const QString& otherwise)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : otherwise;
}

void AddThroughAccountDialog(Program& p, sim::Server& server, const ScenarioRole& r, int n)
{
    AccountForm form(p);
    form.setChannel(r.channel);
    QString message;
    if (form.urlEntry()) {
        // The game link a user copies from the browser once logged in.
        const QString link = server.withWorld([&](sim::World& w) {
            sim::Account* account = w.accountByGameUser(GameUserOf(r));
            const sim::GameServer* s = w.server(ServerIdOf(w, r.server));
            return account && s ? sim::GameLink(w, server.hosts(), *s, *account) : QString();
        });
        form.setUser(link);
        form.setServerText(r.server);
    } else {
        form.setUser(r.user);
        form.setPassword(r.password);
        // The first confirm is there to get the server list, so its result is judged by whether
        // the wanted server is listed. The second confirm, below, adds the role.
        form.confirm(true, message);
        if (!form.servers().contains(r.server))
            Refused(n, "增加帐号", QStringLiteral("%1 not among the servers listed (%2)").arg(r.server, message));
        form.setServer(r.server);
    }
    // The count must have reached exactly n, since the later steps address this role by that
    // number.
    if (!form.confirm(true, message) || p.RoleCount != n)
        Refused(n, "增加帐号", message);
}

// The task copy of the task list, with this role alone ticked.
void TickTasks(Program& p, int n, const QString& tasks)
{
    // RoleTicked is borrowed to aim the copy at one role and put back afterwards; otherwise the
    // ticks SetUpRoles gave the other roles would be lost.
    const std::vector<bool> ticked = p.RoleTicked;
    std::fill(p.RoleTicked.begin(), p.RoleTicked.end(), false);
    p.RoleTicked[size_t(n)] = true;
    CopyTaskList(p, tasks);
    p.RoleTicked = ticked;
}

void SaveBuildings(Program& p, const ScenarioRole& r, int n)
{
    if (r.building.isEmpty())
        return;
    // Starting from the stored form means that keys the scenario leaves out keep their values:
    // {"first":2} changes researchFirst alone.
    BuildingForm form = ReadBuildingForm(p.role(n));
    Tick(form.buildKinds, r.building.value(QStringLiteral("kinds")));
    Tick(form.research, r.building.value(QStringLiteral("research")));
    form.buildChoice = r.building.value(QStringLiteral("choice")).toInt(form.buildChoice);
    form.researchFirst = r.building.value(QStringLiteral("first")).toInt(form.researchFirst);
    form.maxHouses = Text(r.building, "houses", form.maxHouses);
    // An empty text from the check means the form is accepted.
    if (const QString why = CheckBuildingForm(form); !why.isEmpty())
        Refused(n, "建设/书院", why);
    SaveBuildingForm(p, form, {quint8(n)});
}

void SaveOther(Program& p, const ScenarioRole& r, int n)
{
    if (r.other.isEmpty())
        return;
    OtherForm form = ReadOtherForm(p, quint8(n));
    form.farmDuration = r.other.value(QStringLiteral("farm")).toInt(form.farmDuration);
    form.farmShares = Text(r.other, "shares", form.farmShares);
    const QJsonArray stars = r.other.value(QStringLiteral("stars")).toArray();
    // A short list changes only the leading entries, so [5, 4] leaves the third star as it was;
    // entries past the third are ignored.
    for (int k = 0; k < 3 && k < stars.size(); ++k)
        form.questStars[size_t(k)] = stars[k].toInt();
    const QJsonArray treat = r.other.value(QStringLiteral("treat")).toArray();
    for (int k = 0; k < 4 && k < treat.size(); ++k)
        form.treat[size_t(k)] = treat[k].toBool();
    form.blackMarket = Text(r.other, "blackMarket", form.blackMarket);
    form.arenaReach = Text(r.other, "arenaReach", form.arenaReach);
    form.arenaTroops = Text(r.other, "arenaTroops", form.arenaTroops);
    if (const QString why = CheckOtherForm(p, form); !why.isEmpty())
        Refused(n, "其它设置", why);
    SaveOtherForm(p, form, {quint8(n)});
}

void SaveItems(Program& p, const ScenarioRole& r, int n)
{
    if (r.items.isEmpty())
        return;
    ItemUseForm form = ReadItemUseForm(p.role(n));
    // An empty string in the scenario does replace the stored list; only a missing key keeps it.
    form.useList = Text(r.items, "use", form.useList);
    form.discardList = Text(r.items, "discard", form.discardList);
    form.offerings = Text(r.items, "offerings", form.offerings);
    form.loyaltyBelow = Text(r.items, "loyaltyBelow", form.loyaltyBelow);
    form.recruitItems = Text(r.items, "recruitItems", form.recruitItems);
    if (const QString why = CheckItemUseForm(form); !why.isEmpty())
        Refused(n, "自动使用", why);
    SaveItemUseForm(p, form, {quint8(n)});
}

// One entry per mode, for the first two generals, every target the mode lists chosen.
void SaveQueue(Program& p, const ScenarioRole& r, int n)
{
    if (r.queue.empty())
        return;
    QStringList definitions;
    for (const int mode : r.queue) {
        // Each mode starts from a newly opened form, so the choices made for one entry do not
        // carry over to the next.
        OfficerForm form = OpenOfficerForm(p, quint8(n), QString());
        for (size_t g = 0; g < form.generalSelected.size() && g < 2; ++g)
            form.generalSelected[g] = true;
        ReadSelectedWj(p, form);
        ChooseMode(p, form, mode);
        // Must follow ChooseMode, because the selection needs one flag for each target listed for
        // that mode.
        form.targetSelected.assign(form.listedTargets.size(), true);
        QString why;
        const std::optional<QString> definition = BuildQueueText(p, form, &why);
        if (!definition)
            Refused(n, "攻击设置", QStringLiteral("mode %1: %2").arg(mode).arg(why));
        definitions << *definition;
    }
    // Saved once, after every mode has built its text, so a refused mode leaves the role's queue
    // untouched.
    SaveQueueList(p, quint8(n), definitions);
}

void SaveRecruitment(Program& p, const ScenarioRole& r, int n)
{
    if (r.recruitSlots.isEmpty())
        return;
    RecruitSlotList list = LoadRecruitSlotList(p, quint8(n));
    list.slots.clear();
    for (const QString& text : r.recruitSlots) {
        // Parsed only to see whether it is a slot; the text itself is what gets stored.
        if (!ParseRecruitSlot(text))
            Refused(n, "卡点刷将", QStringLiteral("not a slot: ") + text);
        list.slots.push_back(text);
    }
    // One mark per role of the program, at the role number less one: with 4 roles, small accounts
    // 2 and 4 give "0101". The numbers must lie between 1 and RoleCount, which is why all roles
    // are added before any settings are saved.
    list.smallMarks = QString(p.RoleCount, u'0');
    for (const int small : r.smallAccounts)
        list.smallMarks[small - 1] = u'1';
    if (r.freeQuality)
        list.freeQuality = r.freeQuality;
    // The refusal counts only when the scenario names small accounts; without them it is ignored.
    if (const QString why = SmallAccountsRefusal(p, quint8(n), list.smallMarks); !r.smallAccounts.empty() && !why.isEmpty())
        Refused(n, "卡点刷将", why);
    SaveRecruitSlotList(p, quint8(n), list);
}

void SaveGifts(Program& p, const ScenarioRole& r, int n)
{
    if (r.giftFriends <= 0)
        return;
    const GiftChoices choices = ReadGiftChoices(p, quint8(n));
    GiftPlan plan;
    // Takes the first friends in the dialog's order, or all of them when there are fewer than
    // asked for.
    plan.friendIds = choices.friendIds.mid(0, r.giftFriends);
    // A gift name that is not on offer leaves the plan's default gift id.
    const qsizetype gift = choices.giftNames.indexOf(r.gift);
    if (gift >= 0)
        plan.giftId = choices.giftIds[gift];
    if (!SaveGiftPlan(p, quint8(n), plan))
        Refused(n, "赠送设置", GiftPlanRefused + QStringLiteral(" (%1 friends)").arg(choices.friendIds.size()));
}

}  // namespace

void SetUpRoles(Program& p, sim::Server& server, const Scenario& scenario)
{
    const int count = int(scenario.roles.size());
    for (int n = 1; n <= count; ++n)
        AddThroughAccountDialog(p, server, scenario.roles[size_t(n - 1)], n);
    for (int n = 1; n <= count; ++n)
        p.RoleTicked[size_t(n)] = true;
    for (int n = 1; n <= count; ++n) {
        const ScenarioRole& r = scenario.roles[size_t(n - 1)];
        // The role being set up is also made the selected one before its forms are opened.
        p.SelectedRole = qint16(n);
        TickTasks(p, n, r.tasks);
        SaveBuildings(p, r, n);
        SaveOther(p, r, n);
        SaveItems(p, r, n);
        SaveQueue(p, r, n);
        SaveRecruitment(p, r, n);
        SaveGifts(p, r, n);
    }
}

}  // namespace longplay
