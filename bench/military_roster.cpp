// Reading a full roster (255 generals, each offered three treasures) with GetWjList over the
// loopback, against loading the same answer into Js alone and against an empty request over
// the same loopback, in the same run.
#include "support/GameWorld.h"

#include "military/Roster.h"
#include "net/Js.h"
#include "session/GameRequests.h"

#include <benchmark/benchmark.h>

namespace {

// Ids run from 1000 to 1254, so no two generals share one. Levels cycle through 1 to 90: i = 89
// gets 90 and i = 90 starts again at 1. The last, i = 254, has level 75 and fightValue 6778.
QByteArray FullRoster()
{
    QStringList wj;
    for (int i = 0; i < 255; ++i)
        wj << QStringLiteral(R"({"id":"%1","name":"武将%1","state":"","status":"空闲","level":%2,"nowPeibing":300,)"
                             R"("maxPeibing":300,"fightValue":%3,"loyalty":90,"zengsong":[{"articleID":"a1","name":"玉佩","add":5},)"
                             R"({"articleID":"a2","name":"兵书","add":10},{"articleID":"a3","name":"和氏璧","add":20}],)"
                             R"("arm":"骑兵将","qualification":"史诗","offStar":"0","fightState":{"leftTime":%4}})")
                  .arg(1000 + i).arg(i % 90 + 1).arg(5000 + i * 7).arg(i * 1000);
    // Both counts are written out as 255 and must change together with the loop bound above.
    return Ok(QStringLiteral(R"("block":{"nowCount":255,"maxCount":255,"wj":[%1],"paiqian":[]})").arg(wj.join(u',')).toUtf8());
}

void BM_JsLoadOfTheRoster(benchmark::State& state)
{
    // Decoding the UTF-8 happens before the loop, so only the load is timed.
    const QString answer = QString::fromUtf8(FullRoster());
    Js js;
    js.SetVar(Js::DefaultPrefix);
    for (auto _ : state) {
        js.SetJs(answer);
        benchmark::DoNotOptimize(js.IsLoaded());
    }
}

void BM_EmptyRequestOverTheLoopback(benchmark::State& state)
{
    GameWorld w;
    // The same request text as in the roster benchmark, answered without a roster, so the round
    // trip is what the two share.
    w.script("serverType=junshi&eventID=1", Ok());
    for (auto _ : state)
        benchmark::DoNotOptimize(SendGameRequest(w.p, QStringLiteral("serverType=junshi&eventID=1")));
}

void BM_GetWjListFullRoster(benchmark::State& state)
{
    GameWorld w;
    w.script("serverType=junshi&eventID=1", FullRoster());
    for (auto _ : state) {
        GetWjList(w.p, w.R);
        benchmark::DoNotOptimize(w.role.generals.data());
    }
    // Read after the last pass: 255 shows that GetWjList stored the whole roster.
    state.counters["generals"] = w.role.generalCount;
}

}  // namespace

BENCHMARK(BM_JsLoadOfTheRoster)->MinTime(1);
BENCHMARK(BM_EmptyRequestOverTheLoopback)->MinTime(1);
BENCHMARK(BM_GetWjListFullRoster)->MinTime(1);
BENCHMARK_MAIN();
