#pragma once
#include <QtGlobal>

struct Program;

// The game's pending notifications ("hotspots"): friend requests, event prompts, war-report
// alerts and plain messages. Each entry carries a type, a follow-up query that opens it, a
// display text and an id that dismisses it. Follow-up and action queries handed out by the
// game are sent only as game requests ("serverType=...") to the live gateway; anything else is
// never sent. The caller has logged the role in.

// Accepts the role's pending friend requests (and follows event prompts), pass after pass
// until a pass accepts nothing, at most a few passes. True when a request was accepted.
bool AcceptHotspots(Program& p, quint8 role);

// Acts on every notification once: logs messages, accepts friend requests, follows event
// prompts and opens pending war reports (one log line each, claiming a war report's lottery),
// dismissing what it has dealt with. What the game leaves in the list (messages, reports it
// carries, notifications of a type this program does not know, shown whole) is told once while
// it stays there.
void CheckNotifications(Program& p, quint8 role);
