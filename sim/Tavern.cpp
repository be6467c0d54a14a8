/*
 * Draws one player's offer of generals and keeps the time of its next free renewal. layOut makes
 * the first offer, advance calls renew once the free refresh is due, and renew can also be called
 * directly for a refresh out of turn. All draws come from the world's generator, so they also move
 * the state that later draws elsewhere start from. toJson and fromJson carry the offer through the
 * state file.
 */
#include "sim/Tavern.h"

#include "sim/StateReader.h"
#include "sim/World.h"

namespace sim {

namespace {

constexpr qint64 kFreeRefreshMs = 2 * kHourMs;
constexpr int kTavernKind = 6;

const char* const kNames[] = {"张辽", "徐晃", "张郃", "于禁", "乐进", "甘宁",   "太史慈", "周泰", "凌统", "魏延",
                              "黄忠", "严颜", "姜维", "庞德", "文丑", "颜良",   "高顺",   "华雄", "典韦", "许褚"};

// The order carries meaning: position plus one is the quality order, and the last word is the only
// quality that gets stars. Inserting a word in the middle would shift DrawQuality and
// qualityOrder.
const QStringList& Qualities()
{
    static const QStringList words = {QStringLiteral("普通"), QStringLiteral("优秀"), QStringLiteral("精良"),
                                      QStringLiteral("史诗"), QStringLiteral("传说")};
    return words;
}

// Most offers are plain; one in about thirty is legendary.
QString DrawQuality(Rng& rng)
{
    const double r = rng.uniform();
    // The limits are cumulative, giving shares of 40, 30, 18, 9 and 3 percent. A draw of 0.72
    // passes the first two and yields order 3.
    const int order = r < 0.40 ? 1 : r < 0.70 ? 2 : r < 0.88 ? 3 : r < 0.97 ? 4 : 5;
    return Qualities()[order - 1];
}

}  // namespace

// A quality that is not in the list gives 0, since indexOf returns -1; that ranks below all known
// ones.
int OfferedGeneral::qualityOrder() const { return static_cast<int>(Qualities().indexOf(quality)) + 1; }

// The level is held to 0..5 and halved without remainder: levels 0 and 1 offer 3 generals, 2 and 3
// offer 4, and 4 and above offer 5.
int OfferSize(int tavernLevel) { return 3 + std::min(std::max(tavernLevel, 0), 5) / 2; }

int TavernLevel(const City& city)
{
    for (const Building& b : city.buildings)
        if (b.kind == kTavernKind)
            return b.level;
    return 0;
}

void Tavern::renew(World& world, const City& city)
{
    Rng& rng = world.rng();
    offers.clear();
    for (int i = 0; i < OfferSize(TavernLevel(city)); ++i) {
        OfferedGeneral g;
        // The counter runs on across renewals, so an id from a replaced offer does not match a new
        // general.
        g.id = QString::number(nextOfferId++);
        // Names are drawn independently, so one offer may hold the same name twice.
        g.name = QString::fromUtf8(kNames[rng.next() % std::size(kNames)]);
        g.arm = static_cast<int>(rng.next() % 5);
        g.quality = DrawQuality(rng);
        // The draw happens only for the top quality, so the number of values taken from the
        // generator varies with the result.
        g.star = g.quality == Qualities().back() ? static_cast<int>(rng.next() % 6) : 0;
        offers.push_back(g);
    }
}

void Tavern::advance(World& world, const City& city, qint64 now)
{
    if (now < freeRefreshAt)
        return;
    // One renewal stands for however many free refreshes were missed.
    renew(world, city);
    // The free refreshes keep their rhythm however long nobody looked.
    freeRefreshAt = now + kFreeRefreshMs - (now - freeRefreshAt) % kFreeRefreshMs;
}

// Null for an unknown id. The pointer leads into offers and must not be used after renew, which
// clears them.
OfferedGeneral* Tavern::offer(const QString& id)
{
    for (OfferedGeneral& g : offers)
        if (g.id == id)
            return &g;
    return nullptr;
}

Tavern Tavern::layOut(World& world, const Player& player)
{
    Tavern t;
    const qint64 now = NowMs(world);
    t.renew(world, world.economy().city(world, player));
    t.freeRefreshAt = now + kFreeRefreshMs;
    return t;
}

QJsonObject Tavern::toJson() const
{
    return {{"offers", WriteEach(offers,
                           [](const OfferedGeneral& g) {
                               return QJsonObject{{"id", g.id},           {"name", g.name}, {"arm", g.arm},
                                                  {"quality", g.quality}, {"star", g.star}, {"recruited", g.recruited}};
                           })},
            {"freeRefreshAt", double(freeRefreshAt)},
            {"nextOfferId", nextOfferId}};
}

Tavern Tavern::fromJson(const QJsonObject& json)
{
    const StateReader r{json, "tavern"};
    Tavern t;
    // The values are listed in the order of OfferedGeneral's members; a member added in the middle
    // there has to be added here at the same place.
    ReadEach(r.list("offers"), "offered general", [&t](const StateReader& g) {
        t.offers.push_back({g.text("id"), g.text("name"), int(g.number("arm")), g.text("quality"), int(g.number("star")),
                            g.flag("recruited")});
    });
    t.freeRefreshAt = r.number("freeRefreshAt");
    t.nextOfferId = int(r.number("nextOfferId"));
    return t;
}

}  // namespace sim
