#include "net/Js.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
[[noreturn]] void Fail(const QString& path, const char* why)
{
    throw ScriptError(QStringLiteral("pt.%1: %2").arg(path, QLatin1String(why)));
}

bool IsIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Array index of a member name, or -1 when the name is not a canonical array index.
qsizetype ArrayIndex(QStringView name)
{
    // "0" is an index but "01" is not: as in a script, a leading zero makes it an ordinary member
    // name, which no list has.
    if (name.isEmpty() || (name.size() > 1 && name[0] == QLatin1Char('0')))
        return -1;
    bool ok = false;
    const qlonglong i = name.toLongLong(&ok);
    return ok && i >= 0 ? static_cast<qsizetype>(i) : -1;
}

// base[name] with script semantics.
QJsonValue Member(const QJsonValue& base, QStringView name, const QString& path)
{
    switch (base.type()) {
    case QJsonValue::Undefined:
        Fail(path, "member of an undefined value");
    case QJsonValue::Null:
        Fail(path, "member of a null value");
    case QJsonValue::Object: {
        const QJsonObject object = base.toObject();
        const auto it = object.constFind(name);
        // An absent member is no error in itself; only a further access on the Undefined returned
        // here throws.
        return it == object.constEnd() ? QJsonValue(QJsonValue::Undefined) : it.value();
    }
    case QJsonValue::Array: {
        const QJsonArray array = base.toArray();
        if (name == QLatin1String("length"))
            return QJsonValue(static_cast<double>(array.size()));
        const qsizetype i = ArrayIndex(name);
        return i >= 0 && i < array.size() ? array.at(i) : QJsonValue(QJsonValue::Undefined);
    }
    default:
        return QJsonValue(QJsonValue::Undefined);
    }
}

// text[name] with script semantics: its length, or one character.
QJsonValue StringMember(const QString& text, QStringView name)
{
    if (name == QLatin1String("length"))
        return QJsonValue(static_cast<double>(text.size()));
    const qsizetype i = ArrayIndex(name);
    return i >= 0 && i < text.size() ? QJsonValue(text.mid(i, 1)) : QJsonValue(QJsonValue::Undefined);
}

// The name inside [...]: digits, or a quoted text without escapes.
QStringView BracketName(QStringView inside, const QString& path)
{
    inside = inside.trimmed();
    if (inside.size() >= 2 && (inside.front() == QLatin1Char('"') || inside.front() == QLatin1Char('\''))
        && inside.back() == inside.front())
        return inside.mid(1, inside.size() - 2);
    // An unquoted index must be all digits, so variables, negative numbers and expressions are
    // refused rather than evaluated.
    for (const QChar c : inside)
        if (!c.isDigit())
            Fail(path, "unsupported index");
    if (inside.isEmpty())
        Fail(path, "empty index");
    return inside;
}

// Nested lists are flattened by recursion and null elements become empty text: [1,[2,3],null]
// gives "1,2,3,".
QString JoinArray(const QJsonArray& array)
{
    QString out;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        const QJsonValue v = array.at(i);
        if (v.isArray())
            out += JoinArray(v.toArray());
        else if (v.isObject())
            out += QStringLiteral("[object Object]");
        else
            out += JsText(v);
    }
    return out;
}

double RefiningFactor(double useLevel)
{
    static const double factors[] = {0.48, 0.32, 0.24, 0.191, 0.16, 0.136, 0.12, 0.106, 0.096, 0.087, 0.08, 0.0732};
    // Written as a negated range test so that NaN also ends up here and gives 0, which GetRlWl
    // takes as "no factor".
    if (!(useLevel >= 1 && useLevel <= 120))
        return 0;
    // Each factor covers ten levels: 1 to 10 use the first, 11 gives ceil(1.1) - 1 = 1 and so the
    // second, 120 the twelfth.
    return factors[static_cast<int>(std::ceil(useLevel / 10.0)) - 1];
}
}

