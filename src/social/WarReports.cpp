/*
 * Reads the game's war reports and turns each one opened into a log line. ReadWarReports copies
 * the list out of its reader, picks the reports that are unread or still carry a bonus, and
 * requests them one by one. DescribeWarReport loads each answer into a separate reader and words
 * it by its numeric kind. One kind can also lead to a lottery claim, and an unknown kind is passed
 * on whole to ShowWholeNotice. ListedOnce, kept over the role's record, stops a report that stays
 * listed from being told on every pass.
 */
#include "social/WarReports.h"

#include "ground/Host.h"
#include "ground/Wait.h"
#include "net/AnswerValues.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "social/ListedOnce.h"

#include <algorithm>
#include <vector>

namespace {

const QString Comma = QStringLiteral("，");

// A report's fields are read as the empty text when the game leaves them out: a report of an
// older layout must not stop every later pass (it stays unread and is opened again).
QString Field(Js& js, const QString& path) { return JsText(OptionalValue(js, path)); }
QString Field(Js& js, const char* path) { return Field(js, QString::fromLatin1(path)); }

QString Outcome(bool won) { return won ? QStringLiteral("胜") : QStringLiteral("败"); }

// Both ids are read from the report while the first query is built, before anything is sent, so
// the caller must still have that report loaded in `js`.
void ClaimLottery(Program& p, Js& js)
{
    SendGameRequest(p, QStringLiteral("serverType=huodong&shujuID=") + EncodeQueryValue(Field(js, "block.shujuID"))
                           + QStringLiteral("&eventID=3&junqingID=") + EncodeQueryValue(Field(js, "block.reportID")));
    SendGameRequest(p, QStringLiteral("serverType=huodong&eventID=5&clientType=updata"));
}

struct ListedReport {
    bool unread = false;
    bool bonus = false;
    QString title;
    QString id;
};

}  // namespace

// Expects a report already loaded in `js`. The type is an index into the four signs: type 2 with
// amount 500 gives "粮500，", while type 9 with amount 3 gives just "3，". Each reward ends with a
// comma, the last one too.
QString DescribeWarRewards(Js& js)
{
    static const QString kinds = QStringLiteral("木铁粮铜");
    QString text;
    for (int k = 0, n = ListLength(js, QStringLiteral("block.reward")); k < n; ++k) {
        const QString reward = QStringLiteral("block.reward[%1]").arg(k);
        const int type = static_cast<int>(JsNumber(OptionalValue(js, reward + QStringLiteral(".type"))));
        if (type >= 0 && type < kinds.size())
            text += kinds.at(type);
        text += Field(js, reward + QStringLiteral(".amount")) + Comma;
    }
    return text;
}

