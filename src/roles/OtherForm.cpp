/*
 * Carries one role's settings and a few program-wide ones to and from a form of plain text and
 * flags. ReadOtherForm fills the form, CheckOtherForm names the first entry that cannot be stored,
 * and SaveOtherForm puts the form into the live records and the settings file. Check and save
 * parse numbers with the same helpers, so a form that passed converts the same way when saved.
 * ServeChangedWebAddress compares against the stored address, which SaveOtherForm overwrites, so
 * it has to be called before the save.
 */
#include "roles/OtherForm.h"

#include "ground/Browser.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/WebAddress.h"
#include "roles/SettingsForms.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const QString DefaultFarmCord = QStringLiteral("0:30%:35%:35%");
const QString DefaultQuestStars = QStringLiteral("1,0,0");
constexpr int MaxQuizSeconds = 600;
constexpr double MaxTimeOutSeconds = 600;

// The three shares of a farm plan, each a whole number with or without "%"; they must add up
// to 100.
std::optional<std::array<int, 3>> FarmShares(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> shares{};
    for (int k = 0; k < 3; ++k) {
        QString part = parts[k].trimmed();
        // One sign is dropped at most: "30%" and "30" both read as 30, while "30%%" keeps a sign
        // that WholeNumber refuses.
        if (part.endsWith(u'%'))
            part.chop(1);
        const std::optional<int> share = WholeNumber(part, 0, 100);
        if (!share)
            return std::nullopt;
        shares[static_cast<size_t>(k)] = *share;
    }
    if (shares[0] + shares[1] + shares[2] != 100)
        return std::nullopt;
    return shares;
}

// Seconds as typed (a fraction allowed, as the stored milliseconds may show one) to milliseconds.
std::optional<qint32> TimeOutMs(const QString& text)
{
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !(seconds >= 1) || seconds > MaxTimeOutSeconds)
        return std::nullopt;
    // Rounds because the product may land just below a whole number. "2.5" becomes 2500, and the
    // 600 second limit keeps the result far inside qint32.
    return static_cast<qint32>(std::lround(seconds * 1000));
}

int LeadingStars(const QString& text)
{
    // Only the first character counts. Empty text or a non-digit gives 0, and "7" is cut to 4
    // below.
    const int digit = text.trimmed().left(1).toInt();
    return qBound(0, digit, MaxQuestStars);
}

// The browser path is checked only when the user changed it: an unchanged one was taken before
// (the default names a Windows program, which elsewhere means the desktop's own browser).
bool UsableBrowser(const QString& path)
{
    switch (ChooseBrowserLaunch(path)) {
    case BrowserLaunch::PlatformOpener:
        return true;
    case BrowserLaunch::Program:
        return QFileInfo(path.trimmed()).isExecutable();
    case BrowserLaunch::MissingProgram:
        break;
    }
    return false;
}
}  // namespace

const QStringList& FarmDurationNames()
{
    // The order is the farm mode: index 0 is mode 1 and index 4, "不建造", is mode 5. Moving a
    // caption would change the meaning of stored plans.
    static const QStringList names = CaptionList("半小时,2小时,6小时,12小时,不建造");
    return names;
}

const QStringList& FarmChoiceNames()
{
    static const QStringList names = QStringList{QStringLiteral("只收获")} + FarmDurationNames();
    return names;
}

const QStringList& TreatedStateNames()
{
    // The order matches the indexes of OtherForm::treat. The captions are also the words stored in
    // YiGuanYL, so renaming one stops saved settings from matching.
    static const QStringList names = CaptionList("疲劳,疾病,中毒,濒死");
    return names;
}

OtherForm ReadOtherForm(const Program& p, quint8 role)
{
    const RoleRecord& r = p.Roles[role];
    OtherForm form;
    const QString farm = r.FarmCord.isEmpty() ? DefaultFarmCord : r.FarmCord;
    const qsizetype colon = farm.indexOf(u':');
    // "2:30%:35%:35%" gives mode 2, farmDuration 1 and shares "30%:35%:35%". Without a colon,
    // left(-1) returns the whole text, which is then read as the mode alone.
    const int mode = farm.left(colon).trimmed().toInt();
    form.farmDuration = mode >= 1 && mode <= FarmDurationNames().size() ? mode - 1 : -1;
    form.farmShares = colon >= 0 ? farm.mid(colon + 1) : QString();

    const QStringList stars = (r.GameTaskStar.isEmpty() ? DefaultQuestStars : r.GameTaskStar).split(u',');
    // value(k) yields empty text past the end of the list, so a stored "3" reads as 3, 0, 0 stars.
    for (int k = 0; k < 3; ++k)
        form.questStars[static_cast<size_t>(k)] = LeadingStars(stars.value(k));
    // A substring test, so it does not matter whether the states are separated: "中毒,濒死" and the
    // joined "中毒濒死" that SaveOtherForm writes tick the same two boxes.
    for (int k = 0; k < 4; ++k)
        form.treat[static_cast<size_t>(k)] = r.YiGuanYL.contains(TreatedStateNames()[k]);

    // The reach is the first character and the troops are all the rest: "5DND100" splits into "5"
    // and "DND100".
    form.arenaReach = r.JingjiChangPeibing.left(1);
    form.arenaTroops = r.JingjiChangPeibing.mid(1);
    form.blackMarket = r.AutoHeiShiBuy;
    form.quizSeconds = QString::number(p.QuestionTime);
    form.timeOutSeconds = QString::number(p.HttpTimeOutMs / 1000.0);
    form.browserPath = p.BrowserPath;
    form.expandBackpack = r.AutoKuoBeibao != 0;
    form.webAddress = p.WebAddress;
    return form;
}

