#include "social/Notifications.h"

#include "ground/Wait.h"
#include "net/AnswerValues.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "social/ListedOnce.h"
#include "social/WarReports.h"

#include <optional>
#include <vector>

namespace {

const QString ListQuery = QStringLiteral("serverType=hotspot&eventID=1&hotFlag=1");
constexpr int AcceptPassLimit = 5;   // a game that keeps listing accepted requests cannot hold us

enum HotspotType : int {
    InlineWarReport = 0,
    OpenOnly = 3,
    WarReportAlert = 4,
    FriendRequest = 14,
    EventPrompt = 16,
};

struct Hotspot {
    int type = 0;
    QString query;   // opens the entry
    QString text;
    QString id;
};

// What opening an entry told (its answer loaded in Js slot 1).
struct FollowUp {
    bool opened = false;    // "error" is 0
    int eventId = 0;
    QString message;        // why it could not be opened
    QString who;
    QString what;
    QString action;         // the query that acts on the entry; may be empty
};

std::vector<Hotspot> ReadHotspots(Js& js)
{
    std::vector<Hotspot> entries;
    for (int i = 0, n = ListLength(js, QStringLiteral("block")); i < n; ++i) {
        const QString entry = QStringLiteral("block[%1]").arg(i);
        auto value = [&](int k) { return JsText(OptionalValue(js, entry + QStringLiteral("[%1].value").arg(k))); };
        entries.push_back({static_cast<int>(JsNumber(OptionalValue(js, entry + QStringLiteral("[0]")))), value(1), value(2), value(3)});
    }
    return entries;
}

// Queries the game hands out go nowhere but to the live gateway, and only when they are game
// requests.
bool IsGameRequest(const QString& query)
{
    return query.startsWith(QLatin1String("serverType=")) && !query.contains(u'\r') && !query.contains(u'\n');
}

// Opens an entry; nothing when its query is not a game request.
std::optional<FollowUp> Open(Program& p, const QString& query)
{
    if (!IsGameRequest(query))
        return std::nullopt;
    Js& js = p.JsSlots[1];
    js.SetJs(SendGameRequest(p, query));
    auto text = [&js](const char* path) { return JsText(OptionalValue(js, QString::fromLatin1(path))); };
    FollowUp f;
    f.opened = JsNumber(js.GetJs(QStringLiteral("error"))) == 0;
    f.eventId = static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("eventID"))));
    f.message = text("block[0][0].value");
    f.who = text("block[0][1].value");
    f.what = text("block[0][3].value");
    f.action = text("block[0][4].event");
    return f;
}

// Sends the entry's action when it is a game request; its answer, or nothing.
std::optional<QString> Act(Program& p, const FollowUp& f)
{
    if (!IsGameRequest(f.action))
        return std::nullopt;
    return SendGameRequest(p, f.action);
}

bool AcceptableFriendRequest(const FollowUp& f) { return f.eventId == 6 && !f.action.isEmpty(); }

QString Dismiss(Program& p, const Hotspot& h)
{
    return SendGameRequest(p, QStringLiteral("serverType=hotspot&eventID=2&hotspotID=") + EncodeQueryValue(h.id)
                                  + QStringLiteral("&hotFlag=1"));
}

// Event prompts are followed the same way by both passes.
void FollowPrompt(Program& p, quint8 role, const Hotspot& h)
{
    const std::optional<FollowUp> f = Open(p, h.query);
    if (f)
        Act(p, *f);
    WriteLog(p, role, h.text + QStringLiteral("【") + (f ? f->who : QString()) + QStringLiteral("】"));
}

// Opens a friend request; nothing when it cannot be opened (the game's reason is logged).
std::optional<FollowUp> OpenFriendRequest(Program& p, quint8 role, const Hotspot& h)
{
    std::optional<FollowUp> f = Open(p, h.query);
    if (f && !f->opened) {
        WriteLog(p, role, f->message);
        return std::nullopt;
    }
    return f;
}

