/*
 * Converts a role's timed recruitment slots between their stored text, the RecruitSlot fields and
 * the wording the dialogs show, and maps quality numbers to list positions. A list is loaded as a
 * copy, checked for its padding accounts, and reaches the role and its settings section only
 * through SaveRecruitSlotList. Saving then picks the role's next recruitment, or leaves that to
 * its next turn when the server's day is unknown and play is running.
 */
#include "recruit/RecruitSlots.h"

#include "ground/LeadingNumber.h"
#include "military/RosterRules.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "recruit/RecruitSchedule.h"

#include <QTime>

#include <algorithm>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QStringList QualityChoiceNames()
{
    // The order is tied to QualityOfChoice and ChoiceOfQuality, which compute the number from the
    // position alone: a name moved here would stand for another quality.
    return {QStringLiteral("传说4星"), QStringLiteral("传说3星"), QStringLiteral("传说2星"), QStringLiteral("传说1星"),
            QStringLiteral("史诗"),    QStringLiteral("精良"),    QStringLiteral("优秀"),    QStringLiteral("普通")};
}

int QualityOfChoice(int position)
{
    if (position < 0 || position > 7)
        return 0;
    // Positions 0 to 3 give 9 to 6 and positions 4 to 7 give 4 to 1, so no position stands for 5.
    return position <= 3 ? 9 - position : 8 - position;
}

int ChoiceOfQuality(int quality)
{
    const int position = quality >= 6 ? 9 - quality : 8 - quality;
    // Converting back weeds out numbers without a position: 5 computes position 3, which stands
    // for 6, so the result is -1. Zero needs its own test, because position 8 is out of range and
    // also converts to 0.
    return quality > 0 && QualityOfChoice(position) == quality ? position : -1;
}

QString SlotTime(const QString& typed)
{
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime t = QTime::fromString(typed.trimmed(), format);
        // "9:05" comes back as "09:05:00"; midnight is valid to QTime and has to be turned away
        // here.
        if (t.isValid() && t.msecsSinceStartOfDay() != 0)
            return t.toString(QStringLiteral("HH:mm:ss"));
    }
    return {};
}

std::optional<RecruitSlot> ParseRecruitSlot(const QString& text)
{
    const QStringList f = text.split(u',');
    // The semicolon tells a slot from a free-refresh text such as ",0,6,0", which has four fields
    // too.
    if (f.size() < 4 || !f[0].contains(u';'))
        return std::nullopt;
    RecruitSlot s;
    s.time = f[0].section(u';', 0, 0);
    s.minutes = LeadingCount(f[0].section(u';', 1, 1));
    s.refreshes = LeadingCount(f[1]);
    s.quality = LeadingCount(f[2]);
    s.buy = f[3] == u"1";
    // The presence of a fifth field switches padding on, whatever its value: "12:30;5,10,6,1" has
    // no padding, while "12:30;5,10,6,1,4,6" starts at quality 4 and stops at 6.
    s.padding = f.size() > 4;
    if (s.padding) {
        s.padStart = LeadingCount(f[4]);
        s.padStop = f.size() > 5 ? LeadingCount(f[5]) : 0;
    }
    return s;
}

QString RecruitSlotText(const RecruitSlot& s)
{
    QString text = s.time + u';' + QString::number(s.minutes) + u',' + QString::number(s.refreshes) + u','
                   + QString::number(s.quality) + u',' + (s.buy ? u'1' : u'0');
    // Left out without padding, since ParseRecruitSlot would read even two zeros as a padding
    // slot.
    if (s.padding)
        text += u',' + QString::number(s.padStart) + u',' + QString::number(s.padStop);
    return text;
}

QString RecruitSlotLine(const QString& slotText)
{
    const std::optional<RecruitSlot> s = ParseRecruitSlot(slotText);
    if (!s)
        return slotText;   // shown as it is stored, so that it can still be changed or removed
    QString line = s->padding ? QStringLiteral("刷将（垫招）：") : QStringLiteral("刷将（不垫）：");
    line += QStringLiteral("时间：") + s->time + QStringLiteral("  持续：") + QString::number(s->minutes)
            + QStringLiteral("分钟  次数：") + QString::number(s->refreshes) + QStringLiteral("  刷将目标资质：")
            + QualityLabel(s->quality) + QStringLiteral("  ") + (s->buy ? QStringLiteral("  ") : QStringLiteral("不"))
            + QStringLiteral("买招");
    if (s->padding)
        line += QStringLiteral("  小号垫招：") + QualityLabel(s->padStart) + QStringLiteral("开始  ")
                + QualityLabel(s->padStop) + QStringLiteral("结束");
    return line;
}

