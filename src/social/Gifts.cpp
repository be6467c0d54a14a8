#include "social/Gifts.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "social/AnswerLists.h"
#include "social/GiftRules.h"

namespace {

const QString GiftPageQuery = QStringLiteral("serverType=liwu&eventID=1");
const QString GiftTaskLabel = QStringLiteral("赠送好友礼物");
constexpr double RetryAfterNoSend = 30 * OneMinute;

QString LoadGiftPage(Program& p)
{
    const QString page = SendGameRequest(p, GiftPageQuery);
    p.JsSlots[0].SetJs(page);
    return page;
}

// Members of a page that did not load (a refusal, an error page) read as nothing.
double Number(Js& js, const QString& path) { return JsNumber(OptionalValue(js, path)); }
bool PageLoaded(Js& js) { return OptionalValue(js, QStringLiteral("block")).isObject(); }

// The receivers as the send request lists them: each id encoded, joined by the game's "%2C".
QString EncodedIds(const QStringList& ids)
{
    QStringList encoded;
    for (const QString& id : ids)
        encoded << EncodeQueryValue(id);
    return encoded.join(QStringLiteral("%2C"));
}

std::vector<GiftFriend> FriendsOnPage(Js& js)
{
    std::vector<GiftFriend> friends;
    for (int k = 0, n = ListLength(js, QStringLiteral("block.friends")); k < n; ++k) {
        const QString e = QStringLiteral("block.friends[%1].").arg(k);
        friends.push_back({JsText(OptionalValue(js, e + QStringLiteral("fid"))), JsText(OptionalValue(js, e + QStringLiteral("name"))),
                           Number(js, e + QStringLiteral("isOnline")) == 1});
    }
    return friends;
}

}  // namespace

void SendGifts(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    if (r.ZengSong.isEmpty())
        r.ZengSong = QStringLiteral(",,");
    const QStringList fields = r.ZengSong.split(u',');
    const QString chosen = fields.value(0);
    const QString aid = fields.value(1);
    const bool useSendItem = fields.value(2).trimmed().toInt() == 1;
    const double nextDay = r.ServerDayStart + 1 + OneMinute;
    if (chosen.isEmpty() || aid.isEmpty()) {
        WriteLog(p, role, QStringLiteral("未进行赠送设置"));
        r.GiftDue = nextDay;
        return;
    }

    Js& js = p.JsSlots[0];
    QString page = LoadGiftPage(p);
    // A page the game would not show: its reason goes to the log, and the task looks again later.
    const auto unreadable = [&] {
        if (PageLoaded(js))
            return false;
        double unused = 0;
        CheckGameResult(p, role, page, unused, GiftTaskLabel, true);
        r.GiftDue = p.clock->now() + RetryAfterNoSend;
        return true;
    };
    if (unreadable())
        return;
    const QString giftName = GiftNameOf(page, aid);
    if (Number(js, QStringLiteral("block.daoju.hasDaoju")) == 1 && Number(js, QStringLiteral("block.useArticleCount")) == 0
        && useSendItem) {
        SendGameRequest(p, QStringLiteral("serverType=useArticle&eventID=2&operateName=addSendCount&articleID=")
                               + EncodeQueryValue(JsText(OptionalValue(js, QStringLiteral("block.daoju.articleID")))));
        page = LoadGiftPage(p);
        if (unreadable())
            return;
    }
    const double sent = Number(js, QStringLiteral("block.sendCount"));
    const double max = Number(js, QStringLiteral("block.sendMaxCount"));
    // No sends at all today (or a page without its counts) comes back with the next day, not
    // at every visit.
    if (max == 0) {
        WriteLog(p, role, GiftTaskLabel + QStringLiteral("：今日没有赠送次数"));
        r.GiftDue = nextDay;
        return;
    }
    if (sent >= max) {
        r.GiftDue = nextDay;
        return;
    }

    const GiftReceivers to = PickGiftFriends(page, chosen, r.GetZengSongUID, FriendsOnPage(js), static_cast<int>(max - sent));
    // Without receivers, or when the game refuses the sends, the task comes back later instead
    // of asking again at every visit.
    if (to.ids.isEmpty()) {
        WriteLog(p, role, GiftTaskLabel + QStringLiteral("：没有可以赠送的好友"));
        r.GiftDue = p.clock->now() + RetryAfterNoSend;
        return;
    }
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=liwu&eventID=3&aid=") + EncodeQueryValue(aid)
                                                  + QStringLiteral("&fids=") + EncodedIds(to.ids));
    // The game answers a sent gift with error -1.
    if (answer.contains(QStringLiteral("\"error\":-1")))
        WriteLog(p, role, QStringLiteral("赠送礼物(%1)成功：%2").arg(giftName, to.names.join(u',')));

    SendGameRequest(p, QStringLiteral("serverType=liwu&eventID=4"));
    LoadGiftPage(p);
    const double sentNow = Number(js, QStringLiteral("block.sendCount"));
    const double maxNow = Number(js, QStringLiteral("block.sendMaxCount"));
    if (sentNow == maxNow && maxNow != 0) {
        WriteLog(p, role, QStringLiteral("赠送好友任务：完成"));
        r.GiftDue = nextDay;
    } else {
        r.GiftDue = p.clock->now() + RetryAfterNoSend;
    }
}
