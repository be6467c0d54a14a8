// Choosing every general's best pieces: a roster of 40 generals, each looking at 200 pieces
// (40 of each of the five types), by power and by level. Pure selection, no requests; loading
// one such equipment view, and the whole of EquipBest over the loopback, are measured beside it
// for scale.
#include "support/GameWorld.h"

#include "military/Equipment.h"
#include "military/EquipmentRules.h"
#include "net/Js.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

constexpr int Generals = 40;
constexpr int PiecesPerType = 40;

std::vector<std::vector<PieceView>> Pieces()
{
    std::vector<std::vector<PieceView>> types(EquipTypeCount);
    for (int t = 0; t < EquipTypeCount; ++t)
        for (int k = 0; k < PiecesPerType; ++k) {
            PieceView v;
            v.slot.id = QString::number(t * 1000 + k);
            v.slot.name = QStringLiteral("装备%1").arg(k);
            v.slot.weili = static_cast<qint16>((k * 37 + t * 11) % 300);
            v.slot.useLevel = static_cast<quint8>((k * 13) % 100 + 1);
            v.worn = k == t;
            types[size_t(t)].push_back(v);
        }
    return types;
}

void BM_EquipBestSelection(benchmark::State& state)
{
    const auto types = Pieces();
    const bool levelFirst = state.range(0) != 0;
    for (auto _ : state) {
        int changes = 0;
        for (int g = 0; g < Generals; ++g)
            for (const auto& pieces : types)
                changes += ChooseEquipment(pieces, 20 + g * 2, levelFirst).change;
        benchmark::DoNotOptimize(changes);
    }
    state.counters["per_general"] = benchmark::Counter(double(Generals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

QString ViewAnswer()
{
    QStringList types;
    for (const auto& pieces : Pieces()) {
        QStringList list;
        for (const PieceView& v : pieces)
            list << QStringLiteral(R"({"name":"%1","id":"%2","weili":%3,"useLevel":%4,"rlWeili":0,"maxRlWeili":100,)"
                                   R"("nowQianghuaLevel":0,"maxQianghuaLevel":10,"isUsed":%5})")
                        .arg(v.slot.name, v.slot.id)
                        .arg(v.slot.weili)
                        .arg(v.slot.useLevel)
                        .arg(v.worn ? 1 : 0);
        types << u'[' + list.join(u',') + u']';
    }
    return QStringLiteral(R"({"error":0,"block":{"wj":{"level":30},"qianghua":{"qianghua":[%1]}}})").arg(types.join(u','));
}

void BM_EquipmentViewLoad(benchmark::State& state)
{
    const QString answer = ViewAnswer();
    Js js;
    js.SetVar(Js::DefaultPrefix);
    for (auto _ : state) {
        js.SetJs(answer);
        benchmark::DoNotOptimize(js.GetJs(QStringLiteral("block.qianghua.qianghua[4][39].weili")));
    }
}

// The whole of EquipBest over the loopback: the roster, forty views of 200 pieces, and the
// change requests, answered by a scripted game.
void BM_EquipBestOverTheLoopback(benchmark::State& state)
{
    GameWorld w;
    QStringList wj;
    for (int g = 0; g < Generals; ++g)
        wj << QStringLiteral(R"({"id":"%1","name":"将%1","status":"空闲","level":30})").arg(1000 + g);
    w.script("serverType=junshi&eventID=1&playerID",
             Ok(QStringLiteral(R"("block":{"nowCount":%1,"maxCount":%1,"wj":[%2]})").arg(Generals).arg(wj.join(u',')).toUtf8()));
    w.script("junshiID=1", ViewAnswer().toUtf8());
    w.script("eventID=7", Ok(R"("message":"更换装备成功")"));
    for (auto _ : state)
        benchmark::DoNotOptimize(EquipBest(w.p, w.R, false));
    state.counters["per_general"] = benchmark::Counter(double(Generals), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_EquipBestSelection)->Arg(0)->Arg(1)->MinTime(1);
BENCHMARK(BM_EquipmentViewLoad)->MinTime(1);
BENCHMARK(BM_EquipBestOverTheLoopback)->MinTime(2);
BENCHMARK_MAIN();
