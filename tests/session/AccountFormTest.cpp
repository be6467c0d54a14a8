// The account dialog's logic against the simulated portals: listing an account's servers,
// adding a role with its single login, changing one, and what it refuses.
#include "SimSession.h"

#include "program/Settings.h"
#include "session/AccountForm.h"
#include "session/ChannelLogin.h"
#include "session/GameEntry.h"
#include "session/PortalSettings.h"
#include "session/SessionKeeper.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

const QString Official = QStringLiteral("官网三国时代");
const QString Qihoo = QStringLiteral("360三国时代");
// What each simulated portal is expected to list, in this order.
const QStringList SimServers = {QStringLiteral("1区"), QStringLiteral("2区"), QStringLiteral("3区")};

// A channel whose login is not built yet (empty once every portal has its login).
QString UnbuiltChannel()
{
    // Picks the first channel in the table that has no login function. Callers test for an empty
    // result and leave out their check when every channel has one.
    for (const Channel& c : Channels())
        if (!c.login)
            return c.name;
    return {};
}

// The two page formats follow different rules. In the HTML list a name ends at "-" and is dropped
// from five characters on, so 双线12区 (five) goes and 电信四区 (four) stays. The JSON list has no such
// limit: 双线十二区 is five characters long and is kept.
TEST(ServerNamesOnPage, TakesShortNamesOfTheListAndThe360Realnames)
{
    const QString font = QStringLiteral("<font class=\"input_text\">");
    const QString list = font + QStringLiteral("1区-</font>") + font + QStringLiteral("双线12区-</font>") + font
        + QStringLiteral("-</font>") + font + QStringLiteral("电信四区-</font>") + font + QStringLiteral("坏的");
    // Five characters or more are skipped; an empty name is offered; a name without its end is not.
    EXPECT_EQ(ServerNamesOnPage(list), (QStringList{QStringLiteral("1区"), QString(), QStringLiteral("电信四区")}));
    EXPECT_EQ(ServerNamesOnPage(QStringLiteral(R"({"serverlist":[{"url":"u","realname":"1区"},{"realname":"双线十二区"}]})")),
              (QStringList{QStringLiteral("1区"), QStringLiteral("双线十二区")}));
    // A realname counts only inside a serverlist; the same key on its own yields nothing.
    EXPECT_TRUE(ServerNamesOnPage(QStringLiteral(R"({"realname":"1区"})")).isEmpty());   // no server list
    EXPECT_TRUE(ServerNamesOnPage(QString()).isEmpty());
}

TEST(AccountChannels, ListsEveryChannelThenTheUrlEntry)
{
    const QStringList channels = AccountChannels();
    // One more than the channel table, for the link entry added at the end. The cast makes both
    // sides signed, as QStringList::size() is.
    ASSERT_EQ(channels.size(), static_cast<qsizetype>(Channels().size()) + 1);
    EXPECT_EQ(channels.first(), Official);
    EXPECT_EQ(channels.last(), UrlOnlyChannel);
    EXPECT_TRUE(channels.contains(QStringLiteral("机锋帐号三国时代")));
}

class AccountFormTest : public ::testing::Test {
protected:
    QString stored(int role, const char* key) { return ReadIniValue(s.p, RoleSection(role), QString::fromLatin1(key), QStringLiteral("<none>")); }
    // Types the account in and presses the button until the servers are listed.
    void fetch(AccountForm& form, const QString& channel, const QString& user, const QString& password)
    {
        // Editing the channel, user or password closes an open server list, so all three are
        // filled in before the button is pressed.
        form.setChannel(channel);
        form.setUser(user);
        form.setPassword(password);
        QString message;
        // The first confirm only lists the servers and returns false even when that works. Success
        // shows in the message: PickServer here, CheckAccount when the portal turns the account
        // down.
        EXPECT_FALSE(form.confirm(true, message));
        EXPECT_EQ(message, AccountForm::PickServer);
    }
    // GoogleTest builds a new fixture for each test, so roles and live session do not carry over.
    SimSession s;
};