QString RecruitSlotQuestion(const RecruitSlot& s)
{
    QString text = QStringLiteral("卡点时间：") + s.time + CrLf + QStringLiteral("卡点时间持续：")
                   + QString::number(s.minutes) + QStringLiteral("分钟") + CrLf + QStringLiteral("刷将次数：")
                   + QString::number(s.refreshes) + CrLf + QStringLiteral("刷将资质不低于：") + QualityLabel(s.quality)
                   + CrLf + QStringLiteral("如招贤不够自动购买：") + (s.buy ? QString() : QStringLiteral("不"));
    if (s.padding)
        text += CrLf + QStringLiteral("如小号刷到") + QualityLabel(s.padStart) + QStringLiteral("则开始") + CrLf
                + QStringLiteral("如小号刷到") + QualityLabel(s.padStop) + QStringLiteral("则停止");
    return text;
}

RecruitSlotList LoadRecruitSlotList(const Program& p, quint8 role)
{
    const RoleRecord& r = p.Roles[role];
    return {r.AutoShuaJiangStr, r.AutoShuaJiangLitleStr, r.AutoShuaJiangQ};
}

QString SmallAccountNames(const Program& p, const QString& marks)
{
    QStringList names;
    // Role k has its mark at index k - 1, so "0110" names roles 2 and 3. The marks may be shorter
    // or longer than the role count; the surplus on either side is ignored.
    for (int k = 1; k <= p.RoleCount && k <= marks.size(); ++k)
        if (marks.at(k - 1) == u'1')
            names << p.Roles[static_cast<size_t>(k)].GamePlayerName;
    return names.join(u',');
}

QString SmallAccountsRefusal(const Program& p, quint8 role, const QString& marks)
{
    // The first marked role that cannot pad decides the reason. No marks at all gives no refusal;
    // PaddingWithoutSmallAccounts covers that case.
    for (int k = 1; k <= p.RoleCount && k <= marks.size(); ++k) {
        if (marks.at(k - 1) != u'1')
            continue;
        if (k == role)
            return SmallAccountIsTheRole;
        if (p.Roles[static_cast<size_t>(k)].GameServer != p.Roles[role].GameServer)
            return SmallAccountsElsewhere;
    }
    return {};
}

bool PaddingWithoutSmallAccounts(const RecruitSlotList& list)
{
    const bool padding = std::any_of(list.slots.begin(), list.slots.end(), [](const QString& text) {
        const auto s = ParseRecruitSlot(text);
        // A text that cannot be parsed counts as a slot without padding.
        return s && s->padding;
    });
    return padding && !list.smallMarks.contains(u'1');
}

void SaveRecruitSlotList(Program& p, quint8 role, const RecruitSlotList& list)
{
    RoleRecord& r = p.role(role);
    r.AutoShuaJiangStr = list.slots;
    // The count is a qint16, so it is capped before the cast; the loop below writes only as many
    // slots as it says.
    r.AutoShuaJiangNumber = static_cast<qint16>(std::min<size_t>(list.slots.size(), 32767));
    r.AutoShuaJiangLitleStr = list.smallMarks;
    r.AutoShuaJiangQ = static_cast<qint16>(list.freeQuality);
    {
        const QString section = RoleSection(role);
        // The inner scope ends the batch before the pick below, which may log in and throw.
        IniFile::Batch batch(p.settings);
        WriteIniValue(p, section, QStringLiteral("AutoShuaJiangNumber"), QString::number(r.AutoShuaJiangNumber));
        for (int k = 0; k < r.AutoShuaJiangNumber; ++k)
            WriteIniValue(p, section, QStringLiteral("AutoShuaJiangStr%1").arg(k), list.slots[static_cast<size_t>(k)]);
        WriteIniValue(p, section, QStringLiteral("AutoShuaJiangLitleStr"), list.smallMarks);
        WriteIniValue(p, section, QStringLiteral("AutoShuaJiangQ"), QString::number(list.freeQuality));
    }
    // The list can be saved while play runs: a login now would take the session from under the
    // running tick, so a server day still unknown is left to the role's next turn.
    if (r.ServerDayStart == 0 && (p.Running || !p.SchedulerIdle)) {
        // A due time of 0 is already past, and the emptied settings make RunRecruitmentTask start
        // with a free-refresh run before it picks from the new list.
        r.RecruitDue = 0;
        r.RecruitState.clear();
        return;
    }
    PickNextRecruitment(p, role);
}
