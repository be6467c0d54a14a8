#pragma once
#include <QtGlobal>

struct Program;

// The hospital pass before a dispatch: every general of the roster whose health state is one
// of the role's `YiGuanYL` states (see NeedsCure; default "中毒,濒死") is cured for copper, after
// being recalled when it is stationed with an ally. Only idle generals are cured; a cured one
// reads healthy in the roster until the next refresh.
//
// True when every cure attempted succeeded (also when none was needed); false when one was
// refused or the copper did not cover it, so a general still poisoned is never taken for
// cured. Throws GameError 10004 "召回武将失败" when a recall is refused.
bool CureWj(Program& p, quint8 role);
