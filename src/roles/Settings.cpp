/*
 * Loads and saves the program's settings and one section per role, with roles numbered from 1.
 * Tables tie each key to a RoleRecord member and a default, and reading, writing and resetting
 * walk these same tables. Values pass through ReadIniValue and WriteIniValue, which apply the text
 * encoding; keys marked secret get the secret box as a further layer. RoleCount has to be known
 * before the role sections are read, and it is written again with each role save. Changes that
 * touch several keys hold a batch open around them.
 */
#include "roles/Settings.h"

#include "roles/RoleRecord.h"
#include "roles/SecretBox.h"
#include "roles/ValueCodec.h"
#include "shell/Program.h"

#include <limits>

namespace {
const QString DefaultBrowser = QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe");

QString Key(const char* k) { return QString::fromLatin1(k); }

// A string setting of the role section: key, member, default.
struct TextSetting {
    const char* key;
    // A pointer to member: r.*s.field picks the member out of whichever record is at hand, so one
    // table serves all roles.
    QString RoleRecord::*field;
    // Must be decoded with fromUtf8. Key() reads Latin-1, which suits the key names but would
    // garble these Chinese defaults.
    const char* defaultText;   // UTF-8
    // ReadText does not use defaultText for a secret: a missing one reads as empty.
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
// The number settings stand alone because they fall between the text lists in key order. Each is
// named singly in ReadRoleSection, WriteRoleSection and ResetRoleSettings, so a new one has to be
// added in all three.
const NumberSetting MinJuNKey = {"MinJuN", &RoleRecord::MinJuN, 9};
// A row added here is read, written and reset without further code, as each of those walks this
// list.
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
const NumberSetting LoyaltyKey = {"AutoLoyalty", &RoleRecord::AutoLoyalty, 0};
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

QString ReadText(Program& p, const QString& section, const TextSetting& s)
{
    if (s.secret)
        return ReadIniSecret(p, section, Key(s.key));
    return ReadIniValue(p, section, Key(s.key), QString::fromUtf8(s.defaultText));
}

void WriteText(Program& p, const QString& section, const TextSetting& s, const RoleRecord& r)
{
    if (s.secret)
        WriteIniSecret(p, section, Key(s.key), r.*s.field);
    else
        WriteIniValue(p, section, Key(s.key), r.*s.field);
}

void ReadNumber(Program& p, const QString& section, const NumberSetting& s, RoleRecord& r)
{
    r.*s.field = ReadIniInt16(p, section, Key(s.key), s.defaultValue);
}

void WriteNumber(Program& p, const QString& section, const NumberSetting& s, const RoleRecord& r)
{
    WriteIniValue(p, section, Key(s.key), QString::number(r.*s.field));
}

void ReadRoleSection(Program& p, int n)
{
    RoleRecord& r = p.role(n);
    const QString section = RoleSection(n);
    for (const auto& s : LoginKeys) r.*s.field = ReadText(p, section, s);
    for (const auto& s : BuildingKeys) r.*s.field = ReadText(p, section, s);
    ReadNumber(p, section, MinJuNKey, r);
    for (const auto& s : PlanKeys) r.*s.field = ReadText(p, section, s);

    r.ChuZhengCount = ReadIniInt16(p, section, Key("ChuZhengCount"), 0);
    // A negative count would become a huge size in the cast to size_t below.
    if (r.ChuZhengCount < 0)
        r.ChuZhengCount = 0;
    if (r.ChuZhengCount > 0) {
        // assign replaces old entries with fresh ones, so nothing from an earlier queue remains.
        // The keys count from 0: a count of 2 reads ChuZhengList0 and ChuZhengList1.
        r.ChuZhengList.assign(static_cast<size_t>(r.ChuZhengCount), QueueEntry{});
        for (int j = 0; j < r.ChuZhengCount; ++j)
            r.ChuZhengList[static_cast<size_t>(j)].definition =
                ReadIniValue(p, section, QStringLiteral("ChuZhengList%1").arg(j), QString());
    }
    r.AutoShuaJiangNumber = ReadIniInt16(p, section, Key("AutoShuaJiangNumber"), 0);
    if (r.AutoShuaJiangNumber < 0)
        r.AutoShuaJiangNumber = 0;
    if (r.AutoShuaJiangNumber > 0) {
        r.AutoShuaJiangStr.assign(static_cast<size_t>(r.AutoShuaJiangNumber), QString());
        for (int k = 0; k < r.AutoShuaJiangNumber; ++k)
            r.AutoShuaJiangStr[static_cast<size_t>(k)] =
                ReadIniValue(p, section, QStringLiteral("AutoShuaJiangStr%1").arg(k), QString());
    }
    for (const auto& s : RecruitKeys) r.*s.field = ReadText(p, section, s);
    ReadNumber(p, section, RecruitQualityKey, r);
    for (const auto& s : FeatureKeys) r.*s.field = ReadText(p, section, s);
    ReadNumber(p, section, LoyaltyKey, r);
    for (const auto& s : ShopKeys) r.*s.field = ReadText(p, section, s);
    // Derived from the quality, so it must follow that read: quality 6 gives ",0,6,0".
    // WriteRoleSection does not store it.
    r.RecruitState = QStringLiteral(",0,%1,0").arg(r.AutoShuaJiangQ);
}

// Writes keys but deletes none. Numbered list keys from a longer earlier list would stay behind,
// which is why SaveRoleSettings removes the section first.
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
        // The count decides how many keys are written. An entry the vector does not have is
        // written as empty text, which keeps the index in range and the keys in step with the
        // count.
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
}

// Parses as 64 bits and then checks the range of Int, so a value that does not fit is noticed
// instead of wrapping: "40000" read as qint16 gives the default. Empty or non-numeric text gives
// the default as well.
template <typename Int>
Int ReadIniInt(Program& p, const QString& section, const QString& key, Int defaultValue)
{
    const QString text = ReadIniValue(p, section, key, QString::number(defaultValue));
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
        return defaultValue;
    return static_cast<Int>(v);
}
}

