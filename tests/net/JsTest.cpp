#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "net/Js.h"
#include "support/TestProgram.h"

#include <QDateTime>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

#include <limits>

namespace {
const QJsonValue Empty(QJsonValue::Undefined);
const QJsonValue Null(QJsonValue::Null);

Js Loaded(const QString& json)
{
    Js js;
    js.SetVar(Js::DefaultPrefix);
    js.SetJs(json);
    return js;
}

TEST(Js, NothingIsReadableUntilThePrefixIsSet)
{
    Js js;
    EXPECT_EQ(js.GetJs(QStringLiteral("error"), QStringLiteral("{\"error\":0}")), Empty);
    EXPECT_EQ(js.GetJsLength(QStringLiteral("list")), 0);
    EXPECT_FALSE(js.IsLoaded());
}

TEST(Js, ProgramSlotsAreReadyAtStart)
{
    TestProgram tp;
    for (Js& js : tp.p.JsSlots)
        EXPECT_EQ(js.GetJs(QStringLiteral("a"), QStringLiteral("{\"a\":1}")), QJsonValue(1));
}

TEST(Js, UnusableAnswerReadsAsErrorNineHundredNinetyNine)
{
    Js js;
    js.SetVar(Js::DefaultPrefix);
    EXPECT_EQ(js.GetJs(QStringLiteral("error"), QString()), QJsonValue(999));
    EXPECT_EQ(js.GetJs(QStringLiteral("error"), QStringLiteral("{\"error\":0}")), QJsonValue(0));
    // An array or an HTML page leaves nothing loaded, whatever blanks surround it.
    for (const QString& text : {QStringLiteral("[1]\r\n"), QStringLiteral(" <html></html>"), QStringLiteral("\r\n")}) {
        js.SetJs(QStringLiteral("{\"a\":2}"));
        js.SetJs(text);
        EXPECT_EQ(js.GetJs(QStringLiteral("a")), Null) << text.toStdString();
        EXPECT_EQ(js.GetJs(QStringLiteral("error")), QJsonValue(999));
        EXPECT_EQ(js.GetJsLength(QStringLiteral("a")), -1);
        EXPECT_EQ(js.GetJsJoin(QStringLiteral("a")), QString());
    }
}

TEST(Js, AnObjectIsReadWithTheLineBreaksAndBlanksAWebServerWritesAroundIt)
{
    Js js;
    js.SetVar(Js::DefaultPrefix);
    for (const QString& text : {QStringLiteral("\r\n{\"a\":1}\r\n"), QStringLiteral(" {\"a\":1}"), QStringLiteral("{\"a\":1}\n\t ")})
        EXPECT_EQ(js.GetJs(QStringLiteral("a"), text), QJsonValue(1)) << text.toStdString();
}

TEST(Js, InvalidJsonThrowsAndLeavesNothingLoaded)
{
    Js js = Loaded(QStringLiteral("{\"a\":1}"));
    EXPECT_THROW(js.SetJs(QStringLiteral("{a:1, alert(1)}")), ScriptError);
    EXPECT_EQ(js.GetJs(QStringLiteral("a")), Null);   // the earlier answer is gone, not stale
}

TEST(Js, PathsFollowScriptSemantics)
{
    Js js = Loaded(QStringLiteral(
        R"({"a":1,"s":"张三","n":null,"block":[[{"value":"成功"}],{"x":2}],"map":{"0":"zero","k-1":true},"big":12345678901})"));
    const std::pair<const char*, QJsonValue> reads[] = {
        {"a", QJsonValue(1)},
        {"b", Empty},                        // absent last member
        {"s.length", QJsonValue(2)},
        {"s[1]", QJsonValue(QStringLiteral("三"))},
        {"n", Null},
        {"block.length", QJsonValue(2)},
        {"block[0][0].value", QJsonValue(QStringLiteral("成功"))},
        {"block[1].x", QJsonValue(2)},
        {"block[5]", Empty},
        {"block[0][0].value.length", QJsonValue(2)},
        {"map[0]", QJsonValue(QStringLiteral("zero"))},
        {"map[\"k-1\"]", QJsonValue(true)},
        {"map['k-1']", QJsonValue(true)},
        {"a.b", Empty},                      // member of a number
        {"big", QJsonValue(12345678901.0)},
    };
    for (const auto& [path, expected] : reads)
        EXPECT_EQ(js.GetJs(QString::fromUtf8(path)), expected) << path;

    for (const char* bad : {"block[3][0].value", "b.c", "n.x", "", "a..b", "block[", "block[i]", "1a", "a b"})
        EXPECT_THROW(js.GetJs(QString::fromUtf8(bad)), ScriptError) << bad;
}

TEST(Js, LengthAndJoin)
{
    Js js = Loaded(QStringLiteral(
        R"({"list":[1,2,3],"mixed":[1,"a",null,[2,3],true,{"o":1}],"text":"ab","o":{},"n":5,"nil":null,)"
        R"("huge":{"length":2000000000},"zero":{"length":0}})"));
    EXPECT_EQ(js.GetJsLength(QStringLiteral("list")), 3);
    // A list's length counts the elements the answer holds: a text, a number or an object is
    // no list, and an object that states a length of its own is a failed read.
    EXPECT_EQ(js.GetJsLength(QStringLiteral("text")), 0);
    EXPECT_EQ(JsNumber(js.GetJs(QStringLiteral("text.length"))), 2);   // the script's own reading stays
    EXPECT_EQ(js.GetJsLength(QStringLiteral("n")), 0);
    EXPECT_EQ(js.GetJsLength(QStringLiteral("o")), 0);
    EXPECT_EQ(js.GetJsLength(QStringLiteral("zero")), 0);
    EXPECT_THROW(js.GetJsLength(QStringLiteral("huge")), ScriptError);
    EXPECT_THROW(js.GetJsLength(QStringLiteral("nil")), ScriptError);
    EXPECT_EQ(js.GetJsJoin(QStringLiteral("list"), QStringLiteral(";")), QStringLiteral("1,2,3"));
    EXPECT_EQ(js.GetJsJoin(QStringLiteral("mixed")), QStringLiteral("1,a,,2,3,true,[object Object]"));
    EXPECT_THROW(js.GetJsLength(QStringLiteral("missing")), ScriptError);
    EXPECT_THROW(js.GetJsJoin(QStringLiteral("o")), ScriptError);
}

TEST(Js, EveryCharacterOfALongTextIsReadableInOnePass)
{
    // A list the game sends may arrive as a text instead: a loop over its "elements" must read
    // the text once, not copy all of it for every index (that would not finish here).
    const qsizetype n = 2 * 1024 * 1024;
    QString text(n, QLatin1Char('x'));
    text[n - 1] = QLatin1Char('y');
    Js js = Loaded(QStringLiteral("{\"block\":\"%1\",\"other\":\"%1\"}").arg(text));
    ASSERT_EQ(JsNumber(js.GetJs(QStringLiteral("block.length"))), n);
    qsizetype xs = 0;
    qsizetype members = 0;
    qsizetype others = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const QString e = QStringLiteral("block[%1]").arg(k);
        xs += JsText(js.GetJs(e)) == u"x";
        members += js.GetJs(e + QStringLiteral(".tileID")).isUndefined();   // a member of a one-character text
        if (k % 4096 == 0)
            others += JsNumber(js.GetJs(QStringLiteral("other.length"))) == n;   // another long text in between
    }
    EXPECT_EQ(xs, n - 1);
    EXPECT_EQ(members, n);
    EXPECT_EQ(others, n / 4096);
    EXPECT_EQ(js.GetJs(QStringLiteral("block[%1]").arg(n - 1)), QJsonValue(QStringLiteral("y")));
    js.SetJs(QStringLiteral(R"({"block":"ab"})"));   // a new answer forgets the old texts
    EXPECT_EQ(JsNumber(js.GetJs(QStringLiteral("block.length"))), 2);
}

