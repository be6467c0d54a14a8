/*
 * Reads the game's backpack page into the role record and sends the requests that use or discard
 * an item. A read loads the answer into the shared script slot JsSlots[0]; StoreCounts and
 * FillTable then pull values out of it by expression, so the slot must hold a backpack answer when
 * they run. UseFirstOf builds on this cycle: refresh, scan the table, use one unit, refresh again.
 * RefreshBackpack rewrites the table in place, so code that acts on an entry and then refreshes
 * should work on a copy.
 */
#include "economy/Backpack.h"

#include "economy/Judged.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString BackpackQuery = QStringLiteral("serverType=beibao&eventID=1");
constexpr int Categories = 5;
// These are 0-based indexes into block.beibao. The table stores them plus one, so a blueprint has
// category 5 there but is used with type 4.
constexpr int BlueprintCategory = 4;
constexpr int EquipmentCategory = 2;
constexpr int CellsPerPurchase = 10;
constexpr int CellPurchaseMinYuanbao = 20;

// Gives only the expression for item k of a category; callers append the member they want, such as
// ".name".
QString Element(int category, int k)
{
    return QStringLiteral("block.beibao[%1][%2]").arg(category).arg(k);
}

void StoreCounts(RoleRecord& r, Js& js)
{
    r.giftMoney = ClampedInteger<qint32>(JsNumber(js.GetJs(QStringLiteral("block.nowLijing"))));
    r.cellsUsed = ClampedInteger<quint8>(JsNumber(js.GetJs(QStringLiteral("block.nowCellCount"))));
    r.cellsMax = ClampedInteger<quint8>(JsNumber(js.GetJs(QStringLiteral("block.maxCellCount"))));
}

// Quality of equipment: the last letter of its style in "lehcd", 1..5.
quint8 QualityOf(const QString& nameStyle)
{
    // back() must not be called on an empty string, and items without a style count as quality 0.
    if (nameStyle.isEmpty())
        return 0;
    // An unknown letter gives -1 from indexOf and so quality 0; "h" stands at index 2 and gives 3.
    return static_cast<quint8>(QStringLiteral("lehcd").indexOf(nameStyle.back()) + 1);
}

// Blueprints that arrived unused are learned at once.
void UseNewBlueprints(Program& p, quint8 role, Js& js)
{
    // Matches are copied out of the script slot first and used afterwards, so the scan is finished
    // before the first use request changes the backpack.
    struct Blueprint { QString name, id; qint16 cell; };
    std::vector<Blueprint> found;
    const QString list = QStringLiteral("block.beibao[%1]").arg(BlueprintCategory);
    // Walks from the last item to the first; a length of zero or less skips the loop.
    for (int k = js.GetJsLength(list) - 1; k >= 0; --k) {
        const QString e = Element(BlueprintCategory, k);
        if (JsNumber(js.GetJs(e + QStringLiteral(".canUse"))) == 0
            && JsNumber(js.GetJs(e + QStringLiteral(".isTuzhi"))) == 1)
            found.push_back({JsText(js.GetJs(e + QStringLiteral(".name"))), JsText(js.GetJs(e + QStringLiteral(".aid"))),
                             ClampedInteger<qint16>(JsNumber(js.GetJs(e + QStringLiteral(".index"))))});
    }
    for (const Blueprint& b : found)
        UseItem(p, role, b.name, b.id, b.cell, BlueprintCategory);
}

