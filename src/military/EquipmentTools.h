#pragma once
#include <QString>

struct Program;

// The two manual tools for the pieces the user picked (the role's equipment work list):
// strengthening at the blacksmith while the success rate is high enough, and smelting spare
// pieces into them while the gain is large enough. Both read what the generals wear first and
// work on those pieces, the lowest use level first; a picked piece no general wears is logged
// and passed over.

// Smelts a spare piece into a worn one; logs the judged answer and, on success, reads the
// contribution again. True on success.
bool Smelt(Program& p, quint8 role, const QString& spareId, const QString& wornId, const QString& generalId,
           const QString& wornName, int powerBefore, int gain, const QString& spareName);

// One strengthening of a worn piece, logged with its result. Succeeded when the piece has the
// power it should have afterwards; Failed when the game tried and the piece stayed as it was;
// Refused when the game turned the request down.
enum class StrengthenResult { Succeeded, Failed, Refused };
StrengthenResult Strengthen(Program& p, quint8 role, const QString& wornId, const QString& generalId,
                            const QString& wornName, int powerBefore, int powerAdded, const QString& itemName,
                            int itemsLeft, int count = 0);

// "开 始 强 化": `rateText` is the minimum success rate ("80%"; 0 or none means 80);
// `buyItems` buys missing strengthening items from the shop. False when it stopped for lack
// of items or on an error.
bool RunStrengthening(Program& p, quint8 role, const QString& rateText, bool buyItems);
// "开 始 熔 炼": `gainText` is the minimum power gain of one smelt (0 or none means 1).
// False when it ended on an error ("装备熔炼失败").
bool RunSmelting(Program& p, quint8 role, const QString& gainText);