TEST(Js, NumbersAreClampedToTheGamesRange)
{
    Js js = Loaded(QStringLiteral(R"({"huge":1e308,"tiny":-1e308,"big":"9e99","ok":1234,"half":-2.5,"nan":"NaN","inf":"-inf"})"));
    const std::pair<const char*, double> numbers[] = {
        {"huge", MaxGameNumber}, {"tiny", -MaxGameNumber}, {"big", MaxGameNumber}, {"ok", 1234},
        {"half", -2.5},          {"nan", 0},               {"inf", -MaxGameNumber},
    };
    for (const auto& [path, expected] : numbers)
        EXPECT_EQ(JsNumber(js.GetJs(QString::fromLatin1(path))), expected) << path;
    // Integer arithmetic on a clamped number cannot overflow.
    const qint64 owned = static_cast<qint64>(JsNumber(js.GetJs(QStringLiteral("huge"))));
    EXPECT_EQ(owned * 600 / 600, owned);
    EXPECT_EQ(JsText(js.GetJs(QStringLiteral("huge"))), QStringLiteral("1e+308"));   // texts are as sent
    // Narrower integer fields take the ends of their own range.
    EXPECT_EQ(JsInteger<qint16>(js.GetJs(QStringLiteral("huge"))), 32767);
    EXPECT_EQ(JsInteger<quint8>(js.GetJs(QStringLiteral("half"))), 0);
    EXPECT_EQ(JsInteger<qint64>(js.GetJs(QStringLiteral("tiny"))), -2147483647);
    EXPECT_EQ(ClampedInteger<int>(std::nan("")), 0);
}

