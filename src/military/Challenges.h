#pragma once
#include <QString>

struct Program;

// The special expeditions the engine hands over (modes 5, 7, 8, 9): each reads the game's own
// state of its challenge, settles what is waiting (rewards, a lost pass, an award), keeps its
// queue entry's runs today in step with the game's count, starts the next round when it may,
// and sets the entry's next run. `entry` is the index in the role's ChuZhengList.

// The pass challenge 过关斩将 (mode 7): one general fights through eight passes. Rewards of a
// finished challenge are claimed (see DiscardGuoGuanRewards); a lost pass is retried three
// times and then given up; the first open pass is started with the entry's first general.
// A status answer without its block is looked at again in 10 minutes.
void DoGuoGuan(Program& p, quint8 role, int entry);
// Claims the waiting rewards of the status answer but those the user does not want
// (AutoDiuList), which the game drops. `answer` becomes the claim's answer. With nothing
// wanted the claim names no reward, and the discard is logged. False when the game refused
// the claim.
bool DiscardGuoGuanRewards(Program& p, quint8 role, QString& answer);

// The tower 修罗塔 (mode 8) and the tomb 洛神古墓 (mode 9): a team climbs floor after floor on
// its own. Rewards of a finished climb are claimed by floor (unwanted ones left to the game),
// then the generals get their troops and the challenge its reserve soldiers, and a new climb
// starts from the entry's floor while the day's chances last. The tower uses one extra-chance
// item a turn when its chances are used up. A status answer without its block is looked at
// again in 10 minutes.
void DoTower(Program& p, quint8 role, int entry);
void DoTowerTwo(Program& p, quint8 role, int entry);
// Trains the entry's reserve soldiers (fields 13..17) in the barracks and moves them into the
// challenge's pool, the highest tier first. False (logged) when the training fell short.
bool RecruitTowerBing(Program& p, quint8 role, const QString& definition);
bool RecruitTowerTwoBing(Program& p, quint8 role, const QString& definition);

// The escort 镖行天下 (mode 5): once a game day, between 11:00 and 11:30 by the server's
// clock, the entry's generals take the cart the government office's level allows; the award
// of a finished escort is claimed, and an escort under way is waited for.
void DoBiaoChe(Program& p, quint8 role, int entry);
// Trains the entry's reserve soldiers and moves them into the escort's pool, whatever the
// training gave.
void RecruitBiaoCheBing(Program& p, quint8 role, const QString& definition);

// Moves the entry's reserve of each arm from the highest tier of the challenge's pool
// (`poolQuery` lists it as "block.soldier[i].junyingNum"); `moveQuery` is the request the
// soldier kind, number and client type are added to.
void MoveReserveSoldiers(Program& p, const QString& definition, const QString& poolQuery, const QString& moveQuery);
