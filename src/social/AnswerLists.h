#pragma once
// The social features read answer lists through the shared helpers.
#include "net/AnswerValues.h"

// Loads an answer to read its optional values from: an answer that is no valid JSON (an error
// page cut short) leaves nothing loaded, so every value reads as absent instead of ending the
// whole run.
inline void LoadOptional(Js& js, const QString& answer)
{
    try {
        js.SetJs(answer);
    } catch (const ScriptError&) {
    }
}

// A refusal that says the reward was taken already: the claim is done, not to be tried again.
inline bool SaysAlreadyClaimed(const QString& answer) { return answer.contains(QStringLiteral("已经领取")); }
