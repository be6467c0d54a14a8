/*
 * Turns stored settings text into values and back. Each read goes through ReadIniValue, which
 * cleans and decodes the text; the integer readers then parse and range-check it, and
 * ReadIniSecret opens it with the secret box. Writes run the other way, sealing a secret before
 * encoding it. OpenSettingsFile has to succeed first, because the other functions work on the
 * loaded p.settings.
 */
#include "program/Settings.h"

#include "program/Program.h"
#include "program/WebAddress.h"
#include "store/SecretBox.h"
#include "store/ValueCodec.h"

#include <limits>

namespace {
const QString DefaultBrowser = QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe");

// The default travels as text, so a missing key parses back to it. Text that is no number, or a
// number outside Int, also gives the default: a stored 40000 read as qint16 exceeds 32767 and is
// dropped, not wrapped.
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
    text.replace(QChar(0), QLatin1Char(' '));
    text = text.trimmed();
    // Compared before decoding, so a default stored as plain text, such as 30, never reaches the
    // decoder.
    if (text == defaultText)
        return text;
    bool ok = true;
    QString plain = DecodeIniText(text, &ok);
    // The flag lives in Program, so only the first undecodable value is warned about, however many
    // follow.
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
    QString sealed;
    try {
        sealed = SecretBox::Seal(plain);
    } catch (const SecretBox::KeyFileError& e) {
        // Nothing of the change is written rather than a role without its password.
        p.settings.abandon(QString::fromStdString(e.what()) + QStringLiteral("; nothing was written"));
        return;
    }
    WriteIniValue(p, section, key, sealed);
}

QString ReadIniSecret(Program& p, const QString& section, const QString& key)
{
    bool ok = true;
    const QString plain = SecretBox::Open(ReadIniValue(p, section, key, QString()), &ok);
    if (!ok)
        p.warn(QStringLiteral("[%1] %2 的密码无法解密（密钥文件不符），请重新输入密码").arg(section, key));
    return plain;
}

bool OpenSettingsFile(Program& p, QString* error)
{
    const bool force = qEnvironmentVariable("QUILLMOOR_FORCE_SETTINGS") == QLatin1String("1");
    p.settings.setOverwriteDamaged(force);
    // A failed load stops here even when forced; the force only lets a damaged file pass.
    if (!p.settings.load() || (p.settings.damaged() && !force)) {
        *error = p.settings.lastError();
        return false;
    }
    QString notice;
    const bool usable = SecretBox::CheckKeyFile(error, &notice);
    // Warned before returning, so the notice is shown even if the key file turns out unusable.
    if (!notice.isEmpty())
        p.warn(notice);
    return usable;
}

void LoadStartupSettings(Program& p)
{
    p.BrowserPath = ReadIniValue(p, UserInfoSection, QStringLiteral("BrowserUrl"), DefaultBrowser);
    p.HttpTimeOutMs = ReadIniInt32(p, UserInfoSection, QStringLiteral("TimeOut"), 5000);
    p.WebAddress = ReadIniValue(p, UserInfoSection, WebAddressKey, QString()).trimmed();
}