// One pass of AcceptHotspots: true when a friend request was accepted.
bool AcceptPass(Program& p, quint8 role)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, ListQuery));
    bool handled = false;
    for (const Hotspot& h : ReadHotspots(js)) {
        if (h.type == EventPrompt) {
            FollowPrompt(p, role, h);
            continue;
        }
        if (h.type != FriendRequest)
            continue;
        const std::optional<FollowUp> f = OpenFriendRequest(p, role, h);
        if (!f || !AcceptableFriendRequest(*f))
            continue;
        const std::optional<QString> answer = Act(p, *f);
        if (!answer)
            continue;
        if (!answer->contains(QLatin1String("\"error\":0"))) {
            double unused = 0;
            CheckGameResult(p, role, *answer, unused, QStringLiteral("添加好友"), true);
            continue;
        }
        WriteLog(p, role, f->who + u' ' + f->what + QStringLiteral("--同意"));
        Dismiss(p, h);
        handled = true;
    }
    return handled;
}

void AnswerFriendRequest(Program& p, quint8 role, const Hotspot& h)
{
    const std::optional<FollowUp> f = OpenFriendRequest(p, role, h);
    if (!f)
        return;
    const std::optional<QString> answer = AcceptableFriendRequest(*f) ? Act(p, *f) : std::nullopt;
    // An accepted request says so, as the acceptance pass writes it: the request alone would
    // read as still waiting.
    const bool accepted = answer && answer->contains(QLatin1String("\"error\":0"));
    WriteLog(p, role, f->who + u' ' + f->what + (accepted ? QStringLiteral("--同意") : QString()));
}

bool IsPlainMessage(int type)
{
    static const QList<int> types = {1, 2, 6, 8, 9, 12, 13, 17, 18, 24, 25, 26, 28};
    return types.contains(type);
}
bool IsDismissedMessage(int type) { return type == 11 || type == 19 || type == 20; }

QString KeyOf(const Hotspot& h) { return QString::number(h.type) + u':' + h.id; }

// An entry of a type this program does not know: shown whole and logged the first time it is
// seen.
void ReportUnknown(Program& p, quint8 role, const Hotspot& h, const QString& listText, ListedOnce& unknown)
{
    if (!unknown.first(KeyOf(h)))
        return;
    ShowWholeNotice(p, role, QStringLiteral("其它类提醒") + QString::number(h.type), listText);
    WriteLog(p, role, h.text);
}

}  // namespace

bool AcceptHotspots(Program& p, quint8 role)
{
    bool accepted = false;
    for (int pass = 0; pass < AcceptPassLimit && AcceptPass(p, role); ++pass)
        accepted = true;
    return accepted;
}

void CheckNotifications(Program& p, quint8 role)
{
    QString current = SendGameRequest(p, ListQuery);
    Js& js = p.JsSlots[0];
    js.SetJs(current);
    // Entries the game keeps listing (messages, reports carried by the list) are told once
    // while they stay.
    RoleRecord& r = p.role(role);
    ListedOnce unknown(r.unknownHotspots);
    ListedOnce told(r.loggedHotspots);
    for (const Hotspot& h : ReadHotspots(js)) {
        if (h.type == InlineWarReport) {
            if (current.contains(QLatin1String("\"junqingType\":")) && told.first(KeyOf(h)))
                DescribeWarReport(p, role, current, QString());
        } else if (IsPlainMessage(h.type)) {
            if (told.first(KeyOf(h)))
                WriteLog(p, role, h.text);
        } else if (IsDismissedMessage(h.type)) {
            WriteLog(p, role, h.text);
            current = Dismiss(p, h);
        } else if (h.type == OpenOnly) {
            if (told.first(KeyOf(h))) {
                Open(p, h.query);
                WriteLog(p, role, h.text);
            }
        } else if (h.type == WarReportAlert) {
            ReadWarReports(p, role);
        } else if (h.type == FriendRequest) {
            AnswerFriendRequest(p, role, h);
            current = Dismiss(p, h);
        } else if (h.type == EventPrompt) {
            FollowPrompt(p, role, h);
            current = Dismiss(p, h);
        } else {
            ReportUnknown(p, role, h, current, unknown);
        }
    }
    unknown.finish();
    told.finish();
}
