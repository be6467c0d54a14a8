/*
 * Picks gift receivers from the raw gift page and keeps the list of players to thank.
 * PickGiftFriends feeds candidates from four sources into one Picker, which alone enforces the
 * limit, the id check and the ban on duplicates. The page lookups rely on a friend's name standing
 * before the fid: an id is followed back to its name, a name forward to its fid. GiftSenderName
 * and RememberGiftSender work on mail text and on the stored list, whose format PickGiftFriends
 * splits again.
 */
#include "social/GiftRules.h"

#include "social/PlayerIds.h"

#include <QSet>

namespace {

const QString ThankedSeparator = QStringLiteral("%2C,");
const QString NameKey = QStringLiteral("\"name\":");
const QString FidKey = QStringLiteral("\"fid\":");

// The text between the first pair of double quotes at or after `from`.
QString QuotedAfter(const QString& page, qsizetype from)
{
    const qsizetype open = page.indexOf(u'"', from);
    if (open < 0)
        return {};
    const qsizetype close = page.indexOf(u'"', open + 1);
    return close < 0 ? QString() : page.mid(open + 1, close - open - 1);
}

// The last "name" value before position `at`.
QString NameBefore(const QString& page, qsizetype at)
{
    const qsizetype key = page.lastIndexOf(NameKey, at);
    return key < 0 ? QString() : QuotedAfter(page, key + NameKey.size());
}

// Where the page lists `id` as a friend's "fid" (quoted or not), or -1.
qsizetype FidPosition(const QString& page, const QString& id)
{
    // The quoted form is tried over the whole page before the bare one.
    for (const QString& form : {FidKey + u'"' + id + u'"', FidKey + id}) {
        for (qsizetype at = page.indexOf(form); at >= 0; at = page.indexOf(form, at + 1)) {
            const qsizetype end = at + form.size();
            // A digit right after the match means a longer id: looking for 12 must not stop at
            // "fid":123, but "fid":12 followed by a comma is accepted. The search then goes on one
            // character further.
            if (end >= page.size() || !page.at(end).isDigit())
                return at;
        }
    }
    return -1;
}

// The value of the first "fid" entry after position `from`: the quoted text, or a bare value
// up to the next "," or "}".
QString FidAfter(const QString& page, qsizetype from)
{
    const qsizetype key = page.indexOf(FidKey, from);
    if (key < 0)
        return {};
    const qsizetype at = key + FidKey.size();
    if (at < page.size() && page.at(at) == u'"')
        return QuotedAfter(page, at);
    qsizetype end = at;
    while (end < page.size() && page.at(end) != u',' && page.at(end) != u'}')
        ++end;
    return page.mid(at, end - at).trimmed();
}

// Collects receivers in order of preference; ids and names grow together, so equal indexes belong
// to the same player.
struct Picker {
    GiftReceivers out;
    QSet<QString> taken;
    int wanted;

    // A wanted count of zero or less is full from the start and gives an empty result.
    bool full() const { return out.ids.size() >= wanted; }
    void take(const QString& id, const QString& name)
    {
        // Every pass may offer candidates freely, since unusable ones are dropped here without
        // using up a place.
        if (full() || !IsPlayerId(id) || taken.contains(id))
            return;
        taken.insert(id);
        out.ids << id;
        out.names << name;
    }
};

}  // namespace

QString GiftNameOf(const QString& page, const QString& aid)
{
    const qsizetype at = page.indexOf(QStringLiteral(",\"aid\":\"") + aid + u'"');
    return at < 0 ? QString() : NameBefore(page, at);
}

GiftReceivers PickGiftFriends(const QString& page, const QString& chosen, const QString& thanked,
                              const std::vector<GiftFriend>& friends, int n)
{
    Picker pick{{}, {}, n};
    for (const QString& id : chosen.split(QStringLiteral("%2C"))) {
        if (id.isEmpty() || pick.full())
            continue;
        const qsizetype at = FidPosition(page, id);
        if (at >= 0)
            pick.take(id, NameBefore(page, at));
    }
    for (const QString& name : thanked.split(ThankedSeparator)) {
        if (name.isEmpty() || pick.full())
            continue;
        const qsizetype at = page.indexOf(NameKey + u'"' + name + u'"');
        if (at >= 0)
            pick.take(FidAfter(page, at), name);
    }
    for (const GiftFriend& f : friends)
        if (f.online)
            pick.take(f.fid, f.name);
    // Online friends come round again here and are rejected as already taken, which leaves the
    // others to fill the remaining places.
    for (const GiftFriend& f : friends)
        pick.take(f.fid, f.name);
    return pick.out;
}

QString GiftSenderName(const QString& content)
{
    static const QString Lead = QStringLiteral("您的好友");
    static const QString Gave = QStringLiteral("向您赠送了");
    if (!content.startsWith(Lead))
        return {};
    // For "您的好友AB向您赠送了..." the lead is 4 characters long and the marker is found at 6, so mid(4,
    // 2) yields AB.
    const qsizetype end = content.indexOf(Gave, Lead.size());
    return end < 0 ? QString() : content.mid(Lead.size(), end - Lead.size());
}

QString RememberGiftSender(const QString& thanked, const QString& name)
{
    // The new name counts towards GiftSendersKept, so with a full list the entry at the far end
    // falls out. "A%2C,B%2C," with a new gift from B becomes "B%2C,A%2C,".
    QStringList names{name};
    for (const QString& old : thanked.split(ThankedSeparator, Qt::SkipEmptyParts))
        if (old != name && names.size() < GiftSendersKept)
            names << old;
    // The list also ends with a separator, so splitting it leaves an empty last piece that readers
    // have to skip.
    return names.join(ThankedSeparator) + ThankedSeparator;
}