QString RoleSection(int role) { return QStringLiteral("Role%1").arg(role); }

QString ReadIniValue(Program& p, const QString& section, const QString& key, const QString& defaultText)
{
    const std::optional<QString> stored = p.settings.value(section, key);
    if (!stored)
        return defaultText;
    QString text = *stored;
    // Zero characters become blanks before the trim, so those at either end disappear with the
    // other blanks.
    text.replace(QChar(0), QLatin1Char(' '));
    text = text.trimmed();
    // Compared before decoding, because the default is plain text and must not be run through the
    // decoder.
    if (text == defaultText)
        return text;
    bool ok = true;
    QString plain = DecodeIniText(text, &ok);
    // The flag belongs to the program, not the key: the first undecodable value warns and later
    // ones pass silently.
    if (!ok && !p.warnedUndecodable) {
        p.warnedUndecodable = true;
        p.warn(QStringLiteral("设置文件中有无法解读的值（[%1] %2），按空值处理").arg(section, key));
    }
    return plain;
}

qint16 ReadIniInt16(Program& p, const QString& section, const QString& key, qint16 defaultValue)
{
    return ReadIniInt<qint16>(p, section, key, defaultValue);
}

qint32 ReadIniInt32(Program& p, const QString& section, const QString& key, qint32 defaultValue)
{
    return ReadIniInt<qint32>(p, section, key, defaultValue);
}

void WriteIniValue(Program& p, const QString& section, const QString& key, const QString& value)
{
    p.settings.setValue(section, key, EncodeIniText(value));
}

void DeleteIniSection(Program& p, const QString& section) { p.settings.removeSection(section); }

void WriteIniSecret(Program& p, const QString& section, const QString& key, const QString& plain)
{
    // Seal can throw when the key file is unusable. That happens before the write, so the stored
    // value is then left as it was.
    WriteIniValue(p, section, key, SecretBox::Seal(plain));
}

QString ReadIniSecret(Program& p, const QString& section, const QString& key)
{
    bool ok = true;
    // A missing key reads as empty text, which has no prefix and so comes back empty without a
    // warning.
    const QString plain = SecretBox::Open(ReadIniValue(p, section, key, QString()), &ok);
    // Only a warning, so loading goes on with an empty secret. Unlike the decoding warning, it is
    // given for each value that fails.
    if (!ok)
        p.warn(QStringLiteral("[%1] %2 的密码无法解密（密钥文件不符），请重新输入密码").arg(section, key));
    return plain;
}

void LoadStartupSettings(Program& p)
{
    p.BrowserPath = ReadIniValue(p, UserInfoSection, Key("BrowserUrl"), DefaultBrowser);
    p.HttpTimeOutMs = ReadIniInt32(p, UserInfoSection, Key("TimeOut"), 5000);
}

