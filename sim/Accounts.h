#pragma once
// The demo accounts every world has, and more accounts from a JSON file.
#include "sim/World.h"

#include <QJsonValue>
#include <QString>

#include <vector>

namespace sim {

struct DemoAccount {
    Portal portal;
    const char* user;
    const char* password;
    const char* serverId;     // where its character lives; null for a new account
    const char* playerName;
    int nation;
    int vipLevel = 0;
};

// Official and 360 accounts, each portal with one character already created and one new
// account that must create its character; one account with a character on every other portal.
const std::vector<DemoAccount>& DemoAccounts();

// Adds the demo accounts the world does not have yet (a loaded world keeps its own state).
void AddDemoAccounts(World& world);
// The demo characters' social start: those on one server are friends (so their gifts go
// round), and each has its VIP level. Adds only what is missing.
void SetUpDemoSociety(World& world);
// The demo's expeditions: battles come back within seconds (half a second a march minute), and
// 钱明 of 2区 holds five surprise-attack orders ("偷袭令"), so surprise targets show up, and 李智
// of 1区 is offered a prestige quest of three stars or more.
void SetUpDemoExpeditions(World& world);
constexpr qint64 kDemoMarchMinuteMs = 500;
// The gift setting (`ZengSong`) a demo role starts with: a friend who is a player of the world
// if it has one (else its first friend) chosen, flowers, the send-count item used; ",," for an
// account without a character.
QString DemoGiftSetting(World& world, const QString& user);

// A new world with the demo accounts.
World MakeDemoWorld(quint64 seed = 1);

// {"accounts":[{"portal":"official"|"360"|"gfan"|"uc"|"9game"|"qq"|"weibo"|"91","user":..,"password":..,
//   "gameUser":..(optional), "checkCode":true (optional: the 91 service always asks for a check code),
//   "players":[{"server":"s1","name":..,"nation":1..3}] (optional)}, ...]}, or just the list.
// Existing accounts get the file's password; listed characters are created when missing.
// Throws std::runtime_error naming the entry at fault.
void AddAccountsFromJson(World& world, const QJsonValue& json);
void LoadAccountsFile(World& world, const QString& path);

}  // namespace sim
