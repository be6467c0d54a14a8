// The 9game/UC, QQ, weibo and 91 logins against the simulated portals, as the session keeper
// drives them.
#include "SimSession.h"

#include "roles/Settings.h"
#include "session/SessionKeeper.h"
#include "shell/GameError.h"

#include <gtest/gtest.h>

namespace {

struct ChannelRole {
    const char* channel;
    const char* user;
    const char* password;
    const char* server;
    const char* player;     // the character the demo world gives the account
    const char* portalPath; // where the credentials go
};

const ChannelRole Roles[] = {
    {"9游三国时代-UC", "wu", "demo-wu", "2区", "吴越", "POST /uc/login/commit"},
    {"9游新佣兵三国-UC", "wu", "demo-wu", "2区", "吴越", "POST /uc/login/commit"},
    {"9游三国时代-九游", "zheng", "demo-zheng", "3区", "郑和", "POST /uc/login/commit"},
    {"9游新佣兵三国-九游", "zheng", "demo-zheng", "3区", "郑和", "POST /uc/login/commit"},
    {"腾讯三国时代", "20250001", "demo-qq", "1区", "冯云", "POST /qq/handleLogin"},
    {"微博帐号三国时代", "chu", "demo-chu", "2区", "褚良", "POST /weibo/signin"},
    {"91三国时代", "wei", "demo-wei", "1区", "卫青", "GET /91passport/AjaxAction/AC_userlogin.ashx"},
};

class ChannelEndToEnd : public ::testing::TestWithParam<ChannelRole> {
protected:
    SimSession s;
};

TEST_P(ChannelEndToEnd, LogsInThroughThePortalThenThroughTheStoredUrl)
{
    const ChannelRole& c = GetParam();
    s.addRole(1, QString::fromUtf8(c.channel), QString::fromUtf8(c.user), QString::fromUtf8(c.password),
              QString::fromUtf8(c.server));
    EnsureLogin(s.p, 1);
    const RoleRecord& r = s.p.role(1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_EQ(r.GamePlayerName, QString::fromUtf8(c.player));
    EXPECT_FALSE(r.GameUrl.isEmpty());
    EXPECT_FALSE(s.log(QString::fromUtf8(c.portalPath)).isEmpty());

    s.forgetSession();
    s.clearLog();
    EnsureLogin(s.p, 1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_TRUE(s.log(QString::fromUtf8(c.portalPath)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryChannel, ChannelEndToEnd, ::testing::ValuesIn(Roles));

}  // namespace