QString CheckOtherForm(const Program& p, const OtherForm& form)
{
    // The length test refuses "05", which WholeNumber alone would take as 5. Reading back takes
    // just one character as the reach, so a second digit would end up in the troop text.
    if (form.arenaReach.trimmed().size() != 1 || !WholeNumber(form.arenaReach, 0, 5))
        return QStringLiteral("竞技场挑战的名次请填写0到5之间的一个数字（0为不挑战）。");
    if (!WholeNumber(form.quizSeconds, 0, MaxQuizSeconds))
        return QStringLiteral("文策天下答题时间请填写0到%1之间的整数秒。").arg(MaxQuizSeconds);
    if (!TimeOutMs(form.timeOutSeconds))
        return QStringLiteral("连接游戏超时请填写1到%1之间的秒数。").arg(MaxTimeOutSeconds);
    // Cleaned before comparing, so quotes or outer blanks around the stored path do not count as a
    // change.
    const QString browser = BrowserPathText(form.browserPath);
    if (browser != p.BrowserPath && !UsableBrowser(browser))
        return QStringLiteral("浏览器地址不是可以运行的程序：") + browser;
    return WebAddressProblem(form.webAddress);
}

bool TreatsNoState(const OtherForm& form)
{
    return std::none_of(form.treat.begin(), form.treat.end(), [](bool on) { return on; });
}

QString BrowserPathText(const QString& typed)
{
    // Each end is handled by itself, so a quote on one side only is removed too. Blanks inside the
    // quotes stay.
    QString path = typed.trimmed();
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    return path;
}

// Uses the same parser as SaveOtherForm, so the answer agrees with what the save does to the farm
// plan.
bool FarmPlanKept(const OtherForm& form) { return !FarmShares(form.farmShares); }

void SaveOtherForm(Program& p, const OtherForm& form, const std::vector<quint8>& roles)
{
    // Stays empty when the shares do not parse, which tells the loop below to leave FarmCord
    // alone.
    QString farmCord;
    // farmDuration 1 with shares 30, 35 and 35 is stored as "2:30%:35%:35%"; farmDuration -1 is
    // stored as mode 0.
    if (const auto shares = FarmShares(form.farmShares))
        farmCord = QStringLiteral("%1:%2%:%3%:%4%").arg(std::max(form.farmDuration + 1, 0)).arg((*shares)[0]).arg((*shares)[1]).arg((*shares)[2]);
    QStringList stars;
    for (int s : form.questStars)
        stars << QString::number(s);
    QString treated;
    for (int k = 0; k < 4; ++k)
        if (form.treat[static_cast<size_t>(k)])
            treated += TreatedStateNames()[k];
    const QString arena = form.arenaReach.trimmed() + form.arenaTroops.trimmed();

    // Opened before the first write and held to the end of the function, so the role values and
    // the program-wide ones are grouped together.
    IniFile::Batch batch(p.settings);
    for (quint8 n : roles) {
        RoleRecord& r = p.role(n);
        const QString section = RoleSection(n);
        if (!farmCord.isEmpty()) {
            r.FarmCord = farmCord;
            WriteIniValue(p, section, QStringLiteral("FarmCord"), farmCord);
        }
        r.GameTaskStar = stars.join(u',');
        WriteIniValue(p, section, QStringLiteral("GameTaskStar"), r.GameTaskStar);
        r.YiGuanYL = treated;
        WriteIniValue(p, section, QStringLiteral("YiGuanYL"), treated);
        r.JingjiChangPeibing = arena;
        WriteIniValue(p, section, QStringLiteral("JingjiChangPeibing"), arena);
        r.AutoHeiShiBuy = form.blackMarket.trimmed();
        WriteIniValue(p, section, QStringLiteral("AutoHeiShiBuy"), r.AutoHeiShiBuy);
        r.AutoKuoBeibao = form.expandBackpack ? 1 : 0;
        WriteIniValue(p, section, QStringLiteral("AutoKuoBeibao"), QString::number(r.AutoKuoBeibao));
    }
    // value_or keeps the present value if the text does not parse. After a passed CheckOtherForm
    // the fallback is not reached.
    p.QuestionTime = WholeNumber(form.quizSeconds, 0, MaxQuizSeconds).value_or(p.QuestionTime);
    WriteIniValue(p, UserInfoSection, QStringLiteral("QuestionTime"), QString::number(p.QuestionTime));
    p.HttpTimeOutMs = TimeOutMs(form.timeOutSeconds).value_or(p.HttpTimeOutMs);
    WriteIniValue(p, UserInfoSection, QStringLiteral("TimeOut"), QString::number(p.HttpTimeOutMs));
    // The client must exist by now, since the pointer is used without a test.
    p.Http->SetTimeOut(p.HttpTimeOutMs);
    p.BrowserPath = BrowserPathText(form.browserPath);
    WriteIniValue(p, UserInfoSection, QStringLiteral("BrowserUrl"), p.BrowserPath);
    p.WebAddress = form.webAddress.trimmed();
    WriteIniValue(p, UserInfoSection, WebAddressKey, p.WebAddress);
}

bool ServeChangedWebAddress(Program& p, const OtherForm& form, QString* message)
{
    // An unchanged address, or a program without the callback, counts as success and leaves
    // message untouched. A changed address that is now empty is still passed on.
    if (form.webAddress.trimmed() == p.WebAddress || !p.serveWebPage)
        return true;
    return p.serveWebPage(form.webAddress.trimmed(), message);
}
