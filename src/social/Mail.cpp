/*
 * Takes the attachments out of a role's mails and then tidies the backpack. CollectMailAttachments
 * loads the mail list into Js slot 0, copies the headers and hands each mail of a fitting status
 * to TakeAttachment, which opens it in slot 1. Senders of gift mails are stored on the way, in the
 * list that gift sending later uses to thank them. A refusal stops the walk and sets MailDue
 * itself.
 */
#include "social/Mail.h"

#include "social/AnswerLists.h"
#include "social/GiftRules.h"

#include "economy/Backpack.h"
#include "net/GameRequests.h"
#include "net/UrlEncoding.h"
#include "roles/Settings.h"
#include "shell/Clock.h"
#include "shell/Program.h"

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
        mails.push_back({JsText(js.GetJs(e + QStringLiteral("mailID"))), static_cast<int>(JsNumber(js.GetJs(e + QStringLiteral("status"))))});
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

// Opens one mail and takes its attachment; false when the game refused it.
bool TakeAttachment(Program& p, quint8 role, const QString& id, const QString& wanted)
{
    Js& mail = p.JsSlots[1];
    const QString mailId = EncodeQueryValue(id);
    mail.SetJs(SendGameRequest(p, QStringLiteral("serverType=mail&eventID=3&mailID=") + mailId));
    // Only the first attachment is named, for the comparison below and for the log; a mail without
    // one gives an empty name.
    const QString item = ListLength(mail, QStringLiteral("block.appendix")) > 0
                             ? JsText(mail.GetJs(QStringLiteral("block.appendix[0].articleShowName")))
                             : QString();
    // A mail of the gift event with another item is left unclaimed and its sender is not
    // remembered. Returning true lets the walk go on to the next mail.
    if (JsText(mail.GetJs(QStringLiteral("block.title"))) == GiftEventTitle && item != wanted)
        return true;
    // Done before the claim, so a sender is kept even if the claim is refused. Meeting the same
    // mail again adds no second entry, since the older one is dropped.
    RememberSender(p, role, JsText(mail.GetJs(QStringLiteral("block.content"))));
    RoleRecord& r = p.role(role);
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=mail&eventID=11&mailID=") + mailId);
    double unused = 0;
    if (!CheckGameResult(p, role, answer, unused, QStringLiteral("收取邮件附件【%1】").arg(item), true)) {
        r.MailDue = p.clock->now() + OneHour;
        return false;
    }
    // Sent only after an accepted claim; a refused mail has already returned above.
    SendGameRequest(p, QStringLiteral("serverType=mail&eventID=12&mails=") + mailId);
    return true;
}

}  // namespace

void CollectMailAttachments(Program& p, quint8 role, const QString& wanted)
{
    Js& js = p.JsSlots[0];
    const QString list = SendGameRequest(p, QStringLiteral("serverType=mail&eventID=1"));
    js.SetJs(list);
    if (list.contains(QStringLiteral("\"mails\""))) {
        const std::vector<MailHeader> mails = MailHeaders(js);
        // Walks from the oldest mail to the newest, so the latest gift sender is stored last and
        // ends up first in the thank-you list.
        for (auto it = mails.rbegin(); it != mails.rend(); ++it) {
            if (it->status != 3 && it->status != 4)
                continue;
            if (!TakeAttachment(p, role, it->id, wanted))
                break;
        }
    }
    RoleRecord& r = p.role(role);
    // A time still ahead, such as the hour set after a refusal, is kept; a time already reached
    // moves on by an hour.
    if (r.MailDue <= p.clock->now())
        r.MailDue = p.clock->now() + OneHour;
    // Runs even when the list was missing or the walk stopped early, and discards before it uses
    // items.
    AutoDiscardItems(p, role);
    AutoUseItems(p, role);
}