TEST_F(AccountFormTest, AddsAnOfficialRoleWithItsServerLogsItInAndGivesItTheDefaults)
{
    AccountForm form(s.p);
    fetch(form, Official, QStringLiteral(" zhao "), QStringLiteral("demo-zhao"));
    EXPECT_EQ(form.user(), QStringLiteral("zhao"));   // trimmed
    EXPECT_EQ(form.servers(), SimServers);
    EXPECT_TRUE(form.serverListEnabled());
    EXPECT_EQ(s.p.RoleCount, 0);

    QString message;
    EXPECT_FALSE(form.confirm(true, message));   // no server picked yet
    EXPECT_EQ(message, AccountForm::FillEverything);
    form.setServer(QStringLiteral("1区"));
    EXPECT_TRUE(form.confirm(true, message));
    EXPECT_TRUE(message.isEmpty());

    ASSERT_EQ(s.p.RoleCount, 1);
    const RoleRecord& r = s.p.role(1);
    EXPECT_EQ(r.GameCop, Official);
    EXPECT_EQ(r.GameServer, QStringLiteral("1区"));
    EXPECT_EQ(r.GameUser, QStringLiteral("zhao"));
    EXPECT_EQ(r.GamePlayerName, QStringLiteral("赵安"));   // the single login entered the game
    EXPECT_EQ(s.p.CurrentRole, 1);
    EXPECT_TRUE(r.GameUrl.startsWith(s.server.url(QStringLiteral("s1")) + QStringLiteral("/sanguo/")));

    s.tp.reload();
    EXPECT_EQ(s.p.RoleCount, 1);
    EXPECT_EQ(s.p.role(1).GamePwd, QStringLiteral("demo-zhao"));
    EXPECT_NE(stored(1, "GamePwd"), QStringLiteral("demo-zhao"));   // sealed in the file
    EXPECT_EQ(stored(1, "GameServer"), QStringLiteral("1区"));
    EXPECT_EQ(stored(1, "GamePlayerName"), QStringLiteral("赵安"));
    EXPECT_EQ(stored(1, "Building"), QStringLiteral("1111111111"));
    EXPECT_EQ(stored(1, "ZengSong"), QStringLiteral(",,"));
}

TEST_F(AccountFormTest, ListsThe360ServersAndDropsTheLiveSessionItReplaced)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    qint16 nation = 5;
    LoginRole(s.p, 1, nation);
    s.p.CurrentRole = 1;
    // The session has to be live at this point, or finding it empty at the end would prove
    // nothing.
    ASSERT_FALSE(s.p.GatewayUrl.isEmpty());

    AccountForm form(s.p);
    fetch(form, Qihoo, QStringLiteral("li"), QStringLiteral("demo-li"));
    EXPECT_EQ(form.servers(), SimServers);
    // The portal login started a new client: the role logged in before must log in again.
    EXPECT_TRUE(s.p.GatewayUrl.isEmpty());
    // Zero means that no role is current.
    EXPECT_EQ(s.p.CurrentRole, 0);
}

// Each case fails at a different stage: an empty or blank field before any login, a wrong password
// at the portal, an unbuilt channel by its own message. None of them may open the server list or
// leave a role behind.
TEST_F(AccountFormTest, RefusesWhatIsMissingOrWrongAndStoresNothing)
{
    struct Case {
        QString channel, user, password;
        QString message;
    };
    const Case cases[] = {
        {Official, QString(), QStringLiteral("pw"), AccountForm::FillEverything},
        {Official, QStringLiteral("zhao"), QStringLiteral("  "), AccountForm::FillEverything},
        {QString(), QStringLiteral("zhao"), QStringLiteral("demo-zhao"), AccountForm::FillEverything},
        {Official, QStringLiteral("zhao"), QStringLiteral("wrong"), AccountForm::CheckAccount},
        {Qihoo, QStringLiteral("li"), QStringLiteral("wrong"), AccountForm::CheckAccount},
        {UrlOnlyChannel, QStringLiteral("not a link"), QString(), AccountForm::FillEverything},   // no server typed
    };
    // Copied into a vector because the unbuilt-channel case can be added only while such a channel
    // exists.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (!UnbuiltChannel().isEmpty())
        all.push_back({UnbuiltChannel(), QStringLiteral("qq"), QStringLiteral("pw"), QStringLiteral("暂不支持此渠道登录")});
    for (const Case& c : all) {
        // A new form for each case, so no text or open list is left over from the one before.
        AccountForm form(s.p);
        form.setChannel(c.channel);
        form.setUser(c.user);
        form.setPassword(c.password);
        QString message;
        EXPECT_FALSE(form.confirm(true, message)) << c.channel << " " << c.user;
        // Compared by its beginning, since a message may go on with further detail.
        EXPECT_TRUE(message.startsWith(c.message)) << c.channel << " " << c.user << ": " << message;
        EXPECT_FALSE(form.serverListEnabled());
    }
    // For the link entry the user box holds the link. With a server typed in, the check for
    // missing fields passes and the link itself is judged: a file: address is refused.
    AccountForm url(s.p);
    url.setChannel(UrlOnlyChannel);
    url.setUser(QStringLiteral("file:///etc/passwd"));
    url.setServerText(QStringLiteral("1区"));
    QString message;
    EXPECT_FALSE(url.confirm(true, message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("登录Url")));
    EXPECT_EQ(s.p.RoleCount, 0);
    // The key is missing altogether, so the refused attempts did not even store a count.
    EXPECT_FALSE(s.p.settings.value(UserInfoSection, QStringLiteral("ListCount")).has_value());
}