void LoadAllSettings(Program& p)
{
    p.RoleCount = ReadIniInt16(p, UserInfoSection, Key("ListCount"), 0);
    // The count is used to index the role records, so it is cut before the loop: 12 stored with a
    // capacity of 10 loads roles 1 to 10.
    if (p.RoleCount > p.capacity)
        p.RoleCount = static_cast<qint16>(p.capacity);
    if (p.RoleCount < 0)
        p.RoleCount = 0;
    p.QuestionTime = ReadIniInt32(p, UserInfoSection, Key("QuestionTime"), 30);
    for (int n = 1; n <= p.RoleCount; ++n)
        ReadRoleSection(p, n);
}

void ResetRoleSettings(RoleRecord& r)
{
    ForEachResettableText([&r](const TextSetting& s) { r.*s.field = QString::fromUtf8(s.defaultText); });
    // The pass above covers text members only, so the numbers are reset here from their own
    // defaults.
    for (const NumberSetting* s : {&MinJuNKey, &RecruitQualityKey, &LoyaltyKey})
        r.*s->field = s->defaultValue;
    // Count and list are cleared together, since WriteRoleSection goes by the count and would
    // write empty entries for a count left standing.
    r.AutoShuaJiangNumber = 0;
    r.AutoShuaJiangStr.clear();
    r.ChuZhengCount = 0;
    r.ChuZhengList.clear();
}

void SaveRoleSettings(Program& p, quint8 role, qint16 mode)
{
    IniFile::Batch batch(p.settings);
    WriteIniValue(p, UserInfoSection, Key("ListCount"), QString::number(p.RoleCount));
    // Clears numbered keys that the rewrite will not replace: when a queue shrinks from 5 entries
    // to 2, ChuZhengList2 to ChuZhengList4 must go.
    DeleteIniSection(p, RoleSection(role));
    RoleRecord& r = p.role(role);
    // Returns before WriteRoleSection, so the section stays deleted. In memory only the name and
    // ID are cleared; RemoveRole resets the rest of the record itself.
    if (mode == SaveRemove) {
        r.GamePlayerName.clear();
        r.GamePlayerID.clear();
        return;
    }
    // A mode other than remove or reset ends up as a plain rewrite.
    if (mode == SaveResetDefaults)
        ResetRoleSettings(r);
    WriteRoleSection(p, role);
}

bool RemoveRole(Program& p, int i)
{
    if (i < 1 || i > p.RoleCount)
        return false;
    // Opened outside the loop so that it encloses the batches SaveRoleSettings opens for each
    // moved role.
    IniFile::Batch batch(p.settings);
    for (int n = 1; n <= p.RoleCount; ++n) {
        QString& marks = p.role(n).AutoShuaJiangLitleStr;
        // A mark text shorter than i has nothing at that position. With i = 2, "1011" becomes
        // "111". This comes before the move, so the sections rewritten below already carry the
        // shortened marks.
        if (marks.size() >= i)
            marks.remove(i - 1, 1);
    }
    // Kept because RoleCount is lowered below while the old last position is still needed for
    // clearing.
    const int oldCount = p.RoleCount;
    // Runs upwards so that each record is copied before it is overwritten. Removing role 2 of 4
    // copies 3 to 2, then 4 to 3, and leaves entry 4 to be cleared.
    for (int j = i; j < oldCount; ++j) {
        p.Roles[static_cast<size_t>(j)] = p.Roles[static_cast<size_t>(j) + 1];
        p.RoleTicked[static_cast<size_t>(j)] = p.RoleTicked[static_cast<size_t>(j) + 1];
        SaveRoleSettings(p, static_cast<quint8>(j), SaveRewrite);
    }
    // Lowered before the last save, because that call writes "ListCount"; the saves in the loop
    // still wrote the old count.
    p.RoleCount = static_cast<qint16>(oldCount - 1);
    // Deletes the section at the old last position, whose record has moved down. When i is the
    // last role the loop does not run and this call removes it directly.
    SaveRoleSettings(p, static_cast<quint8>(oldCount), SaveRemove);
    // The freed entry starts clean for the next role added there.
    p.role(oldCount) = RoleRecord{};
    p.RoleTicked[static_cast<size_t>(oldCount)] = false;
    // The live login follows its record; a removed live role is no longer logged in.
    if (p.CurrentRole == i) {
        // Roles count from 1, so 0 stands for no role.
        p.CurrentRole = 0;
        p.GatewayUrl.clear();
    } else if (p.CurrentRole > i) {
        // The same login keeps its record under the new number: with role 2 removed, live role 4
        // becomes 3.
        --p.CurrentRole;
    }
    // Only the upper bound is enforced: with role 3 of 3 selected and removed, the selection
    // becomes 2, and it reaches 0 when no role is left.
    if (p.SelectedRole > p.RoleCount)
        p.SelectedRole = p.RoleCount;
    return true;
}
