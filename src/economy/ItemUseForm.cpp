/*
 * Moves a role's item settings between its record and a form. Two record fields pack a value and a
 * list into one text: Luban is a 0 or 1 followed by item names, AutoExecution a threshold and
 * names split at the first semicolon. ReadItemUseForm takes them apart; SaveItemUseForm joins them
 * again, for several roles at once, and writes the settings too. CheckItemUseForm belongs before
 * saving, as saving itself reports nothing.
 */
#include "economy/ItemUseForm.h"

#include "program/Program.h"
#include "program/Settings.h"
#include "roles/SettingsForms.h"
#include "store/IniFile.h"

ItemUseForm ReadItemUseForm(const RoleRecord& r)
{
    ItemUseForm form;
    form.useList = r.AutoUseList;
    form.discardList = r.AutoDiuList;
    form.lubanExchange = r.Luban.startsWith(u'1');
    form.lubanItems = r.Luban.mid(1);
    form.recruitItems = r.AutoZhengBingLin;
    form.executionBelow = r.AutoExecution.section(u';', 0, 0);
    form.executionItems = r.AutoExecution.contains(u';') ? r.AutoExecution.section(u';', 1) : QString();
    form.loyaltyBelow = QString::number(r.AutoLoyalty);
    form.offerings = r.AutoGfs;
    return form;
}

QString CheckItemUseForm(const ItemUseForm& form)
{
    if (!form.loyaltyBelow.trimmed().isEmpty() && !WholeNumber(form.loyaltyBelow, 0, 32767))
        return QStringLiteral("武将忠诚度请填写0到32767之间的整数。");
    // A semicolon here would move the split: "20;5" would be read back as threshold 20, with the 5
    // at the head of the item names.
    if (form.executionBelow.contains(u';'))
        return QStringLiteral("活动力数值中不能含有“;”。");
    return {};
}

void SaveItemUseForm(Program& p, const ItemUseForm& form, const std::vector<quint8>& roles)
{
    // The flag is written even when off, since readers cut off the first character without
    // looking.
    const QString luban = (form.lubanExchange ? QStringLiteral("1") : QStringLiteral("0")) + form.lubanItems;
    const QString execution = form.executionBelow + u';' + form.executionItems;
    // A blank field passes the check and is stored as 0.
    const auto loyalty = static_cast<qint16>(WholeNumber(form.loyaltyBelow, 0, 32767).value_or(0));
    IniFile::Batch batch(p.settings);
    for (const quint8 n : roles) {
        RoleRecord& r = p.role(n);
        r.AutoUseList = form.useList;
        r.AutoDiuList = form.discardList;
        r.Luban = luban;
        r.AutoZhengBingLin = form.recruitItems;
        r.AutoExecution = execution;
        r.AutoLoyalty = loyalty;
        r.AutoGfs = form.offerings;
        const QString section = RoleSection(n);
        WriteIniValue(p, section, QStringLiteral("AutoUseList"), r.AutoUseList);
        WriteIniValue(p, section, QStringLiteral("AutoDiuList"), r.AutoDiuList);
        WriteIniValue(p, section, QStringLiteral("Luban"), r.Luban);
        WriteIniValue(p, section, QStringLiteral("AutoZhengBingLin"), r.AutoZhengBingLin);
        WriteIniValue(p, section, QStringLiteral("AutoExecution"), r.AutoExecution);
        WriteIniValue(p, section, QStringLiteral("AutoLoyalty"), QString::number(r.AutoLoyalty));
        WriteIniValue(p, section, QStringLiteral("AutoGfs"), r.AutoGfs);
    }
}
