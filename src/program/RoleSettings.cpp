#include "program/Program.h"
#include "program/Settings.h"
#include "store/RoleRecord.h"
#include "store/SecretBox.h"
#include "store/ValueCodec.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace {
QString Key(const char* k) { return QString::fromLatin1(k); }

// A string setting of the role section: key, member, default.
struct TextSetting {
    const char* key;
    QString RoleRecord::*field;
    const char* defaultText;   // UTF-8
    bool secret = false;
};
struct NumberSetting {
    const char* key;
    qint16 RoleRecord::*field;
    qint16 defaultValue;
};

// The section's keys in the order they are written. The two lists and their counts are
// written where they stand in this order by WriteRoleSection.
const TextSetting LoginKeys[] = {
    {"GameCop", &RoleRecord::GameCop, ""},
    {"GameServer", &RoleRecord::GameServer, ""},
    {"GameUser", &RoleRecord::GameUser, ""},
    {"GamePwd", &RoleRecord::GamePwd, "", true},
    {"GameUrl", &RoleRecord::GameUrl, "", true},   // carries the session password
    {"GamePlayerID", &RoleRecord::GamePlayerID, ""},
    {"GamePlayerName", &RoleRecord::GamePlayerName, ""},
    {"GamePlayerNation", &RoleRecord::GamePlayerNation, ""},
};
const TextSetting BuildingKeys[] = {
    {"Building", &RoleRecord::Building, "1111111111"},
};
const NumberSetting MinJuNKey = {"MinJuN", &RoleRecord::MinJuN, 9};
const TextSetting PlanKeys[] = {
    {"Shuyuan", &RoleRecord::Shuyuan, "1111111111111111111111111111112"},
    {"FarmCord", &RoleRecord::FarmCord, "0:30%:35%:35%"},
    {"TaskList", &RoleRecord::TaskList, ""},
    {"YiGuanYL", &RoleRecord::YiGuanYL, "中毒,濒死"},
};
const TextSetting RecruitKeys[] = {
    {"AutoShuaJiangLitleStr", &RoleRecord::AutoShuaJiangLitleStr, ""},
};
const NumberSetting RecruitQualityKey = {"AutoShuaJiangQ", &RoleRecord::AutoShuaJiangQ, 6};
const TextSetting FeatureKeys[] = {
    {"ZengSong", &RoleRecord::ZengSong, ",,"},
    {"GetZengSongUID", &RoleRecord::GetZengSongUID, ""},
    {"GameTaskStar", &RoleRecord::GameTaskStar, "1,0,0"},
    {"AutoUseList", &RoleRecord::AutoUseList, ",礼金宝箱,成就礼包,级木材箱,级矿石箱,级铜币箱,级粮食箱,"},
    {"AutoDiuList", &RoleRecord::AutoDiuList, ""},
    {"JingjiChangPeibing", &RoleRecord::JingjiChangPeibing, "5DND100D100D100D100"},
    {"Luban", &RoleRecord::Luban, "1鲁班手札残篇,鲁班手札"},
    {"AutoZhengBingLin", &RoleRecord::AutoZhengBingLin, "初级征兵令,中级征兵令,高级征兵令"},
    {"AutoExecution", &RoleRecord::AutoExecution, "50;回生丹,小回生丹"},
};
// Written only when set: a role without a proxy keeps the section it always had.
const TextSetting ProxyKeys[] = {
    {"ProxyUrl", &RoleRecord::ProxyUrl, ""},
    {"ProxyUser", &RoleRecord::ProxyUser, ""},
    {"ProxyPwd", &RoleRecord::ProxyPwd, "", true},
};
// Program-wide secrets of "UserInfo": a webhook URL carries the token that lets anyone post.
const char* const ProgramSecretKeys[] = {"WebhookUrl"};
const NumberSetting LoyaltyKey = {"AutoLoyalty", &RoleRecord::AutoLoyalty, 0};
// Written only when turned off: the sections of roles that buy cells stay as they were.
const NumberSetting BackpackExpansionKey = {"AutoKuoBeibao", &RoleRecord::AutoKuoBeibao, 1};
const TextSetting ShopKeys[] = {
    {"AutoGfs", &RoleRecord::AutoGfs, ""},
    {"AutoHeiShiBuy", &RoleRecord::AutoHeiShiBuy, "*图纸,五级混元石"},
};

// The text settings a reset to defaults touches: all but the login data and the
// small-account marks, which belong to the role positions.
template <typename F>
void ForEachResettableText(F&& f)
{
    for (const auto& s : BuildingKeys) f(s);
    for (const auto& s : PlanKeys) f(s);
    for (const auto& s : FeatureKeys) f(s);
    for (const auto& s : ShopKeys) f(s);
}

