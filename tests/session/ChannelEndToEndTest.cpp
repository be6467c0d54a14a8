// The 9game/UC, QQ, weibo and 91 logins against the simulated portals, as the session keeper
// drives them.
#include "SimSession.h"

#include "roles/Settings.h"
#include "session/AccountForm.h"
#include "session/SessionKeeper.h"
#include "shell/GameError.h"
#include "support/ChannelRoles.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Runs once for each row of the demo table, with a new simulated session every time.
class ChannelEndToEnd : public ::testing::TestWithParam<ChannelRole> {
protected:
    SimSession s;
};

TEST_P(ChannelEndToEnd, LogsInThroughThePortalThenThroughTheStoredUrl)
{
    const ChannelRole& c = GetParam();
    // The table holds plain UTF-8 strings, hence the conversion wherever a value is used.
    s.addRole(1, QString::fromUtf8(c.channel), QString::fromUtf8(c.user), QString::fromUtf8(c.password),
              QString::fromUtf8(c.server));
    EnsureLogin(s.p, 1);
    const RoleRecord& r = s.p.role(1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_EQ(r.GamePlayerName, QString::fromUtf8(c.player));
    EXPECT_FALSE(r.GameUrl.isEmpty());
    // The request must be seen in this first login, or its absence after the second one would mean
    // nothing.
    EXPECT_FALSE(s.log(QString::fromUtf8(c.portalRequest)).isEmpty());

    // With the session gone and the log emptied, the second login has to make do with the GameUrl
    // stored by the first, without asking the portal again.
    s.forgetSession();
    s.clearLog();
    EnsureLogin(s.p, 1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_TRUE(s.log(QString::fromUtf8(c.portalRequest)).isEmpty());
}

TEST_P(ChannelEndToEnd, AccountDialogListsTheServersAndAddsTheRole)
{
    const ChannelRole& c = GetParam();
    AccountForm form(s.p);
    form.setChannel(QString::fromUtf8(c.channel));
    EXPECT_TRUE(form.portalAddress().startsWith(s.server.baseUrl())) << form.portalAddress();
    form.setUser(QString::fromUtf8(c.user));
    form.setPassword(QString::fromUtf8(c.password));
    QString message;
    // False is the good outcome here: the first press lists the servers, the second saves the
    // role.
    EXPECT_FALSE(form.confirm(true, message));
    EXPECT_EQ(message, AccountForm::PickServer);
    EXPECT_EQ(form.servers(), (QStringList{QStringLiteral("1区"), QStringLiteral("2区"), QStringLiteral("3区")}));

    form.setServer(QString::fromUtf8(c.server));
    EXPECT_TRUE(form.confirm(true, message)) << message;
    EXPECT_EQ(s.p.RoleCount, 1);
    EXPECT_EQ(s.p.role(1).GamePlayerName, QString::fromUtf8(c.player));
}

// Each row in DemoChannelRoles gives two tests, so a new channel is covered by adding a row.
INSTANTIATE_TEST_SUITE_P(EveryChannel, ChannelEndToEnd, ::testing::ValuesIn(DemoChannelRoles));

}  // namespace
