#pragma once
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

class Clock;

// Passed as the text to GetJs: read the answer already loaded instead of loading one.
inline const QString HtmlIsNull = QStringLiteral("HtmlIsNull");

// Reads game answers by script-style paths: "playerID", "block[0][0].value", "list.length",
// 'map["key"]'. Answers are parsed strictly as JSON, never run as code.
//
// Values come back as QJsonValue: Undefined is the empty value (an absent last member), Null
// the null value (every read while nothing is loaded). A path that cannot be evaluated -- a
// member of an undefined or null value, or a path that is not a member/index chain -- throws
// ScriptError, like the script engine the game pages were written for.
class Js {
public:
    // The declaration-and-assignment text that enables reading; until it is set every read
    // gives the empty value.
    static inline const QString DefaultPrefix = QStringLiteral("var pt=");

    explicit Js(const Clock* clock = nullptr) : clock_(clock) {}
    void setClock(const Clock* clock) { clock_ = clock; }

    void SetVar(const QString& prefix) { prefix_ = prefix; }
    // Loads an answer. Only a text starting with "{" and ending with "}" (no trimming) is
    // accepted; anything else leaves nothing loaded. Throws ScriptError, with nothing loaded,
    // when such a text is not valid JSON.
    void SetJs(const QString& text);
    bool IsLoaded() const { return !prefix_.isEmpty() && pt_.isObject(); }

    // Loads json first unless it is HtmlIsNull. Nothing loaded: null, or 999 for "error".
    QJsonValue GetJs(const QString& path, const QString& json = HtmlIsNull);
    // Number of elements of the list at path (0 for a value that is not a list, such as a
    // text); -1 when nothing is loaded, 0 without a prefix. Throws ScriptError for a path the
    // script cannot evaluate and for an object that states a length but holds no list.
    int GetJsLength(const QString& path) const;
    // The elements at path joined with ","; the separator argument is ignored as it always was.
    QString GetJsJoin(const QString& path, const QString& separator = QStringLiteral(",")) const;
    // Loads text (if not empty) and returns the whole answer, or the empty value.
    QJsonValue GetJsss(const QString& text);
    // The same for a text wrapped in double quotes, which is never an answer.
    QJsonValue GetJss(const QString& text);

    // Upper-case hex MD5 of the text, each character counting its low eight bits.
    static QString GetMd5(const QString& text);
    // Power an equipment piece gains from its next refining step. NaN when useLevel is outside
    // 1..120 (no factor).
    static double GetRlWl(double exWeili, double rlWeili, double maxRlWeili, double useLevel);
    // Milliseconds since 1970-01-01 00:00 UTC by the program's clock.
    double getJsTime() const;
    // A random number in [0, 1).
    static double getJsMathrandom();

private:
    QJsonValue evaluate(const QString& path) const;
    // The text of a string value that the path prefix names.
    const QString& textAt(const QJsonValue& value, QStringView prefix) const;

    const Clock* clock_;
    QString prefix_;
    QJsonValue pt_{QJsonValue::Undefined};   // the loaded answer (an object) or Undefined
    struct KeptText {
        QString path;
        QString text;
    };
    mutable std::vector<KeptText> texts_;    // long texts of the loaded answer read so far
    mutable QString shortText_;
};

// The largest magnitude JsNumber gives: every number the game sends fits the 32-bit fields of
// the role record, and a clamped value can be converted to an integer and added to safely.
inline constexpr double MaxGameNumber = 2147483647.0;

// How callers read values: an empty or null value is the empty text or 0; numbers print as a
// script prints them (no ".0" on whole numbers), booleans as "true"/"false". JsNumber clamps
// to +-MaxGameNumber (a text that is not a number reads 0, and so does NaN).
QString JsText(const QJsonValue& value);
double JsNumber(const QJsonValue& value);

// A game number for an integer field of type T: clamped to T's range, fraction dropped.
template <class T>
T ClampedInteger(double number)
{
    const double low = std::max<double>(std::numeric_limits<T>::min(), -MaxGameNumber);
    const double high = std::min<double>(std::numeric_limits<T>::max(), MaxGameNumber);
    return static_cast<T>(std::isnan(number) ? 0 : std::clamp(number, low, high));
}
template <class T>
T JsInteger(const QJsonValue& value)
{
    return ClampedInteger<T>(JsNumber(value));
}