// A secret that does not open with the key file is kept, as it is stored, in the record.
void ReadSecret(Program& p, const QString& section, const TextSetting& s, RoleRecord& r)
{
    const QString key = Key(s.key);
    bool ok = true;
    r.*s.field = SecretBox::Open(ReadIniValue(p, section, key, QString()), &ok);
    if (ok)
        r.unopenedSecrets.remove(key);
    else
        r.unopenedSecrets.insert(key, p.settings.value(section, key).value_or(QString()));
}

void ReadText(Program& p, const QString& section, const TextSetting& s, RoleRecord& r)
{
    if (s.secret)
        ReadSecret(p, section, s, r);
    else
        r.*s.field = ReadIniValue(p, section, Key(s.key), QString::fromUtf8(s.defaultText));
}

void WriteText(Program& p, const QString& section, const TextSetting& s, const RoleRecord& r)
{
    const QString& plain = r.*s.field;
    if (!s.secret) {
        WriteIniValue(p, section, Key(s.key), plain);
        return;
    }
    const auto kept = r.unopenedSecrets.constFind(Key(s.key));
    if (plain.isEmpty() && kept != r.unopenedSecrets.cend())
        p.settings.setValue(section, Key(s.key), *kept);
    else
        WriteIniSecret(p, section, Key(s.key), plain);
}

void ReadNumber(Program& p, const QString& section, const NumberSetting& s, RoleRecord& r)
{
    r.*s.field = ReadIniInt16(p, section, Key(s.key), s.defaultValue);
}

void WriteNumber(Program& p, const QString& section, const NumberSetting& s, const RoleRecord& r)
{
    WriteIniValue(p, section, Key(s.key), QString::number(r.*s.field));
}

// The count of a list of numbered keys (prefix + 0, 1, ...), cut to the entries the section
// holds: a count of 32767 over no entries would have every turn walk 32767 empty ones.
qint16 ReadListCount(Program& p, const QString& section, const char* countKey, const QString& prefix)
{
    const qint16 stored = std::max<qint16>(ReadIniInt16(p, section, Key(countKey), 0), 0);
    int held = 0;
    for (const QString& key : p.settings.keys(section)) {
        bool ok = false;
        const int j = key.startsWith(prefix, Qt::CaseInsensitive) ? key.mid(prefix.size()).toInt(&ok) : -1;
        if (ok && j >= held && j < stored && key.compare(prefix + QString::number(j), Qt::CaseInsensitive) == 0)
            held = j + 1;
    }
    if (held < stored)
        p.warn(QStringLiteral("设置文件中 [%1] %2 为 %3，但只有 %4 条，按 %4 条读取")
                   .arg(section, Key(countKey))
                   .arg(stored)
                   .arg(held));
    return static_cast<qint16>(held);
}

void ReadRoleSection(Program& p, int n)
{
    RoleRecord& r = p.role(n);
    const QString section = RoleSection(n);
    for (const auto& s : LoginKeys) ReadText(p, section, s, r);
    for (const auto& s : BuildingKeys) ReadText(p, section, s, r);
    ReadNumber(p, section, MinJuNKey, r);
    for (const auto& s : PlanKeys) ReadText(p, section, s, r);

    r.ChuZhengCount = ReadListCount(p, section, "ChuZhengCount", QStringLiteral("ChuZhengList"));
    if (r.ChuZhengCount > 0) {
        r.ChuZhengList.assign(static_cast<size_t>(r.ChuZhengCount), QueueEntry{});
        for (int j = 0; j < r.ChuZhengCount; ++j)
            r.ChuZhengList[static_cast<size_t>(j)].definition =
                ReadIniValue(p, section, QStringLiteral("ChuZhengList%1").arg(j), QString());
    }
    r.AutoShuaJiangNumber = ReadListCount(p, section, "AutoShuaJiangNumber", QStringLiteral("AutoShuaJiangStr"));
    if (r.AutoShuaJiangNumber > 0) {
        r.AutoShuaJiangStr.assign(static_cast<size_t>(r.AutoShuaJiangNumber), QString());
        for (int k = 0; k < r.AutoShuaJiangNumber; ++k)
            r.AutoShuaJiangStr[static_cast<size_t>(k)] =
                ReadIniValue(p, section, QStringLiteral("AutoShuaJiangStr%1").arg(k), QString());
    }
    for (const auto& s : RecruitKeys) ReadText(p, section, s, r);
    ReadNumber(p, section, RecruitQualityKey, r);
    for (const auto& s : FeatureKeys) ReadText(p, section, s, r);
    ReadNumber(p, section, LoyaltyKey, r);
    for (const auto& s : ShopKeys) ReadText(p, section, s, r);
    ReadNumber(p, section, BackpackExpansionKey, r);
    for (const auto& s : ProxyKeys) ReadText(p, section, s, r);
    r.RecruitState = QStringLiteral(",0,%1,0").arg(r.AutoShuaJiangQ);
}

