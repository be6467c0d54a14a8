#pragma once
#include <QString>

struct Program;
struct RoleRecord;

inline const QString UserInfoSection = QStringLiteral("UserInfo");
QString RoleSection(int role);   // "Role" + n

// Reads one value: decoded, or the plain default text when the key is missing (a stored value
// equal to the default is returned as it stands). The whole value is read, however long.
QString ReadIniValue(Program& p, const QString& section, const QString& key, const QString& defaultText);
qint16 ReadIniInt16(Program& p, const QString& section, const QString& key, qint16 defaultValue);
qint32 ReadIniInt32(Program& p, const QString& section, const QString& key, qint32 defaultValue);

// Encodes and writes one value (one atomic file write unless a batch is open).
void WriteIniValue(Program& p, const QString& section, const QString& key, const QString& value);
// The profile function's "null key": removes the whole section.
void DeleteIniSection(Program& p, const QString& section);

// Secrets go through the secret box before the value encoding. When the key file cannot be
// read or made, nothing of the running batch is written (the write fails with the reason).
void WriteIniSecret(Program& p, const QString& section, const QString& key, const QString& plain);
QString ReadIniSecret(Program& p, const QString& section, const QString& key);
// The keys whose values are secrets ("GamePwd", "GameUrl"), in any case.
bool IsSecretKey(const QString& key);

// Reads Setting.ini for a start-up or a command. False, with a one-line reason naming the file,
// when it cannot be read, holds text but no settings (unless $QUILLMOOR_FORCE_SETTINGS is 1:
// then a copy is kept at the first write, which starts it anew), or the key file is unusable.
bool OpenSettingsFile(Program& p, QString* error);

// Start-up: RoleCount (cut to the capacity; the Role sections there are counted when
// "ListCount" is missing or unusable), QuestionTime and roles 1 .. RoleCount. Secrets that do
// not open with the key file stay in each role's unopenedSecrets (one warning names them).
void LoadAllSettings(Program& p);
// "BrowserUrl", "TimeOut" and "WebAddress", read before the HTTP client exists.
void LoadStartupSettings(Program& p);

enum SaveMode : qint16 { SaveRewrite = 1, SaveResetDefaults = 2, SaveRemove = 3 };
// Rewrites (1), resets to the defaults and rewrites (2) or removes (3) the role's section,
// always writing "ListCount" first. One file write, refused whole when another program changed
// "ListCount" since this one read it.
void SaveRoleSettings(Program& p, quint8 role, qint16 mode);

// Removes role i (1-based) as the "删除" button does: the small-account marks lose position i,
// the records after it move down one (their sections rewritten), the last section goes.
// One file write. False, with the reason in why (else warned), when i is not a configured role,
// another program is using the settings file (its roles would move under it), or another
// program changed the role list.
bool RemoveRole(Program& p, int i, QString* why = nullptr);
