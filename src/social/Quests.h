#pragma once
#include <QString>

struct Program;

// The game's timed quests: lord quests (君主任务, task 14) run on their own; prestige (声望)
// and alliance (联盟) quests are carried out by expeditions against quest bandits, which the
// target search asks about. The item "无字天书" refreshes a quest list at once; it is used to
// fish for quests with at least the stars of the role's `GameTaskStar` ("prestige,alliance,
// lord", default "1,0,0"; at most five, the most a quest has), as long as each item brings a
// better quest than the one before.

// Task 14: claims finished lord quests, then starts the first quest on offer (after refreshing
// for stars with items while the day's refreshes are below five), and sets `LordQuestDue` to
// when there is something to do again: the running quest's end, the next automatic refresh,
// 210 minutes after a start refused for the office level or action points, or the next server
// day when the day's refreshes are used up. `LordQuestAwards` shows the current quest's rewards.
void DoLordQuests(Program& p, quint8 role);

// For the prestige bandit mode: claims a finished quest of `kind` ("shengwang" or "lianmeng"),
// refreshes the offer for stars with items, and returns now when a quest of the wanted stars
// waits for its bandit; otherwise when the game renews the offer. The queue entry `entry`
// keeps the day's first refresh count in its day counter and stamp.
double PrepareTaskQuest(Program& p, quint8 role, const QString& kind, int entry);