void WriteRoleSection(Program& p, int n)
{
    const RoleRecord& r = p.role(n);
    const QString section = RoleSection(n);
    for (const auto& s : LoginKeys) WriteText(p, section, s, r);
    for (const auto& s : BuildingKeys) WriteText(p, section, s, r);
    WriteNumber(p, section, MinJuNKey, r);
    for (const auto& s : PlanKeys) WriteText(p, section, s, r);
    WriteIniValue(p, section, Key("ChuZhengCount"), QString::number(r.ChuZhengCount));
    for (int j = 0; j < r.ChuZhengCount; ++j) {
        const size_t at = static_cast<size_t>(j);
        WriteIniValue(p, section, QStringLiteral("ChuZhengList%1").arg(j),
                      at < r.ChuZhengList.size() ? r.ChuZhengList[at].definition : QString());
    }
    WriteIniValue(p, section, Key("AutoShuaJiangNumber"), QString::number(r.AutoShuaJiangNumber));
    for (int k = 0; k < r.AutoShuaJiangNumber; ++k) {
        const size_t at = static_cast<size_t>(k);
        WriteIniValue(p, section, QStringLiteral("AutoShuaJiangStr%1").arg(k),
                      at < r.AutoShuaJiangStr.size() ? r.AutoShuaJiangStr[at] : QString());
    }
    for (const auto& s : RecruitKeys) WriteText(p, section, s, r);
    WriteNumber(p, section, RecruitQualityKey, r);
    for (const auto& s : FeatureKeys) WriteText(p, section, s, r);
    WriteNumber(p, section, LoyaltyKey, r);
    for (const auto& s : ShopKeys) WriteText(p, section, s, r);
    if (r.AutoKuoBeibao != BackpackExpansionKey.defaultValue)
        WriteNumber(p, section, BackpackExpansionKey, r);
    for (const auto& s : ProxyKeys)
        if (!(r.*s.field).isEmpty() || r.unopenedSecrets.contains(Key(s.key)))
            WriteText(p, section, s, r);
}

const QString ListCountKey = QStringLiteral("ListCount");

// The highest n of the "Role" + n sections there, cut to the capacity.
int HighestRoleSection(const Program& p)
{
    int highest = 0;
    for (const QString& name : p.settings.sectionNames()) {
        const int n = name.mid(4).toInt();
        if (n > highest && name.compare(RoleSection(n), Qt::CaseInsensitive) == 0)
            highest = std::min(n, p.capacity);
    }
    return highest;
}

// "ListCount" of "UserInfo", cut to the capacity. A count that is missing or not an encoded
// number, while role sections are there, would lose those roles (and a later added role would
// overwrite Role1): the sections that are there are counted instead. So are they when the count
// is larger than the sections (blank roles would fill the list and the account limit).
int StoredRoleCount(Program& p)
{
    const int highest = HighestRoleSection(p);
    const std::optional<QString> stored = p.settings.value(UserInfoSection, ListCountKey);
    if (stored) {
        QString text = *stored;
        text = text.replace(QChar(0), QLatin1Char(' ')).trimmed();
        bool ok = true;
        if (text != QLatin1String("0"))
            text = DecodeIniText(text, &ok).trimmed();
        static const QRegularExpression decimal(QStringLiteral("^[0-9]+$"));
        if (ok && decimal.match(text).hasMatch()) {
            const int count = text.size() > 5 ? p.capacity : std::min(text.toInt(), p.capacity);
            if (count <= highest)
                return count;
            p.warn(QStringLiteral("设置文件中的帐号数（ListCount）为 %1，但只有 %2 个帐号段，按 %2 个读取").arg(text).arg(highest));
            return highest;
        }
    }
    if (highest > 0)
        p.warn(QStringLiteral("设置文件中的帐号数（ListCount）无法读取，按现有的 %1 个帐号段读取").arg(highest));
    return highest;
}
}

