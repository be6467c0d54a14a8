#pragma once
#include <QString>

struct Program;
struct RoleRecord;

// The channel whose roles may enter only through their stored game URL.
inline const QString UrlOnlyChannel = QStringLiteral("直接使用Url注册");

// Character creation gives up (error 10004) at this many creation requests that did not
// yield a character: refusals, and acceptances that name no player.
inline constexpr int CreationAttemptLimit = 6;

// The account's session as the game's start page declares it in its inline script.
struct StartPage {
    QString userName;
    QString sname;     // server name, without its trailing "#"
    QString uuid;      // the account name when the page declares none
    QString pwd;       // session password issued by the portal
    QString version;
    QString channel;
    QString d;         // channel detail, used by character creation
};
// Throws LoginStepError when a variable is missing (for example on a portal's error page).
StartPage ReadStartPage(const QString& page);
// Only the account and the server (userName, sname): what decides whether the page may be
// entered, read before anything else so that a page of another server is recognised even
// when it lacks the session's variables.
StartPage ReadStartPageAccount(const QString& page);
// The session's variables (uuid, pwd, version, channel, d) into an account read before.
void ReadStartPageSession(const QString& page, StartPage& s);

// Whether a start page of this account and server may be entered for the role: a known
// server must contain the page's server name (an empty or "null" name always fits), a known
// account must be the page's.
bool StartPageFitsRole(const RoleRecord& role, const QString& userName, const QString& sname);

// The gateway's entry request and the character creation request.
QString EntryRequestBody(const StartPage& s);
QString CreationRequestBody(const StartPage& s, const QString& playerName, qint16 nation);

// Enters the game from its start page: derives the gateway, sends the entry request, creates
// a character when the account has none, plays the first tutorial steps of a new player and
// stores what it learned in the role and in its settings section. GatewayUrl is set on
// success and empty on any failure; a page of another account or server erases the role's
// stored URL. `page` is replaced by the last answer; nation 5 becomes 1 when a character is
// created.
void EnterGame(Program& p, QString& page, quint8 role, qint16& nation);

// Creates the account's character with random names, one creation request per name, then
// enters again and stores the new player id. Nations above 2 become 1 (also in `nation`).
// Returns the entry answer, which is loaded in Js slot 0. Throws GameError 10004 at the
// CreationAttemptLimit-th creation request that yields no character.
QString CreateRole(Program& p, quint8 role, const StartPage& session, qint16& nation);
