#pragma once
#include <QString>

struct Program;

// The role's generals, read from the game into the role record (generals, generalCount,
// generalCapacity, dispatchCities). Every military decision reads this roster.
//
// Rebuilds the roster from "junshi" event 1 (answer loaded in Js slot 0). While reading, a
// general whose loyalty is below the role's `AutoLoyalty` is given the last treasure the game
// offers for it (one per general per refresh). A caller that has just sent generals out passes
// when they return and their ids (a busy general without a timer among them gets that time);
// everyone else passes 0 and nothing. Does nothing when no role is logged in. When the answer
// names dispatch cities of role 1, small accounts' tribute queues aimed at them are woken.
void GetWjList(Program& p, quint8 role, double dispatchTime = 0, const QString& dispatchedIds = QString());
