#pragma once
#include <QtGlobal>

struct Program;

// Friends and gifts: the day's gifts to friends, new friends from the chat channel, and the
// roles of one nation made friends of each other.

// Task 11: sends the day's gifts after the `ZengSong` setting; sets GiftDue.
void SendGifts(Program& p, quint8 role);
// Task 13: asks players of the role's nation seen in the chat to be friends; sets AddFriendDue.
void AddFriendsFromChat(Program& p, quint8 role);
// Asks every other configured role of the same server and nation that is no friend or enemy yet.
void AddOwnRolesAsFriends(Program& p, quint8 role);
