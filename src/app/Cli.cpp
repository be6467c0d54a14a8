#include "app/Cli.h"

#include "ground/Clock.h"
#include "ground/Host.h"
#include "ground/Wait.h"
#include "net/HttpProxy.h"
#include "ops/Ops.h"
#include "ops/Webhook.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/WebAddress.h"
#include "session/ChannelLogin.h"
#include "session/GameEntry.h"
#include "session/SessionKeeper.h"
#include "store/IniDocument.h"
#include "store/SecretBox.h"
#include "web/WebOrigins.h"
#include "web/http/WebService.h"

#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

CliProgram::CliProgram(const QString& dir) : p(clock, host, dir)
{
    p.warn = [](const QString& text) { std::fprintf(stderr, "quillmoor: %s\n", qPrintable(text)); };
}

// The settings file must open first, since both load steps work from it. On failure nothing is
// loaded, and the callers print the error and stop before touching a role or setting.
bool CliProgram::load(QString* error)
{
    if (!OpenSettingsFile(p, error))
        return false;
    LoadStartupSettings(p);
    LoadAllSettings(p);
    return true;
}

namespace {

// Writes UTF-8 bytes whatever the locale, so Chinese server and player names come out unchanged.
void Print(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

// Returns one line without its line ending; the loop removes the carriage return that a
// Windows-style ending leaves behind. End of input gives an empty string, which callers cannot
// tell from an empty line.
QString ReadStdinLine()
{
    std::string line;
    std::getline(std::cin, line);
    QString text = QString::fromUtf8(line.c_str());
    while (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// --name value pairs after the command words.
bool ParseOptions(const QStringList& args, int from, QHash<QString, QString>& out, QString& error)
{
    // Each round takes a name and its value. In "--user li --name" the last word has no value, so
    // it is reported as the unexpected argument. A repeated option keeps its last value.
    for (int i = from; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("--")) || i + 1 >= args.size()) {
            error = QStringLiteral("unexpected argument '%1'").arg(a);
            return false;
        }
        out.insert(a.mid(2), args[++i]);
    }
    return true;
}

// Roles are numbered from 1 to RoleCount, and the printed number is the one "roles remove"
// expects.
int ListRoles(Program& p)
{
    if (p.RoleCount == 0) {
        Print(QStringLiteral("no roles"));
        return 0;
    }
    for (int n = 1; n <= p.RoleCount; ++n) {
        const RoleRecord& r = p.role(n);
        QString line = PadText(QString::number(n), 4) + PadText(r.GameCop, 16) + PadText(r.GameServer, 12)
                       + PadText(r.GamePlayerName, 20) + r.GamePlayerNation;
        // A secret the key file does not open is kept; the password must be typed again.
        if (r.unopenedSecrets.contains(QStringLiteral("GamePwd")))
            line += QStringLiteral("  (password does not open with this key file: type it again with "
                                   "'quillmoor settings set %1 GamePwd -')")
                        .arg(RoleSection(n));
        Print(line.trimmed());
    }
    return 0;
}

// The URL-only channel is not taken from the Channels() table, so it is appended here to be
// accepted and listed with the others.
QStringList ChannelNames()
{
    QStringList names;
    for (const Channel& c : Channels())
        names << c.name;
    return names << UrlOnlyChannel;
}

// Everything that can be checked from the arguments is checked before the password is read, so a
// mistake is reported without waiting on stdin. Only then is the next role slot filled and saved.
int AddRole(Program& p, const QStringList& args)
{
    QHash<QString, QString> opt;
    QString error;
    if (!ParseOptions(args, 1, opt, error))
        return UsageError(QStringLiteral("roles add: ") + error);
    // A value of blanks counts as missing, because the fields are stored trimmed and would end up
    // empty.
    for (const char* required : {"channel", "user", "server"})
        if (opt.value(QLatin1String(required)).trimmed().isEmpty())
            return UsageError(QStringLiteral("roles add: --%1 is required").arg(QLatin1String(required)));
    for (auto it = opt.cbegin(); it != opt.cend(); ++it)
        if (!QStringList{"channel", "user", "server", "url", "name"}.contains(it.key()))
            return UsageError(QStringLiteral("roles add: unknown option --%1").arg(it.key()));
    const QString channel = opt.value(QStringLiteral("channel")).trimmed();
    if (!ChannelNames().contains(channel))
        return UsageError(QStringLiteral("roles add: '%1' is not a channel; the channels are: %2")
                              .arg(channel, ChannelNames().join(QStringLiteral(", "))));
    const bool urlOnly = channel == UrlOnlyChannel;
    if (urlOnly && opt.value(QStringLiteral("url")).trimmed().isEmpty())
        return UsageError(QStringLiteral("roles add: the channel %1 enters only through --url").arg(channel));
    // Checked before the slot is touched: the new role takes number RoleCount + 1, which must not
    // exceed the capacity.
    if (p.RoleCount >= p.capacity)
        return Failure(QStringLiteral("已达到帐号上限，不能再新增了。"));
    // The password is kept exactly as typed, unlike the other fields, since blanks at its ends may
    // belong to it. A URL-only role has none, so stdin is not read.
    const QString password = urlOnly ? QString() : ReadStdinLine();
    if (!urlOnly && password.isEmpty())
        return Failure(QStringLiteral("roles add: the channel %1 logs in with a password: give it on stdin").arg(channel));
    const int n = p.RoleCount + 1;
    RoleRecord& r = p.role(n);
    // Resets the slot to defaults, so nothing left in it from an earlier role carries over into
    // the new one.
    r = RoleRecord{};
    r.GameCop = channel;
    r.GameUser = opt.value(QStringLiteral("user")).trimmed();
    r.GameServer = opt.value(QStringLiteral("server")).trimmed();
    r.GameUrl = opt.value(QStringLiteral("url")).trimmed();
    r.GamePlayerName = opt.value(QStringLiteral("name")).trimmed();
    r.GamePwd = password;
    p.RoleCount = static_cast<qint16>(n);
    SaveRoleSettings(p, static_cast<quint8>(n), SaveResetDefaults);
    if (p.settings.lastWriteFailed())
        return Failure(QStringLiteral("roles add: ") + p.settings.lastError());
    Print(QStringLiteral("added role %1").arg(n));
    return 0;
}

// The settings whose values are addresses the program connects to are checked as they are set.
QString SettingValueProblem(const QString& key, const QString& value)
{
    if (value.isEmpty())
        return {};   // turns it off
    if (key.compare(QLatin1String("ProxyUrl"), Qt::CaseInsensitive) == 0)
        return ProxyUrlProblem(value);
    if (key.compare(WebhookUrlKey, Qt::CaseInsensitive) == 0)
        return Webhook::UrlProblem(value);
    if (key.compare(WebAddressKey, Qt::CaseInsensitive) == 0)
        return WebAddressProblem(value);
    if (key.compare(WebOriginKey, Qt::CaseInsensitive) == 0)
        for (const QString& origin : value.split(u',', Qt::SkipEmptyParts))
            if (const QString bad = WebOrigins::OriginProblem(origin.trimmed()); !bad.isEmpty())
                return bad;
    if (key.compare(KeepSessionsKey, Qt::CaseInsensitive) == 0 && value != u"0" && value != u"1")
        return KeepSessionsKey + QStringLiteral(" is 1 (each role keeps its game session) or 0 (one shared session)");
    for (const QString& limit : {SessionIdleMinutesKey, SessionMaxHoursKey}) {
        bool whole = false;
        if (key.compare(limit, Qt::CaseInsensitive) == 0 && (value.toInt(&whole) < 1 || !whole))
            return limit + QStringLiteral(" is a whole number of at least 1");
    }
    return {};
}

// args[0] is the word "remove" itself, hence the size of 2. This only makes sure that N is a
// number; whether such a role can be removed is decided by RemoveRole, which gives the reason in
// why.
int RemoveRoleCommand(Program& p, const QStringList& args)
{
    if (args.size() != 2)
        return UsageError(QStringLiteral("usage: roles remove N"));
    bool ok = false;
    const int n = args[1].toInt(&ok);
    if (!ok)
        return UsageError(QStringLiteral("roles remove: '%1' is not a number").arg(args[1]));
    QString why;
    if (!RemoveRole(p, n, &why))
        return Failure(QStringLiteral("roles remove: ") + why);
    if (p.settings.lastWriteFailed())
        return Failure(QStringLiteral("roles remove: ") + p.settings.lastError());
    Print(QStringLiteral("removed role %1").arg(n));
    return 0;
}
}

// Prints the message and returns the exit code, so a command can end with a single return
// statement. Code 2 means the command was typed wrongly, while Failure's 1 means it was understood
// but could not be carried out.
int UsageError(const QString& message)
{
    std::fprintf(stderr, "quillmoor: %s\n", qPrintable(message));
    return 2;
}

int Failure(const QString& message)
{
    std::fprintf(stderr, "quillmoor: %s\n", qPrintable(message));
    return 1;
}

// No arguments means "list". The word "list" with anything after it matches no branch and is
// reported as an unknown command.
int RunRolesCommand(const QString& programDir, const QStringList& args)
{
    CliProgram cli(programDir);
    QString error;
    if (!cli.load(&error))
        return Failure(error);
    if (args.isEmpty() || (args[0] == QLatin1String("list") && args.size() == 1))
        return ListRoles(cli.p);
    if (args[0] == QLatin1String("add"))
        return AddRole(cli.p, args);
    if (args[0] == QLatin1String("remove"))
        return RemoveRoleCommand(cli.p, args);
    return UsageError(QStringLiteral("unknown roles command '%1' (list, add, remove)").arg(args[0]));
}

int RunSettingsCommand(const QString& programDir, const QStringList& args)
{
    CliProgram cli(programDir);
    QString error;
    if (!cli.load(&error))
        return Failure(error);
    Program& p = cli.p;
    if (args.size() == 3 && args[0] == QLatin1String("get")) {
        const QString secret = QStringLiteral("settings get: %1 is a secret and is never shown").arg(args[2]);
        if (IsSecretKey(args[2]))
            return Failure(secret);
        const std::optional<QString> stored = p.settings.value(args[1], args[2]);
        if (!stored)
            return Failure(QStringLiteral("settings get: [%1] %2 is not set").arg(args[1], args[2]));
        const QString value = ReadIniValue(p, args[1], args[2], QString());
        if (SecretBox::IsSealed(value))
            return Failure(secret);
        Print(value);
        return 0;
    }
    if (args.size() == 4 && args[0] == QLatin1String("set")) {
        if (const QString bad = IniNameProblem(args[1], args[2]); !bad.isEmpty())
            return UsageError(QStringLiteral("settings set: ") + bad);
        const QString value = args[3] == QLatin1String("-") ? ReadStdinLine() : args[3];
        const QString problem = SettingValueProblem(args[2], value.trimmed());
        if (!problem.isEmpty())
            return UsageError(QStringLiteral("settings set: ") + problem);
        if (IsSecretKey(args[2]))
            WriteIniSecret(p, args[1], args[2], value);
        else
            WriteIniValue(p, args[1], args[2], value);
        if (p.settings.lastWriteFailed())
            return Failure(QStringLiteral("settings set: ") + p.settings.lastError());
        return 0;
    }
    return UsageError(QStringLiteral("usage: settings get SECTION KEY | settings set SECTION KEY VALUE"));
}
