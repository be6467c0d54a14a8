/*
 * Translates between the dialog's form and the compact texts kept per role, where each checkbox is
 * one '0' or '1' and each option one digit at a fixed position. Reading tolerates short or odd
 * texts by leaving boxes unchecked and options at -1. Saving builds the texts once from a form
 * that was checked beforehand, then gives the same values to every listed role, in memory and in
 * the settings.
 */
#include "roles/BuildingForm.h"

#include "ground/Clock.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "roles/SettingsForms.h"

namespace {
constexpr int MaxHouses = 99;
constexpr int MaxSpeedUpItems = 99;
const QString DefaultSpeedUpItems = QStringLiteral("6");

// The option a digit of a stored text chooses: 0 .. count - 1, else none.
int OptionAt(const QString& text, qsizetype at, int count)
{
    // A text that ends before this position has no choice stored.
    if (at >= text.size())
        return -1;
    // digitValue is -1 for a character that is no digit, so a comma found at this position also
    // counts as no choice.
    const int digit = text.at(at).digitValue();
    return digit >= 0 && digit < count ? digit : -1;
}

QChar Flag(bool on) { return on ? u'1' : u'0'; }
}  // namespace

const QStringList& BuildKindNames()
{
    static const QStringList names = CaptionList("民居,军营,仓库,酒馆,书院,医馆,校场,铁匠铺");
    return names;
}

const QStringList& BuildChoiceNames()
{
    static const QStringList names = CaptionList("不自动建造,低级建筑优先,任务优先");
    return names;
}

const QStringList& SpeedUpNames()
{
    static const QStringList names = CaptionList("不使用加速,只加速9分钟以上建筑,使用南海加速所有,加速20秒以上");
    return names;
}

const QStringList& ResearchNames()
{
    // Twelve fixed captions plus three kinds for six troops give the 30 boxes. The empty captions
    // hold their places, so that an index still leads to the right box: 防御 for 骑兵 is 12 + 6 + 2 =
    // 20.
    static const QStringList names = [] {
        QStringList all = CaptionList("建筑时间,研究时间,城防时间,训练效果,,,木材产量,矿石产量,铜币产量,粮食产量,,");
        const QStringList troops = CaptionList("步兵,弓兵,骑兵,特种兵,器械,城防");
        for (const char* kind : {"攻击", "防御", "生命"})
            for (const QString& troop : troops)
                all << troop + QString::fromUtf8(kind);
        return all;
    }();
    return names;
}

const QStringList& ResearchGroupNames()
{
    static const QStringList names = CaptionList("内政优先,资源优先,攻击优先,防御优先,生命优先");
    return names;
}

BuildingForm ReadBuildingForm(const RoleRecord& role)
{
    BuildingForm form;
    const QString& building = role.Building;
    // mid() past the end gives an empty text, so missing flags read as unchecked.
    for (int i = 0; i < BuildKindCount; ++i)
        form.buildKinds[static_cast<size_t>(i)] = building.mid(i, 1) == u"1";
    form.buildChoice = OptionAt(building, 8, static_cast<int>(BuildChoiceNames().size()));
    form.speedUp = OptionAt(building, 9, static_cast<int>(SpeedUpNames().size()));
    // The item limit follows the first comma and may have several digits; a text without a comma
    // gets the default of 6.
    const qsizetype comma = building.indexOf(u',');
    form.maxSpeedUpItems = comma >= 0 ? building.mid(comma + 1) : DefaultSpeedUpItems;
    form.maxHouses = QString::number(role.MinJuN);
    for (int i = 0; i < ResearchBoxCount; ++i)
        form.research[static_cast<size_t>(i)] = role.Shuyuan.mid(i, 1) == u"1";
    // The preferred group is the single digit right after the 30 research flags.
    form.researchFirst = OptionAt(role.Shuyuan, ResearchBoxCount, ResearchGroupCount);
    return form;
}

QString BuildingText(const BuildingForm& form)
{
    QString text;
    for (bool on : form.buildKinds)
        text += Flag(on);
    // Both digits are written even when nothing is chosen, since the reader expects them at
    // positions 8 and 9. No choice becomes 1 (低级建筑优先) and no speed-up becomes 0, so -1 does not
    // survive saving and reading. With only the first two kinds checked, no options and a limit of
    // 6, the text is "1100000010,6".
    text += QString::number(form.buildChoice >= 0 ? form.buildChoice : 1);
    text += QString::number(form.speedUp >= 0 ? form.speedUp : 0);
    return text + u',' + form.maxSpeedUpItems.trimmed();
}

QString ShuyuanText(const BuildingForm& form)
{
    QString text;
    for (bool on : form.research)
        text += Flag(on);
    // Being last, this digit can simply be left out; the reader then finds the text too short and
    // returns -1.
    if (form.researchFirst >= 0)
        text += QString::number(form.researchFirst);
    return text;
}

QString CheckBuildingForm(const BuildingForm& form)
{
    if (!WholeNumber(form.maxHouses, 0, MaxHouses))
        return QStringLiteral("民居最大数量请填写0到%1之间的整数。").arg(MaxHouses);
    if (!WholeNumber(form.maxSpeedUpItems, 0, MaxSpeedUpItems))
        return QStringLiteral("每次加速最多使用南海数量请填写0到%1之间的整数。").arg(MaxSpeedUpItems);
    return {};
}

void SaveBuildingForm(Program& p, const BuildingForm& form, const std::vector<quint8>& roles)
{
    const QString building = BuildingText(form);
    const QString shuyuan = ShuyuanText(form);
    // A number out of range would silently be stored as 0 here, which is why the form has to be
    // checked first.
    const auto houses = static_cast<qint16>(WholeNumber(form.maxHouses, 0, MaxHouses).value_or(0));
    const double now = p.clock->now();
    // Holds back the file write until the function returns, so that many roles do not cause a
    // rewrite for each key.
    IniFile::Batch batch(p.settings);
    for (quint8 n : roles) {
        RoleRecord& r = p.role(n);
        r.Building = building;
        r.Shuyuan = shuyuan;
        r.MinJuN = houses;
        const QString section = RoleSection(n);
        WriteIniValue(p, section, QStringLiteral("Building"), building);
        WriteIniValue(p, section, QStringLiteral("MinJuN"), QString::number(houses));
        WriteIniValue(p, section, QStringLiteral("Shuyuan"), shuyuan);
        // One time stamp serves all roles, so they become due together under their new settings.
        r.BuildDue = now;
        r.ResearchDue = now;
    }
}
