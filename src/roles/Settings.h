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

// Secrets go through the secret box before the value encoding.
void WriteIniSecret(Program& p, const QString& section, const QString& key, const QString& plain);
QString ReadIniSecret(Program& p, const QString& section, const QString& key);

// Start-up: RoleCount (cut to the capacity), QuestionTime and roles 1 .. RoleCount.
void LoadAllSettings(Program& p);
// "BrowserUrl" and "TimeOut", read before the HTTP client exists.
void LoadStartupSettings(Program& p);

enum SaveMode : qint16 { SaveRewrite = 1, SaveResetDefaults = 2, SaveRemove = 3 };
// Rewrites (1), resets to the defaults and rewrites (2) or removes (3) the role's section,
// always writing "ListCount" first. One file write.
void SaveRoleSettings(Program& p, quint8 role, qint16 mode);

// Removes role i (1-based) as the "删除" button does: the small-account marks lose position i,
// the records after it move down one (their sections rewritten), the last section goes.
// One file write. False when i is not a configured role.
bool RemoveRole(Program& p, int i);