// The server list belongs to the account it was fetched for. A real change of user or channel
// closes it, and the next confirm fetches again instead of saving; setting the same text changes
// nothing.
TEST_F(AccountFormTest, EditingTheAccountAsksForTheServersAgain)
{
    AccountForm form(s.p);
    fetch(form, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"));
    form.setUser(QStringLiteral("zhao"));   // the same text: the list stays
    EXPECT_TRUE(form.serverListEnabled());
    form.setUser(QStringLiteral("qian"));
    EXPECT_FALSE(form.serverListEnabled());
    form.setPassword(QStringLiteral("demo-qian"));
    QString message;
    // The first argument tells whether messages may be shown. With false the fetch still runs and
    // opens the list, but the message stays empty.
    EXPECT_FALSE(form.confirm(false, message));   // a fetch, not a save, and silent while hidden
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(form.serverListEnabled());
    form.setChannel(Qihoo);
    EXPECT_FALSE(form.serverListEnabled());
}

TEST_F(AccountFormTest, ChangingARoleKeepsItsPasswordAndEverySetting)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    RoleRecord& r = s.p.role(1);
    r.TaskList = QStringLiteral("1010");
    r.Building = QStringLiteral("0000000020,3");
    r.ChuZhengCount = 1;
    r.ChuZhengList = {QueueEntry{QStringLiteral("a,b,c")}};
    r.GameUrl = QStringLiteral("http://stale.invalid/s9/sanguo/index.jsp");
    SaveRoleSettings(s.p, 1, SaveRewrite);

    // Opening fetches the servers with the stored password and picks the role's server.
    AccountForm form(s.p, 1);
    EXPECT_TRUE(form.changeMode());
    EXPECT_TRUE(form.openingMessage().isEmpty());
    EXPECT_TRUE(form.serverListEnabled());
    EXPECT_EQ(form.servers(), SimServers);
    EXPECT_EQ(form.server(), QStringLiteral("1区"));
    EXPECT_EQ(form.user(), QStringLiteral("zhao"));
    EXPECT_TRUE(form.keepsStoredPassword());

    form.setServer(QStringLiteral("2区"));
    form.setUser(QStringLiteral("qian"));
    form.setPassword(QStringLiteral("wrong"));
    QString message;
    EXPECT_FALSE(form.confirm(true, message));
    EXPECT_EQ(message, AccountForm::CheckAccount);
    form.setPassword(QStringLiteral("demo-qian"));
    EXPECT_FALSE(form.confirm(true, message));
    form.setServer(QStringLiteral("2区"));
    EXPECT_TRUE(form.confirm(true, message));

    EXPECT_EQ(s.p.RoleCount, 1);
    s.tp.reload();
    const RoleRecord& changed = s.p.role(1);
    EXPECT_EQ(changed.GameUser, QStringLiteral("qian"));
    EXPECT_EQ(changed.GamePwd, QStringLiteral("demo-qian"));
    EXPECT_EQ(changed.GameServer, QStringLiteral("2区"));
    EXPECT_EQ(changed.GamePlayerName, QStringLiteral("钱明"));
    EXPECT_TRUE(changed.GameUrl.contains(QStringLiteral("//s2.")));
    EXPECT_EQ(changed.TaskList, QStringLiteral("1010"));
    EXPECT_EQ(changed.Building, QStringLiteral("0000000020,3"));
    ASSERT_EQ(changed.ChuZhengCount, 1);
    EXPECT_EQ(changed.ChuZhengList[0].definition, QStringLiteral("a,b,c"));
}

