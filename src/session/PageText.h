#pragma once
#include <QJsonValue>
#include <QString>
#include <stdexcept>

// A page or answer lacks what a login step needs: the attempt fails. Never carries page text
// (pages hold session secrets).
struct LoginStepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text after the n-th (1-based) occurrence of `marker` up to the next `end`. Throws
// LoginStepError when either is missing.
QString TextAfterMarker(const QString& text, const QString& marker, const QString& end, int occurrence = 1);

// A variable the game's start page declares in its inline script: var name = '...';
QString PageVariable(const QString& page, const QString& name);

// Values read from a loaded answer: an absent member is the empty text or 0, but nothing
// loaded (an answer that is no JSON object) is a failure of the step.
QString RequiredText(const QJsonValue& value);
double RequiredNumber(const QJsonValue& value);