bool IsSecretKey(const QString& key)
{
    const auto is = [&key](const char* name) { return key.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    for (const TextSetting& s : LoginKeys)
        if (s.secret && is(s.key))
            return true;
    for (const TextSetting& s : ProxyKeys)
        if (s.secret && is(s.key))
            return true;
    for (const char* name : ProgramSecretKeys)
        if (is(name))
            return true;
    return false;
}

void LoadAllSettings(Program& p)
{
    p.RoleCount = static_cast<qint16>(StoredRoleCount(p));
    p.QuestionTime = ReadIniInt32(p, UserInfoSection, Key("QuestionTime"), 30);
    int locked = 0;
    for (int n = 1; n <= p.RoleCount; ++n) {
        ReadRoleSection(p, n);
        locked += p.role(n).unopenedSecrets.isEmpty() ? 0 : 1;
    }
    if (locked > 0)
        p.warn(QStringLiteral("%1 个帐号的密码无法用密钥文件 %2 解开，已原样保留；请为这些帐号重新输入密码")
                   .arg(locked)
                   .arg(QDir::toNativeSeparators(SecretBox::KeyFilePath())));
}

void ResetRoleSettings(RoleRecord& r)
{
    ForEachResettableText([&r](const TextSetting& s) { r.*s.field = QString::fromUtf8(s.defaultText); });
    for (const NumberSetting* s : {&MinJuNKey, &RecruitQualityKey, &LoyaltyKey, &BackpackExpansionKey})
        r.*s->field = s->defaultValue;
    r.AutoShuaJiangNumber = 0;
    r.AutoShuaJiangStr.clear();
    r.ChuZhengCount = 0;
    r.ChuZhengList.clear();
}

void SaveRoleSettings(Program& p, quint8 role, qint16 mode)
{
    IniFile::Batch batch(p.settings);
    // The role list is this program's: a count another program changed meanwhile is not
    // overwritten (the whole write is refused).
    p.settings.setGuardedValue(UserInfoSection, ListCountKey, EncodeIniText(QString::number(p.RoleCount)));
    DeleteIniSection(p, RoleSection(role));
    RoleRecord& r = p.role(role);
    if (mode == SaveRemove) {
        r.GamePlayerName.clear();
        r.GamePlayerID.clear();
        return;
    }
    if (mode == SaveResetDefaults)
        ResetRoleSettings(r);
    WriteRoleSection(p, role);
}

namespace {
// Why role i cannot be removed now, or empty.
QString RemovalRefused(Program& p, int i)
{
    if (i < 1 || i > p.RoleCount)
        return QStringLiteral("there is no role %1 (roles: %2)").arg(i).arg(p.RoleCount);
    if (const qint64 pid = p.settings.usedElsewhere())
        return QStringLiteral("quillmoor (process %1) is using %2: stop it before removing a role, "
                              "or it would write into the roles that move")
            .arg(pid)
            .arg(QDir::toNativeSeparators(p.settingsPath()));
    if (p.settings.changedElsewhere(UserInfoSection, ListCountKey))
        return QStringLiteral("another program changed the roles in %1: start again to see them")
            .arg(QDir::toNativeSeparators(p.settingsPath()));
    return {};
}
}

bool RemoveRole(Program& p, int i, QString* why)
{
    const QString refused = RemovalRefused(p, i);
    if (!refused.isEmpty()) {
        if (why)
            *why = refused;
        else
            p.warn(refused);
        return false;
    }
    IniFile::Batch batch(p.settings);
    for (int n = 1; n <= p.RoleCount; ++n) {
        QString& marks = p.role(n).AutoShuaJiangLitleStr;
        if (marks.size() < i)
            continue;
        marks.remove(i - 1, 1);
        if (n < i)   // the sections from i on are rewritten below
            WriteIniValue(p, RoleSection(n), Key("AutoShuaJiangLitleStr"), marks);
    }
    const int oldCount = p.RoleCount;
    for (int j = i; j < oldCount; ++j) {
        p.Roles[static_cast<size_t>(j)] = p.Roles[static_cast<size_t>(j) + 1];
        p.RoleTicked[static_cast<size_t>(j)] = p.RoleTicked[static_cast<size_t>(j) + 1];
        SaveRoleSettings(p, static_cast<quint8>(j), SaveRewrite);
    }
    p.RoleCount = static_cast<qint16>(oldCount - 1);
    SaveRoleSettings(p, static_cast<quint8>(oldCount), SaveRemove);
    // The freed entry starts clean for the next role added there.
    p.role(oldCount) = RoleRecord{};
    p.RoleTicked[static_cast<size_t>(oldCount)] = false;
    // The live login follows its record, and so do the kept sessions; a removed live role is
    // no longer logged in.
    p.Sessions.roleRemoved(static_cast<quint8>(i));
    if (p.CurrentRole == i) {
        p.CurrentRole = 0;
        p.GatewayUrl.clear();
    } else if (p.CurrentRole > i) {
        --p.CurrentRole;
    }
    if (p.SelectedRole > p.RoleCount)
        p.SelectedRole = p.RoleCount;
    return true;
}
