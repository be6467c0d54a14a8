// Loading a 50 KB answer into Js and reading 20 values, against QJsonDocument::fromJson of
// the same answer alone, in the same run; reads along a long text at two lengths.
#include "net/Js.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {
// A roster answer of about 50 KB, the size of the largest game answers.
QString LargeAnswer()
{
    QString list;
    for (int i = 0; list.size() < 50 * 1024; ++i) {
        if (i > 0)
            list += QLatin1Char(',');
        list += QStringLiteral(R"({"id":%1,"name":"武将%1","level":%2,"status":"空闲","arm":"骑兵","fightValue":%3,)"
                               R"("equipment":[{"name":"青龙刀","weili":%2},{"name":"铠甲","weili":12}]})")
                    .arg(i)
                    .arg(i % 90 + 1)
                    .arg(1000 + i * 7);
    }
    return QStringLiteral(R"({"error":0,"block":{"wj":[)") + list + QStringLiteral(R"(],"totalNum":99}})");
}

const QString& Answer()
{
    static const QString answer = LargeAnswer();
    return answer;
}

void BM_QJsonDocumentFromJson(benchmark::State& state)
{
    const QByteArray bytes = Answer().toUtf8();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_JsLoadAnd20Reads(benchmark::State& state)
{
    Js js;
    js.SetVar(Js::DefaultPrefix);
    const QString paths[] = {QStringLiteral("error"), QStringLiteral("block.totalNum"), QStringLiteral("block.wj.length"),
                             QStringLiteral("block.wj[0].name"), QStringLiteral("block.wj[10].equipment[0].weili")};
    for (auto _ : state) {
        js.SetJs(Answer());
        for (int i = 0; i < 4; ++i)
            for (const QString& path : paths)
                benchmark::DoNotOptimize(js.GetJs(path));
    }
    state.SetBytesProcessed(state.iterations() * Answer().toUtf8().size());
}

// A list that arrives as a long text, read element by element as the features read lists:
// the time per read stays flat as the text grows.
void BM_JsLongTextReadPerIndex(benchmark::State& state)
{
    const qsizetype n = state.range(0);
    Js js;
    js.SetVar(Js::DefaultPrefix);
    js.SetJs(QStringLiteral("{\"block\":\"%1\"}").arg(QString(n, QLatin1Char('x'))));
    qsizetype k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(js.GetJs(QStringLiteral("block[%1].tileID").arg(k)));
        k = (k + 1) % n;
    }
    state.SetItemsProcessed(state.iterations());
}
}

BENCHMARK(BM_QJsonDocumentFromJson)->MinTime(1);
BENCHMARK(BM_JsLoadAnd20Reads)->MinTime(1);
BENCHMARK(BM_JsLongTextReadPerIndex)->Arg(1024)->Arg(1024 * 1024)->MinTime(1);
BENCHMARK_MAIN();