void Js::SetJs(const QString& text)
{
    if (prefix_.isEmpty())
        return;
    pt_ = QJsonValue(QJsonValue::Undefined);
    texts_.clear();
    // The game's web server writes line breaks around its answers; blanks around an object
    // are no part of it.
    const QString object = text.trimmed();
    if (object.isEmpty() || !object.startsWith(QLatin1Char('{')) || !object.endsWith(QLatin1Char('}')))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(object.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ScriptError(QStringLiteral("answer is not valid JSON at %1: %2").arg(error.offset).arg(error.errorString()));
    pt_ = document.object();
}

// The returned reference holds only until the next call, which may overwrite shortText_ or clear
// or regrow texts_. Callers must take what they need from it at once.
const QString& Js::textAt(const QJsonValue& value, QStringView prefix) const
{
    // A text value is copied out of the answer each time it is read: a long one is kept, so
    // that a loop over its characters reads it once rather than once per index.
    constexpr qsizetype KeepFrom = 256;
    constexpr size_t MaxKept = 4;
    for (const KeptText& kept : texts_)
        if (kept.path == prefix)
            return kept.text;
    QString text = value.toString();
    if (text.size() < KeepFrom) {
        shortText_ = std::move(text);
        return shortText_;
    }
    // A fifth long text drops the four kept ones together; they are simply copied out of the
    // answer again when next read.
    if (texts_.size() >= MaxKept)
        texts_.clear();
    texts_.push_back({prefix.toString(), std::move(text)});
    return texts_.back().text;
}

// For "block[0][0].value" the first pass reads block, the next two each take element 0, the dot
// sets expectName, and the last pass reads value. At each access accessor marks the end of the
// path already walked, which is the key textAt uses for a long text.
QJsonValue Js::evaluate(const QString& path) const
{
    QJsonValue value = pt_;
    const QStringView p(path);
    qsizetype i = 0;
    qsizetype accessor = 0;   // where the member access being read begins: the path before it names value
    const auto access = [&](QStringView name) {
        value = value.isString() ? StringMember(textAt(value, p.left(accessor)), name) : Member(value, name, path);
    };
    bool expectName = true;   // the path begins with a member name, as "pt." + path
    // The expectName test keeps the loop going at the end of the path, so an empty path or one
    // ending in "." reaches the name branch and fails as a syntax error.
    while (i < p.size() || expectName) {
        if (expectName) {
            const qsizetype from = i;
            while (i < p.size() && IsIdentifierChar(p[i]))
                ++i;
            if (i == from || p[from].isDigit())
                Fail(path, "syntax error");
            access(p.mid(from, i - from));
            expectName = false;
        } else if (p[i] == QLatin1Char('.')) {
            accessor = i;
            ++i;
            expectName = true;
        } else if (p[i] == QLatin1Char('[')) {
            accessor = i;
            // The first "]" closes the index, even inside quotes, so a quoted name cannot contain
            // one.
            const qsizetype close = p.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                Fail(path, "syntax error");
            access(BracketName(p.mid(i + 1, close - i - 1), path));
            i = close + 1;
        } else {
            Fail(path, "syntax error");
        }
    }
    return value;
}

QJsonValue Js::GetJs(const QString& path, const QString& json)
{
    if (prefix_.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    if (json != HtmlIsNull)
        SetJs(json);
    if (IsLoaded())
        return evaluate(path);
    // With nothing loaded, "error" reads as 999, so a caller that tests it for 0 sees a failure
    // instead of a null that would convert to 0.
    return path == QLatin1String("error") ? QJsonValue(999) : QJsonValue(QJsonValue::Null);
}

int Js::GetJsLength(const QString& path) const
{
    if (prefix_.isEmpty())
        return 0;
    if (!IsLoaded())
        return -1;
    const QJsonValue value = evaluate(path);
    if (value.isArray())
        return static_cast<int>(value.toArray().size());
    const QString lengthPath = path + QStringLiteral(".length");
    if (value.isUndefined() || value.isNull())
        evaluate(lengthPath);   // throws as the script would
    // Callers size their loops and tables by this count: only elements the answer really
    // holds count. A text or any other value is no list; an object that states a length of
    // its own claims elements it does not have.
    if (value.isObject() && JsNumber(value.toObject().value(QStringLiteral("length"))) != 0)
        Fail(lengthPath, "a count without a list");
    return 0;
}

QString Js::GetJsJoin(const QString& path, const QString& separator) const
{
    (void)separator;
    if (!IsLoaded())
        return {};
    const QJsonValue value = evaluate(path);
    if (!value.isArray())
        Fail(path, "join of a value that is not a list");
    return JoinArray(value.toArray());
}

QJsonValue Js::GetJsss(const QString& text)
{
    if (!text.isEmpty())
        SetJs(text);
    return IsLoaded() ? pt_ : QJsonValue(QJsonValue::Undefined);
}

QJsonValue Js::GetJss(const QString& text)
{
    // The added quotes make SetJs unload the current answer and accept nothing. An empty text is
    // passed on unquoted, so it returns the answer already loaded.
    return GetJsss(text.isEmpty() ? text : QLatin1Char('"') + text + QLatin1Char('"'));
}

QString Js::GetMd5(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Only the low byte of each UTF-16 unit is hashed, so U+4E2D counts as the byte 2D. Hashing
    // UTF-8 instead would change the result for non-ASCII text.
    for (const QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

double Js::GetRlWl(double exWeili, double rlWeili, double maxRlWeili, double useLevel)
{
    double up = (std::floor(exWeili / 5) + rlWeili) / maxRlWeili;
    if (up > 1)
        up = 1;
    const double basic = rlWeili / maxRlWeili;
    const double a = RefiningFactor(useLevel);
    if (a == 0)
        return std::numeric_limits<double>::quiet_NaN();
    double gain = 0;
    // Counts the factor steps crossed between basic and up, at four offsets of 0.01 to 0.04. For
    // exWeili 75, rlWeili 10, maxRlWeili 100 and useLevel 50, up is 0.25, basic 0.1 and a 0.16;
    // each offset gives 2 - 1, so the gain is 4.
    for (int k = 1; k <= 4; ++k)
        gain += std::trunc(1 + (up - k / 100.0) / a) - std::trunc(1 + (basic - k / 100.0) / a);
    return gain;
}

double Js::getJsTime() const
{
    if (!clock_)
        return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    return static_cast<double>(FromOleDate(clock_->now()).toMSecsSinceEpoch());
}

double Js::getJsMathrandom() { return QRandomGenerator::global()->generateDouble(); }

namespace {
// A number as the script engine turns it into text: the shortest digits that read back as the
// same number, in decimal from 1e-6 up to below 1e21 (0.00001 is "0.00001", not "1e-05"), in
// exponent form outside ("1e-7", "1.5e+21").
QString ScriptNumberText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == 0)
        return QStringLiteral("0");   // also -0
    // "d.ddde±XX": the shortest digits and the power of ten of the first one.
    const QString scientific = QString::number(std::fabs(d), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = scientific.indexOf(u'e');
    const QString digits = scientific.left(e).remove(u'.');
    const int k = static_cast<int>(digits.size());
    const int n = scientific.mid(e + 1).toInt() + 1;   // the decimal point stands after n digits
    QString text;
    if (k <= n && n <= 21)
        text = digits + QString(n - k, u'0');
    else if (0 < n && n <= 21)
        text = digits.left(n) + u'.' + digits.mid(n);
    else if (-6 < n && n <= 0)
        text = QStringLiteral("0.") + QString(-n, u'0') + digits;
    else
        text = digits.left(1) + (k > 1 ? u'.' + digits.mid(1) : QString()) + u'e' + (n - 1 >= 0 ? u'+' : u'-')
               + QString::number(std::abs(n - 1));
    return d < 0 ? u'-' + text : text;
}
}

QString JsText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return ScriptNumberText(value.toDouble());
    case QJsonValue::Array:
        return JoinArray(value.toArray());
    case QJsonValue::Object:
        return QStringLiteral("[object Object]");
    default:
        return {};
    }
}

namespace {
double RawNumber(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String: {
        bool ok = false;
        // The whole trimmed text must be a number: " 12 " reads 12, "12abc" reads 0.
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    default:
        return 0;
    }
}
}

double JsNumber(const QJsonValue& value)
{
    const double d = RawNumber(value);
    // Has to come before the clamp, which would let NaN through; infinities are left to the clamp.
    if (std::isnan(d))
        return 0;
    return std::clamp(d, -MaxGameNumber, MaxGameNumber);
}
