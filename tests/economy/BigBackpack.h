#pragma once
// A backpack of more items than the role's table holds: 130 stones "石0" .. "石129" (aid "a" +
// number, in the cell of that number), answered for every backpack read.
#include "support/GameWorld.h"

inline void ScriptBackpackOf130Stones(GameWorld& w)
{
    QByteArray stones;
    for (int i = 0; i < 130; ++i)
        stones += (i ? "," : "") + QStringLiteral(R"({"name":"石%1","index":%1,"aid":"a%1","num":1,"canUse":0,"isTuzhi":0})").arg(i).toUtf8();
    w.script("serverType=beibao&eventID=1",
             Ok(R"("yuanbao":0,"block":{"nowLijing":0,"nowCellCount":130,"maxCellCount":150,"maxCount":150,"beibao":[[],[],[],[)"
                + stones + "],[]]}"));
}
