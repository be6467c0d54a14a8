// The mailbox: the list, reading a mail, taking its attachment and deleting mails.
#include "sim/SocialHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

// Statuses 3 and 4 mean an attachment is still waiting, 1 and 2 that there is none; opening a mail
// does not change this answer.
bool HasAttachment(const Mail& m) { return m.status == 3 || m.status == 4; }

Mail* MailOf(CityCall& c) { return LifeOf(c).mail(static_cast<int>(c.number("mailID"))); }

Json MailList(CityCall& c)
{
    Json mails = Json::array();
    for (const Mail& m : LifeOf(c).mails)
        mails.append(Json::object({{"mailID", m.id}, {"title", m.title}, {"status", m.status}, {"sendTime", m.sentAt}}));
    return Json::object({{"error", 0}, {"block", Json::object({{"mails", mails}})}});
}

Json OpenMail(CityCall& c)
{
    Mail* m = MailOf(c);
    if (!m)
        return Refusal(1, QStringLiteral("邮件不存在"));
    if (MailExpired(*m, c.now))
        return Refusal(4, QStringLiteral("该邮件已过期"));
    // Adding one marks the mail as opened: 1 becomes 2 and 3 becomes 4. Opening it again changes
    // nothing, since 2 and 4 fail the test.
    if (m->status == 1 || m->status == 3)
        ++m->status;
    Json appendix = Json::array();
    if (HasAttachment(*m))
        appendix.append(Json::object({{"articleShowName", m->attachment}, {"num", m->num}}));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"mailID", m->id}, {"title", m->title}, {"content", m->content}, {"appendix", appendix}})}});
}

Json TakeAttachment(CityCall& c)
{
    Mail* m = MailOf(c);
    if (!m)
        return Refusal(1, QStringLiteral("邮件不存在"));
    if (MailExpired(*m, c.now))
        return Refusal(4, QStringLiteral("该邮件已过期"));
    if (!HasAttachment(*m))
        return Refusal(2, QStringLiteral("该邮件没有附件"));
    // The goods are given before the mail is touched, so a refusal here leaves the attachment in
    // place for another try.
    if (!GiveAll(c.city, {{m->attachment, m->num}}))
        return Refusal(3, QStringLiteral("背包已满，请清理后再收取"));
    // A mail taken unopened (3) also ends as 2, opened and without attachment. A second request
    // then gets refusal 2, and DeleteMails may remove the mail.
    m->status = 2;
    m->attachment.clear();
    m->num = 0;
    return Done(QStringLiteral("收取成功"));
}

// Deletes the listed mails whose attachment has been taken.
Json DeleteMails(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    // Ids are compared as text and empty parts are skipped, so "5,,9" looks for mails 5 and 9.
    // Unknown ids and mails still holding an attachment are passed over silently.
    for (const QString& id : c.param("mails").split(u',', Qt::SkipEmptyParts))
        std::erase_if(life.mails, [&id](const Mail& m) { return QString::number(m.id) == id && !HasAttachment(m); });
    return Json::object({{"error", 0}});
}

}  // namespace

void AddMailHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "mail", 1, MailList);
    AddCityHandler(gateway, economyOf, "mail", 3, OpenMail);
    AddCityHandler(gateway, economyOf, "mail", 11, TakeAttachment);
    AddCityHandler(gateway, economyOf, "mail", 12, DeleteMails);
}

}  // namespace sim
