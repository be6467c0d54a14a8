#pragma once
// One role through each channel portal of the demo world besides the official and 360 ones
// (both 9game account kinds, both 9game games), as the account dialog stores it.
#include <ostream>

struct ChannelRole {
    const char* channel;
    const char* user;
    const char* password;
    const char* server;
    const char* player;          // the character the demo world gives the account
    const char* portalRequest;   // the request that carries the credentials, in the sim's log
};

inline void PrintTo(const ChannelRole& role, std::ostream* os) { *os << role.channel; }

inline const ChannelRole DemoChannelRoles[] = {
    {"9游三国时代-UC", "han", "demo-han", "2区", "韩当", "POST /uc/login/commit"},
    {"9游新佣兵三国-UC", "han", "demo-han", "2区", "韩当", "POST /uc/login/commit"},
    {"9游三国时代-九游", "zheng", "demo-zheng", "3区", "郑和", "POST /uc/login/commit"},
    {"9游新佣兵三国-九游", "zheng", "demo-zheng", "3区", "郑和", "POST /uc/login/commit"},
    {"腾讯三国时代", "20250001", "demo-qq", "1区", "冯云", "POST /qq/handleLogin"},
    {"微博帐号三国时代", "chu", "demo-chu", "2区", "褚良", "POST /weibo/signin"},
    {"91三国时代", "wei", "demo-wei", "1区", "卫青", "GET /91passport/AjaxAction/AC_userlogin.ashx"},
};