// Flattens the five category lists into one table: k runs on across categories while m restarts in
// each. The script slot must already hold the latest backpack answer.
void FillTable(Program& p, quint8 role, Js& js)
{
    RoleRecord& r = p.role(role);
    // Without this, a read shorter than the previous one would leave old items behind the new
    // ones.
    for (BackpackEntry& e : r.backpack)
        e = BackpackEntry{};
    int k = 0;
    int listed = 0;
    for (int j = 0; j < Categories; ++j) {
        const int n = js.GetJsLength(QStringLiteral("block.beibao[%1]").arg(j));
        // Counts items beyond the table's capacity too, so the log line below can name the full
        // total. A negative length must not lower the sum.
        listed += std::max(n, 0);
        for (int m = 0; m < n && k < BackpackCapacity; ++m, ++k) {
            const QString e = Element(j, m);
            BackpackEntry& item = r.backpack[static_cast<size_t>(k)];
            item.name = JsText(js.GetJs(e + QStringLiteral(".name")));
            item.cell = ClampedInteger<qint16>(JsNumber(js.GetJs(e + QStringLiteral(".index"))));
            // Equipment is addressed by its own id, the other categories by aid; UseItem and
            // DiscardItem send whichever is stored here as articleID.
            item.id = JsText(js.GetJs(e + (j == EquipmentCategory ? QStringLiteral(".id") : QStringLiteral(".aid"))));
            item.quality = j == EquipmentCategory ? QualityOf(JsText(js.GetJs(e + QStringLiteral(".name_style")))) : 0;
            item.count = ClampedInteger<qint16>(JsNumber(js.GetJs(e + QStringLiteral(".num"))));
            item.canUseFlag = JsNumber(js.GetJs(e + QStringLiteral(".canUse"))) != 0;
            // Stored 1-based, which leaves 0 for a cleared entry. Callers subtract 1 before
            // passing it on as the type.
            item.category = static_cast<quint8>(j + 1);
        }
    }
    // The table has room for 121 items; a bigger backpack is handled in its first 121.
    if (listed > BackpackCapacity)
        WriteLog(p, role, QStringLiteral("背包共有%1件物品，只处理前%2件").arg(listed).arg(BackpackCapacity));
}

// The text of the first "value" after a confirmation marker of the pending messages.
QString ConfirmationText(const QString& messages)
{
    const qsizetype marker = messages.indexOf(QStringLiteral("\"type\":\"confirmMsg\""));
    if (marker < 0)
        return {};
    const QString valueKey = QStringLiteral("\"value\":");
    // Starting at the marker skips values that belong to earlier messages.
    const qsizetype at = messages.indexOf(valueKey, marker);
    if (at < 0)
        return {};
    const qsizetype from = at + valueKey.size();
    const qsizetype end = messages.indexOf(u'}', from);
    QString text = (end < 0 ? messages.mid(from) : messages.mid(from, end - from)).trimmed();
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.mid(1, text.size() - 2);
    return text;
}

}  // namespace

// cellsUsed can exceed the table's size, so the cap keeps loops over the entries inside the array.
int BackpackEntries(const RoleRecord& r) { return std::min<int>(r.cellsUsed, BackpackCapacity); }

// Updates the counts and LubanItemFlag but leaves the item table as the last RefreshBackpack
// filled it. Item names are searched for in the raw answer text, not in parsed entries.
void RefreshBackpackSummary(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    const QString answer = SendGameRequest(p, BackpackQuery);
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    StoreCounts(r, js);
    r.LubanItemFlag = 0;
    const QStringList names = r.Luban.split(u',');
    for (int i = 0; i < names.size(); ++i) {
        const QString name = i == 0 ? names.at(i).mid(1) : names.at(i);
        // contains() is true for an empty string, so the gap left by a trailing comma would
        // otherwise set the flag on any answer.
        if (!name.isEmpty() && answer.contains(name))
            r.LubanItemFlag = -1;
    }
}

