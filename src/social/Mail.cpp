#include "social/Mail.h"

#include "economy/Backpack.h"
#include "ground/Clock.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/GameRequests.h"
#include "social/AnswerLists.h"
#include "social/GiftRules.h"
#include "social/ListedOnce.h"

#include <vector>

namespace {

const QString GiftEventTitle = QStringLiteral("赠送好友礼品活动");
constexpr double OneHour = 1.0 / 24;

struct MailHeader {
    QString id;
    int status = 0;
};

// The mails of the list, oldest last as the game lists them.
std::vector<MailHeader> MailHeaders(Js& js)
{
    std::vector<MailHeader> mails;
    for (int k = 0, n = ListLength(js, QStringLiteral("block.mails")); k < n; ++k) {
        const QString e = QStringLiteral("block.mails[%1].").arg(k);
        mails.push_back({JsText(OptionalValue(js, e + QStringLiteral("mailID"))),
                         static_cast<int>(JsNumber(OptionalValue(js, e + QStringLiteral("status"))))});
    }
    return mails;
}

// Called for ordinary mails too; an empty name means the text is no gift mail. The list is changed
// in the role record and written to the settings at once, so both stay equal.
void RememberSender(Program& p, quint8 role, const QString& content)
{
    const QString name = GiftSenderName(content);
    if (name.isEmpty())
        return;
    RoleRecord& r = p.role(role);
    r.GetZengSongUID = RememberGiftSender(r.GetZengSongUID, name);
    WriteIniValue(p, RoleSection(role), QStringLiteral("GetZengSongUID"), r.GetZengSongUID);
}

// What the run keeps of mails it will not open again: the gift event's other prizes while they
// stay in the box, and for the day the mails the game would not open.
struct MailMemory {
    ListedOnce left;
    ListedOnce unopened;
};

enum class MailOutcome { Taken, Passed, Refused };

// Opens one mail and takes its attachment; Refused when the game would not hand it over.
MailOutcome TakeAttachment(Program& p, quint8 role, const QString& id, const QString& wanted, MailMemory& memory)
{
    if (memory.left.metBefore(id) || memory.unopened.metBefore(id))
        return MailOutcome::Passed;
    Js& mail = p.JsSlots[1];
    const QString mailId = EncodeQueryValue(id);
    const QString opened = SendGameRequest(p, QStringLiteral("serverType=mail&eventID=3&mailID=") + mailId);
    LoadOptional(mail, opened);
    auto text = [&mail](const char* path) { return JsText(OptionalValue(mail, QString::fromLatin1(path))); };
    if (!OptionalValue(mail, QStringLiteral("block")).isObject()) {
        // A mail that no longer opens (expired, withdrawn) stays out of the way for the day.
        double unused = 0;
        CheckGameResult(p, role, opened, unused, QStringLiteral("打开邮件"), true);
        memory.unopened.remember(id);
        return MailOutcome::Passed;
    }
    const QString item = ListLength(mail, QStringLiteral("block.appendix")) > 0 ? text("block.appendix[0].articleShowName") : QString();
    if (text("block.title") == GiftEventTitle && item != wanted) {
        memory.left.remember(id);
        return MailOutcome::Passed;
    }
    RememberSender(p, role, text("block.content"));
    RoleRecord& r = p.role(role);
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=mail&eventID=11&mailID=") + mailId);
    double unused = 0;
    if (!CheckGameResult(p, role, answer, unused, QStringLiteral("收取邮件附件【%1】").arg(item), true)) {
        r.MailDue = p.clock->now() + OneHour;
        return MailOutcome::Refused;
    }
    SendGameRequest(p, QStringLiteral("serverType=mail&eventID=12&mails=") + mailId);
    return MailOutcome::Taken;
}

}  // namespace

void CollectMailAttachments(Program& p, quint8 role, const QString& wanted)
{
    Js& js = p.JsSlots[0];
    const QString list = SendGameRequest(p, QStringLiteral("serverType=mail&eventID=1"));
    LoadOptional(js, list);
    RoleRecord& r = p.role(role);
    if (r.mailsUnopenedDay != r.ServerDayStart) {   // a new day: they may open again
        r.mailsUnopened.clear();
        r.mailsUnopenedDay = r.ServerDayStart;
    }
    MailMemory memory{ListedOnce(r.mailsLeft), ListedOnce(r.mailsUnopened)};
    if (list.contains(QStringLiteral("\"mails\""))) {
        const std::vector<MailHeader> mails = MailHeaders(js);
        bool walked = true;
        for (auto it = mails.rbegin(); it != mails.rend(); ++it) {
            if (it->status != 3 && it->status != 4)
                continue;
            if (TakeAttachment(p, role, it->id, wanted, memory) == MailOutcome::Refused) {
                walked = false;
                break;
            }
        }
        if (walked) {
            memory.left.finish();
            memory.unopened.finish();
        }
    }
    RoleRecord& after = p.role(role);
    if (after.MailDue <= p.clock->now())
        after.MailDue = p.clock->now() + OneHour;
    AutoDiscardItems(p, role);
    AutoUseItems(p, role);
}