TEST(Js, WholeAnswerReads)
{
    Js js = Loaded(QString());
    EXPECT_EQ(js.GetJsss(QStringLiteral("{\"a\":1}")).toObject().value(QStringLiteral("a")), QJsonValue(1));
    EXPECT_EQ(js.GetJss(QStringLiteral("{\"a\":1}")), Empty);   // a quoted text is never an answer
    EXPECT_EQ(js.GetJs(QStringLiteral("a")), Null);
}

TEST(Js, ValuesConvertAsCallersExpect)
{
    const std::pair<QJsonValue, const char*> texts[] = {
        {QJsonValue(1), "1"}, {QJsonValue(-0.0), "0"}, {QJsonValue(1.5), "1.5"}, {QJsonValue(12345678901.0), "12345678901"},
        {QJsonValue(true), "true"}, {Null, ""}, {Empty, ""}, {QJsonValue(QStringLiteral("x")), "x"},
    };
    for (const auto& [value, text] : texts)
        EXPECT_EQ(JsText(value), QString::fromUtf8(text));
    EXPECT_EQ(JsNumber(QJsonValue(QStringLiteral(" 12 "))), 12);
    EXPECT_EQ(JsNumber(QJsonValue(QStringLiteral("x"))), 0);
    EXPECT_EQ(JsNumber(Null), 0);
    EXPECT_EQ(JsNumber(Empty), 0);
}

// Numbers become text as the script engine writes them: decimal from 1e-6 to below 1e21, the
// shortest digits that read back the same, exponent form outside.
TEST(Js, NumbersAreWrittenAsTheScriptWritesThem)
{
    const std::pair<double, const char*> numbers[] = {
        {1.0119557148913216e-05, "0.000010119557148913216"},   // a random number of the captcha request
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {0.0001, "0.0001"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-2.5e-5, "-0.000025"},
        {123.456, "123.456"},
        {9007199254740993.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {1.2345678901234568e20, "123456789012345680000"},   // digits, then zeros: not the binary value
        {1e21, "1e+21"},
        {-1.5e300, "-1.5e+300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(JsText(QJsonValue(number)), QString::fromLatin1(text)) << text;
}

TEST(Js, Md5IsUpperCaseHexOfTheLowBytes)
{
    EXPECT_EQ(Js::GetMd5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(Js::GetMd5(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(Js::GetMd5(QStringLiteral("it's")), Js::GetMd5(QString::fromLatin1("it's")));   // a quote breaks nothing
    EXPECT_EQ(Js::GetMd5(QString(QChar(0x4161))), Js::GetMd5(QStringLiteral("a")));          // 0x4161 counts as 0x61
}

TEST(Js, RefiningGain)
{
    EXPECT_EQ(Js::GetRlWl(0, 50, 100, 15), 0);
    EXPECT_EQ(Js::GetRlWl(100, 50, 100, 15), 4);
    EXPECT_EQ(Js::GetRlWl(500, 50, 100, 5), 6);   // up capped at 1, factor 0.48: pairs differ by 1, 1, 2, 2
    EXPECT_TRUE(std::isnan(Js::GetRlWl(100, 50, 100, 0)));
    EXPECT_TRUE(std::isnan(Js::GetRlWl(100, 50, 100, 121)));
}

TEST(Js, ClockAndRandom)
{
    ManualClock clock;
    Js js(&clock);
    EXPECT_EQ(js.getJsTime(), static_cast<double>(FromOleDate(clock.now()).toMSecsSinceEpoch()));
    for (int i = 0; i < 100; ++i) {
        const double r = Js::getJsMathrandom();
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}
}
