#pragma once
#include <QString>

struct Program;

// The tavern (酒馆): reading what it offers, recruiting the wanted generals, and refreshing
// the offer with recruitment scrolls (招贤书), bought with yuanbao when allowed.

// Logs the role in and notes its scrolls, yuanbao, tavern level, the price of the large scroll
// pack, and what the role can still afford (recruitments possible, scroll purchase cells).
void TavernStatus(Program& p, quint8 role);

// Recruits every general of at least `wanted` quality that the tavern answer loaded in Js slot
// 0 offers; `best` rises to the best quality offered. The text lists the generals the game let
// the role recruit ("刷到武将：name[quality]；…"), empty when none.
QString ScanTavern(Program& p, quint8 role, int wanted, int& best);

// Reads the tavern and refreshes it, up to `remaining` times, until a wanted general was
// recruited; when the scrolls run out they are bought if `buy`. `label` starts the log lines.
// Returns the best quality seen. Notes the next free refresh.
int AutoRecruit(Program& p, quint8 role, int wanted, int remaining, bool buy, const QString& label);

// Recruits the offered generals whose arm occurs in `arms` (no items spent) until the roster
// holds `limit` generals (0: the tavern's maximum). True when that many are there.
bool RecruitByArm(Program& p, quint8 role, const QString& arms, int limit);

// Runs the role's active recruitment settings (`RecruitState`), with the padding accounts
// marked in `AutoShuaJiangLitleStr` when the settings have padding qualities.
void RunRecruitment(Program& p, quint8 role);