void RefreshBackpack(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[0];
    QString answer = SendGameRequest(p, BackpackQuery);
    js.SetJs(answer);
    // The text test avoids walking the blueprint list when there is none. Learning blueprints
    // changes the backpack, so the page is read again before counts and table are taken from it.
    if (answer.contains(QStringLiteral("\"isTuzhi\":1"))) {
        UseNewBlueprints(p, role, js);
        js.SetJs(SendGameRequest(p, BackpackQuery));
    }
    StoreCounts(r, js);
    r.yuanbao = ClampedInteger<qint32>(JsNumber(js.GetJs(QStringLiteral("yuanbao"))));
    const int gameMaximum = static_cast<int>(JsNumber(js.GetJs(QStringLiteral("block.maxCount"))));
    // Buys when fewer than two cells are free: 49 of 50 used triggers it, 48 of 50 does not. The
    // game's own maximum and the yuanbao threshold must allow it too.
    if (r.AutoKuoBeibao != 0 && r.cellsMax - r.cellsUsed < 2 && r.cellsMax < gameMaximum && r.yuanbao >= CellPurchaseMinYuanbao) {
        const QString answer = SendGameRequest(p, QStringLiteral("serverType=useArticle&eventID=2&operateName=beibao&shopType=5&goodsIndex=7"));
        // Built before the reread below overwrites cellsMax, so it shows the old size and the
        // expected one, such as 50 and 60.
        const QString grown = QStringLiteral("自动扩充背包，从%1扩充到：%2").arg(r.cellsMax).arg(r.cellsMax + CellsPerPurchase);
        if (JudgeWithOwnLine(p, role, answer, QStringLiteral("自动扩充背包"), grown)) {
            js.SetJs(SendGameRequest(p, BackpackQuery));
            r.cellsMax = ClampedInteger<quint8>(JsNumber(js.GetJs(QStringLiteral("block.maxCellCount"))));
            r.yuanbao = ClampedInteger<qint32>(JsNumber(js.GetJs(QStringLiteral("yuanbao"))));
        }
    }
    // Comes last so that the table is taken from the reread page when blueprints were learned or
    // cells bought.
    FillTable(p, role, js);
}

// The result comes from the answer to the use request alone. The message request that follows runs
// after a refusal as well and only supplies a log line. The table is not reread here, so its count
// still includes the used unit until the caller refreshes.
bool UseItem(Program& p, quint8 role, const QString& name, const QString& id, qint16 cell, int type)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=beibao&eventID=3&articleID=") + EncodeQueryValue(id)
                                                  + QStringLiteral("&cellID=%1&daojuType=%2").arg(cell).arg(type));
    double unused = 0;
    const bool ok = CheckGameResult(p, role, answer, unused, name, true);
    const QString confirmation = ConfirmationText(SendGameRequest(p, QStringLiteral("serverType=message")));
    if (!confirmation.isEmpty())
        WriteLog(p, role, confirmation);
    return ok;
}

// One request throws away count units at once, unlike UseItem, which uses a single unit per call.
bool DiscardItem(Program& p, quint8 role, const QString& name, const QString& id, qint16 cell, int type,
                 qint16 count)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=beibao&eventID=5&articleID=") + EncodeQueryValue(id)
                                                  + QStringLiteral("&cellID=%1&daojuType=%2&num=%3").arg(cell).arg(type).arg(count));
    double unused = 0;
    return CheckGameResult(p, role, answer, unused, name, true);
}

namespace {

enum class OnRefusal { Stop, TryNext };

// The order of the list decides, not the order of the backpack: with "A,B" and B stored before A,
// A is used. At most one unit is accepted per call; false means that nothing on the list was held
// or that the game refused what was tried.
bool UseFirstOf(Program& p, quint8 role, const QString& list, OnRefusal onRefusal)
{
    RefreshBackpack(p, role);
    const RoleRecord& r = p.role(role);
    for (const QString& wanted : list.split(u',')) {
        if (wanted.isEmpty())
            continue;
        for (int k = 0; k < BackpackEntries(r); ++k) {
            const BackpackEntry item = r.backpack[static_cast<size_t>(k)];
            if (item.name != wanted)
                continue;
            const bool ok = UseItem(p, role, item.name, item.id, item.cell, item.category - 1);
            SendGameRequest(p, QStringLiteral("serverType=player&eventID=5&daojuType=2"));
            RefreshBackpack(p, role);   // the table is read afresh: the next name scans it anew
            if (ok || onRefusal == OnRefusal::Stop)
                return ok;
            // With TryNext a refused name is given up after its first entry; further entries of
            // the same name are not tried.
            break;
        }
    }
    return false;
}

}  // namespace

bool UseFirstItemOf(Program& p, quint8 role, const QString& list)
{
    return UseFirstOf(p, role, list, OnRefusal::Stop);
}

bool UseFirstAcceptedItemOf(Program& p, quint8 role, const QString& list)
{
    return UseFirstOf(p, role, list, OnRefusal::TryNext);
}