TEST_F(AccountFormTest, AUrlRoleShowsItsLinkAndKeepsItsPasswordWhenChanged)
{
    s.addRole(1, UrlOnlyChannel, QString(), QStringLiteral("kept"), QStringLiteral("2区"));
    s.p.role(1).GameUrl = QStringLiteral("http://127.0.0.1:1/s2/sanguo/index.jsp?userName=a");
    s.p.role(1).GamePlayerID = QStringLiteral("a");
    SaveRoleSettings(s.p, 1, SaveRewrite);

    AccountForm form(s.p, 1);
    EXPECT_TRUE(form.urlEntry());
    // A link role has no user name, so the user box shows its link instead.
    EXPECT_EQ(form.user(), s.p.role(1).GameUrl);
    EXPECT_TRUE(form.serverText().isEmpty());   // the server box is not filled from the role
    EXPECT_EQ(form.portalAddress(), AccountForm::UrlHint);
    EXPECT_TRUE(s.log().isEmpty());              // nothing fetched for a link

    QString message;
    // The link is there but the server text is empty, and that alone is enough for a refusal.
    EXPECT_FALSE(form.confirm(true, message));
    EXPECT_EQ(message, AccountForm::FillEverything);
    const QString link = QStringLiteral("http://127.0.0.1:1/s2/sanguo/index.jsp?userName=b");
    form.setUser(link);
    form.setServerText(QStringLiteral(" 2区 "));
    // True on the first press: a link entry has no server list to fetch, so there is no PickServer
    // round. The typed server is trimmed from " 2区 " to 2区.
    EXPECT_TRUE(form.confirm(true, message));
    const RoleRecord& r = s.p.role(1);
    EXPECT_EQ(r.GameUrl, link);
    // The text of the user box is stored as GameUrl and does not end up in GameUser as well.
    EXPECT_TRUE(r.GameUser.isEmpty());
    EXPECT_EQ(r.GameServer, QStringLiteral("2区"));
    EXPECT_EQ(r.GamePwd, QStringLiteral("kept"));
    EXPECT_TRUE(r.GamePlayerID.isEmpty());   // another link may be another account
}

TEST_F(AccountFormTest, ThePortalAddressFollowsTheChannel)
{
    AccountForm form(s.p);
    form.setChannel(Official);
    EXPECT_EQ(form.portalAddress(), s.server.url(QStringLiteral("official")) + QStringLiteral("/game_gateway/webgame_sanguo/login2.jsp?channel=null"));
    form.setChannel(QStringLiteral("机锋帐号三国时代"));
    EXPECT_EQ(form.portalAddress(), s.server.url(QStringLiteral("gfan")) + QStringLiteral("/sgsd/"));
    if (!UnbuiltChannel().isEmpty()) {
        form.setChannel(UnbuiltChannel());
        EXPECT_TRUE(form.portalAddress().startsWith(QStringLiteral("暂不支持此渠道登录")));
    }
    form.setChannel(Qihoo);
    EXPECT_TRUE(form.portalAddress().isEmpty());
}

// Without settings no channel has an address: each refuses to log in, in play and in the
// account dialog, with a line that names the setting, and sends nothing anywhere.
TEST(ChannelAddresses, AChannelWhoseAddressIsNotSetRefusesNamingTheSetting)
{
    TestProgram tp;
    tp.p.RoleCount = 1;
    RoleRecord& r = tp.p.role(1);
    r.GameUser = QStringLiteral("ann");
    r.GamePwd = QStringLiteral("pw");
    r.GameServer = QStringLiteral("1区");
    for (const Channel& c : Channels()) {
        ASSERT_FALSE(c.addressKeys.isEmpty()) << c.name.toStdString();
        const QString refusal = MissingAddressMessage(c.name, c.addressKeys.first());
        EXPECT_TRUE(refusal.contains(c.addressKeys.first())) << refusal.toStdString();
        tp.host.logLines.clear();
        r.GameCop = c.name;
        qint16 nation = DefaultNation;
        ChannelLogin(tp.p, 1, nation);
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
        ASSERT_EQ(tp.host.logLines.size(), 1) << c.name.toStdString();
        EXPECT_TRUE(tp.host.logLines[0].endsWith(refusal)) << tp.host.logLines[0].toStdString();

        AccountForm form(tp.p);
        form.setChannel(c.name);
        form.setUser(QStringLiteral("ann"));
        form.setPassword(QStringLiteral("pw"));
        EXPECT_EQ(form.portalAddress(), refusal);
        QString message;
        EXPECT_FALSE(form.confirm(true, message));
        EXPECT_EQ(message, refusal);
    }
    // Each of a channel's addresses is needed: the one still missing is named.
    WriteIniValue(tp.p, UserInfoSection, NineOneAccountKey, QStringLiteral("https://passport.example"));
    EXPECT_EQ(ChannelNotReady(tp.p, *FindChannel(QStringLiteral("91三国时代"))),
              MissingAddressMessage(QStringLiteral("91三国时代"), NineOneSiteKey));
}

}  // namespace