void DescribeWarReport(Program& p, quint8 role, const QString& text, const QString& title)
{
    // An answer without a block holds no report and is passed over without a log line.
    if (!text.contains(QLatin1String("block")))
        return;
    // This reader is separate from slot 1, where ReadWarReports loads its list.
    Js& js = p.JsSlots[2];
    js.SetJs(text);
    const QString type = Field(js, "block.type");
    const QString side = type == QLatin1String("defend") ? QStringLiteral("防守")
                         : type == QLatin1String("attack") ? QStringLiteral("进攻")
                                                           : QString();
    QString enemy = Field(js, "block.enemyName");
    const QString result = Field(js, "block.result");
    QString line;
    // The kind stands at the top level of the answer, beside the block and not inside it.
    switch (static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("junqingType"))))) {
    case 1:
        line = Field(js, "block.enemy.name") + QStringLiteral("  向你宣战，开战时间：") + Field(js, "block.warTime");
        break;
    case 3: {
        QString city = Field(js, "block.beAttackedCity");
        if (city == p.role(role).GamePlayerName)
            city = QStringLiteral("我");
        // For an "npc" attacker the name of its first officer is shown instead.
        if (enemy == QLatin1String("npc"))
            enemy = Field(js, "block.officer[0].name");
        line = title + QStringLiteral("， ") + city + QStringLiteral(" 被 ") + enemy + QStringLiteral(" 攻击，到达：")
               + Field(js, "block.arriveTime");
        break;
    }
    case 5: {
        const QString officer = Field(js, "block.cview.enemyOfficerName");
        // The officer is added only when the name differs: enemy A with officer B reads "A[B]",
        // and enemy A with officer A stays "A".
        if (officer != enemy)
            enemy += u'[' + officer + u']';
        line = title + Comma + side + QStringLiteral("，掠夺 ") + enemy + Comma + DescribeWarRewards(js);
        break;
    }
    case 6:
        line = title + Comma + Field(js, "block.openCity.level") + QStringLiteral(" 级 ") + Field(js, "block.openCity.name")
               + QStringLiteral(" 城池被系统收回了");
        break;
    case 7:
        line = title + Comma + Field(js, "block.resourceBase.name") + QStringLiteral("，战力：") + Field(js, "block.resourceBase.fight");
        break;
    case 8: {
        // This kind writes its own line and returns, so that the battle's outcome is logged before
        // the lottery requests go out. Here "W" means won, whereas kinds 10 and 11 mark a win with
        // "0".
        const bool lottery = Field(js, "block.canChoujiang") == QLatin1String("true");
        WriteLog(p, role, title + Comma + side + Comma + Field(js, "block.enemyOfficerName") + u' ' + Outcome(result == QLatin1String("W")));
        if (lottery)
            ClaimLottery(p, js);
        return;
    }
    case 9:
        line = title + Comma + QStringLiteral("发现据点 ");
        break;
    case 10:
        line = title + Comma + enemy + Comma + Outcome(result == QLatin1String("0")) + QStringLiteral("，获得声望：")
               + Field(js, "block.amount");
        break;
    case 11:
        line = title + Comma + enemy + Comma + Outcome(result == QLatin1String("0")) + QStringLiteral("，摧毁建筑：")
               + Field(js, "block.buildings") + QStringLiteral("->") + Field(js, "block.downLevel");
        break;
    case 12:
        line = title + Comma + Field(js, "block.admin.union") + QStringLiteral(" 联盟的 ") + Field(js, "block.admin.name")
               + QStringLiteral(" 破坏了 ") + Field(js, "block.openCity.name") + QStringLiteral("，获得了 ")
               + Field(js, "block.admin.getYB") + QStringLiteral("元宝");
        break;
    default:
        ShowWholeNotice(p, role, QStringLiteral("其他军情"), text);
        return;
    }
    WriteLog(p, role, line);
}

// The host is offered the notice first; if it declines, the text goes to the log. Line breaks
// become blanks there so that the entry stays on one line: "a\r\nb" is logged with two blanks
// between a and b.
void ShowWholeNotice(Program& p, quint8 role, const QString& title, const QString& answer)
{
    const QString text = answer.trimmed();   // without the line breaks the web server writes around it
    if (p.host->showNotice(title, text))
        return;
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    WriteLog(p, role, title + QStringLiteral("：") + line);
}

void ReadWarReports(Program& p, quint8 role)
{
    Js& js = p.JsSlots[1];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=junqing&eventID=1")));
    // The list the answer really holds bounds the count the game states.
    const int count = std::min(static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("block.num")))),
                               ListLength(js, QStringLiteral("block.report")));
    // All entries are copied out before the first report is opened, so the loop below does not
    // rely on what slot 1 holds by then.
    std::vector<ListedReport> reports;
    for (int n = 0; n < count; ++n) {
        const QString path = QStringLiteral("block.report[%1]").arg(n);
        reports.push_back({JsNumber(OptionalValue(js, path + QStringLiteral(".readed"))) == 0,
                           JsNumber(OptionalValue(js, path + QStringLiteral(".bonus"))) != 0, Field(js, path + QStringLiteral(".name")),
                           Field(js, path + QStringLiteral(".reportID"))});
    }
    // A report stays listed with its bonus when the program cannot claim it (a kind it does not
    // know): it is opened and told once while it stays.
    ListedOnce opened(p.role(role).shownWarReports);
    // Goes from the end of the list to its start, so the report listed last is logged first.
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
        // The memory is consulted only for reports that are unread or carry a bonus; a read report
        // without one is skipped before that.
        if (!(it->unread || it->bonus) || opened.metBefore(it->id))
            continue;
        DescribeWarReport(p, role, SendGameRequest(p, QStringLiteral("serverType=junqing&eventID=3&junqingID=") + EncodeQueryValue(it->id)),
                          it->title);
        opened.remember(it->id);
    }
    opened.finish();
}
