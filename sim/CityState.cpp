// The economy in the world's state file: every city with its buildings, farm, neighbours,
// backpack and goods, so a restarted world goes on where it stopped.
#include "sim/City.h"

#include "sim/StateReader.h"

#include <QJsonArray>

#include <stdexcept>

namespace sim {

namespace {

// Turns the economy into JSON and back, one object per city under the key it has in the map. Each
// writer has a reader that must use the same member names, so a field added to one side has to be
// added to the other. Crops and money trees have their own pair of functions because both the city
// and its neighbours own them. Times are written as absolute values in doubles, which hold
// millisecond times exactly, so running crops, effects and orders keep their end times across a
// restart.
QJsonObject CropJson(const Crop& c)
{
    return {{"tile", c.tile}, {"cropId", c.cropId}, {"plantedAt", double(c.plantedAt)}, {"stolen", c.stolen}};
}

// Fills each Crop by position, so the values must follow the order in which the struct declares
// its members. A "stolen" value that is not a boolean reads as false.
std::vector<Crop> ReadCrops(const QJsonArray& list)
{
    std::vector<Crop> crops;
    ReadEach(list, "crop", [&](const StateReader& r) {
        crops.push_back({int(r.number("tile")), int(r.number("cropId")), r.number("plantedAt"), r.member("stolen").toBool()});
    });
    return crops;
}

QJsonObject TreeJson(const MoneyTree& t)
{
    return {{"state", t.state}, {"since", double(t.since)}, {"readyAt", double(t.readyAt)}, {"shakenByOwner", t.shakenByOwner}};
}

// Also filled by position: state, since, readyAt, shakenByOwner. Swapping since and readyAt would
// still compile.
MoneyTree ReadTree(const QJsonObject& o)
{
    const StateReader r{o, "tree"};
    return {int(r.number("state")), r.number("since"), r.number("readyAt"), r.member("shakenByOwner").toBool()};
}

// Takes any container of QString, since the learned names and the messages are kept in different
// ones. The container's order is kept.
QJsonArray TextList(const auto& texts)
{
    QJsonArray out;
    for (const QString& t : texts)
        out.append(t);
    return out;
}

QJsonObject CityJson(const City& c)
{
    QJsonObject effects;
    // Each effect becomes a member named after the item, with its end time as the value.
    for (const auto& [name, until] : c.effects)
        effects.insert(name, double(until));
    QJsonArray tiers;
    for (int t : c.visitTiersClaimed)
        tiers.append(t);
    QJsonArray defences;
    for (int d : c.defences)
        defences.append(d);
    // The seed is written as text because a JSON number is a double, which holds whole numbers
    // exactly only up to 2^53, while the seed is read back as an unsigned 64-bit value.
    return {
        {"seed", QString::number(c.seed)},
        {"buildings", WriteEach(c.buildings, [](const Building& b) {
             return QJsonObject{{"kind", b.kind}, {"tile", b.tile}, {"level", b.level}, {"busyUntil", double(b.busyUntil)}};
         })},
        {"vipLevel", c.vipLevel},
        {"effects", effects},
        {"awardsToday", c.awardsToday},
        {"awardDay", c.awardDay},
        {"nextAwardAt", double(c.nextAwardAt)},
        {"farmLevel", c.farmLevel},
        {"crops", WriteEach(c.crops, CropJson)},
        {"tree", TreeJson(c.tree)},
        {"neighbours", WriteEach(c.neighbours, [](const Neighbour& n) {
             // A neighbour's farm is nested here with the same writers as the city's own, so a
             // change to the crop or tree format affects both.
             return QJsonObject{{"fid", n.fid}, {"name", n.name}, {"relation", n.relation},
                                {"crops", WriteEach(n.crops, CropJson)}, {"tree", TreeJson(n.tree)}, {"visitedDay", n.visitedDay}};
         })},
        {"visitDay", c.visitDay},
        {"visitsToday", c.visitsToday},
        {"visitTiersClaimed", tiers},
        {"items", WriteEach(c.items, [](const Item& i) {
             // The cell is saved with each item, so a stack returns to the place that requests
             // name it by.
             return QJsonObject{{"aid", i.aid}, {"name", i.name}, {"category", i.category}, {"num", i.num}, {"cell", i.cell},
                                {"canUse", i.canUse}, {"blueprint", i.blueprint}, {"style", i.style}};
         })},
        {"maxCells", c.maxCells},
        {"lijing", double(c.lijing)},
        {"nextItemId", c.nextItemId},
        {"learned", TextList(c.learned)},
        {"messages", TextList(c.messages)},
        {"market", WriteEach(c.market, [](const MarketGood& g) {
             return QJsonObject{{"name", g.name}, {"desc", g.desc}, {"price", double(g.price)}, {"sold", g.sold}};
         })},
        {"marketPeriod", double(c.marketPeriod)},
        {"offerings", WriteEach(c.offerings, [](const Offering& o) {
             return QJsonObject{{"name", o.name}, {"until", double(o.until)}};
         })},
        {"defences", defences},
        {"defenceOrder", c.defenceOrder},
        {"defenceOrderKind", c.defenceOrderKind},
        {"defenceReadyAt", double(c.defenceReadyAt)},
    };
}

// Starts from a default City and fills it member by member from the names CityJson writes. The
// list entries are built by position, so the order of their values must follow the structs.
City ReadCity(const QJsonObject& o)
{
    const StateReader r{o, "city"};
    City c;
    // Counterpart of the text form in CityJson. Text that is not a number gives 0.
    c.seed = r.text("seed").toULongLong();
    ReadEach(r.list("buildings"), "building", [&](const StateReader& b) {
        c.buildings.push_back({int(b.number("kind")), int(b.number("tile")), int(b.number("level")), b.number("busyUntil")});
    });
    c.vipLevel = int(r.number("vipLevel"));
    const QJsonObject effects = r.object("effects");
    // Walks the members by key because the effect names are not known in advance. An end time that
    // is not a number becomes 0, which lies in the past.
    for (auto it = effects.begin(); it != effects.end(); ++it)
        c.effects[it.key()] = static_cast<qint64>(it.value().toDouble());
    c.awardsToday = int(r.number("awardsToday"));
    c.awardDay = r.text("awardDay");
    c.nextAwardAt = r.number("nextAwardAt");
    c.farmLevel = int(r.number("farmLevel"));
    c.crops = ReadCrops(r.list("crops"));
    c.tree = ReadTree(r.object("tree"));
    ReadEach(r.list("neighbours"), "neighbour", [&](const StateReader& n) {
        c.neighbours.push_back({n.text("fid"), n.text("name"), int(n.number("relation")), ReadCrops(n.list("crops")),
                                ReadTree(n.object("tree")), n.text("visitedDay")});
    });
    c.visitDay = r.text("visitDay");
    c.visitsToday = int(r.number("visitsToday"));
    for (const QJsonValue& t : r.list("visitTiersClaimed"))
        c.visitTiersClaimed.insert(t.toInt());
    ReadEach(r.list("items"), "item", [&](const StateReader& i) {
        c.items.push_back({i.text("aid"), i.text("name"), int(i.number("category")), int(i.number("num")), int(i.number("cell")),
                           i.member("canUse").toBool(), i.member("blueprint").toBool(), i.text("style")});
    });
    c.maxCells = int(r.number("maxCells"));
    c.lijing = r.number("lijing");
    // Restored along with the items it numbers; starting it afresh could give a new item an id
    // that a saved one already has.
    c.nextItemId = int(r.number("nextItemId"));
    for (const QJsonValue& t : r.list("learned"))
        c.learned.insert(t.toString());
    for (const QJsonValue& t : r.list("messages"))
        c.messages.push_back(t.toString());
    // The sold flag comes back with each good, so a restart does not put sold goods on offer
    // again. The order matters too, because purchases name a good by its position.
    ReadEach(r.list("market"), "market good", [&](const StateReader& g) {
        c.market.push_back({g.text("name"), g.text("desc"), g.number("price"), g.member("sold").toBool()});
    });
    c.marketPeriod = r.number("marketPeriod");
    ReadEach(r.list("offerings"), "offering", [&](const StateReader& f) { c.offerings.push_back({f.text("name"), f.number("until")}); });
    for (const QJsonValue& d : r.list("defences"))
        c.defences.push_back(d.toInt());
    // Forces one count per defence kind, as Wall sends an entry for each element: a saved list of
    // 3, 0, 2 becomes 3, 0, 2, 0, 0, and a longer one is cut. The 5 must agree with kDefenceKinds
    // in the market code.
    c.defences.resize(5);
    c.defenceOrder = int(r.number("defenceOrder"));
    // Read only when it holds a number; otherwise the field keeps the default that City gives it.
    if (r.member("defenceOrderKind").isDouble())
        c.defenceOrderKind = int(r.number("defenceOrderKind"));
    c.defenceReadyAt = r.number("defenceReadyAt");
    return c;
}

}  // namespace

QJsonObject Economy::toJson() const
{
    return {{"cities", WriteEachMember(cities_, CityJson)}};
}

// Builds a new Economy and returns it, so no existing one is touched while the cities are read.
// The lambda can fill the private map because it is written inside a member function.
Economy Economy::fromJson(const QJsonObject& json)
{
    Economy economy;
    ReadEachMember(StateReader{json, "economy"}.object("cities"), "city",
                   [&](const QString& key, const QJsonObject& city) { economy.cities_.emplace(key, ReadCity(city)); });
    return economy;
}

}  // namespace sim
