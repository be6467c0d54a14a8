#pragma once
#include <QString>

struct Program;

// The game gateway of a stored game URL: everything before the first "/sanguo" of its path,
// then "/http.do". Empty when the path has no "/sanguo".
QString GatewayFromGameUrl(const QString& gameUrl);

// Posts one game request (query + "&playerID=" + the live role's EntryPlayerId) to the
// gateway with the shared client and returns the answer. A time-out is retried once; then, or
// on any other transport failure or an empty answer, it logs "网络超时", clears GatewayUrl (so
// the next visit logs in again) and throws GameError 10001. A kept session the game has ended
// (its time-out answer to the first request after a switch) logs "游戏会话已结束，重新登录" and
// throws SessionEnded instead, so that the caller logs in once and runs its step again.
QString SendGameRequest(Program& p, const QString& query);

// Judges an answer: its message (block[0][0].value, scrollMsg, confirmMsg, message) goes into
// LastMessage; success is a message containing "成功" or "error":0. A failure postpones an
// unset nextRun by 10 minutes; a game-side time-out or empty answer resets nextRun to 0 and
// logs nothing. Otherwise the message (prefixed by label + "：") is logged on success or when
// alwaysLog is set. Uses Js slot 2.
bool CheckGameResult(Program& p, quint8 role, const QString& answer, double& nextRun, const QString& label,
                     bool alwaysLog);
