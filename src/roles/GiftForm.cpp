/*
 * Fetches the friends and gifts a role can choose from, and converts the chosen plan to and from
 * its stored text. Fetching needs a successful login and uses the shared Js slot 0 for two answers
 * in turn. Storing relies on the text conversion to refuse an incomplete plan, so parsing alone
 * does not prove that a plan can be saved.
 */
#include "roles/GiftForm.h"

#include "ground/GameError.h"
#include "net/Js.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/GameRequests.h"
#include "session/SessionKeeper.h"

namespace {
// An encoded comma, so that joined ids stay one field when the text is split at plain commas:
// "12%2C34,7,1" holds two friends, gift 7 and the bag flag.
const QString IdSeparator = QStringLiteral("%2C");

// Two parallel lists of an array in the loaded answer: element member a and member b.
void ReadPairs(Js& js, const QString& array, const QString& a, const QString& b, QStringList& as, QStringList& bs)
{
    const int count = js.GetJsLength(array);
    // Both lists grow in the same pass, which keeps a name and its id at the same index.
    for (int i = 0; i < count; ++i) {
        const QString element = QStringLiteral("%1[%2].").arg(array).arg(i);
        as << JsText(js.GetJs(element + a));
        bs << JsText(js.GetJs(element + b));
    }
}
}  // namespace

GiftChoices ReadGiftChoices(Program& p, quint8 role)
{
    EnsureLogin(p, role);
    // EnsureLogin's outcome is judged by the program's state: there must be a gateway, and this
    // role must be the current one.
    if (p.GatewayUrl.isEmpty() || p.CurrentRole != role)
        throw GameError(ErrLogin, QStringLiteral("登录失败"));
    GiftChoices choices;
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=farm&eventID=13&relation=1")));
    ReadPairs(js, QStringLiteral("block"), QStringLiteral("name"), QStringLiteral("fid"), choices.friendNames,
              choices.friendIds);
    // The gifts' answer goes into the same slot, so the friends have to be read out before this.
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=liwu&eventID=1")));
    ReadPairs(js, QStringLiteral("block.liwus"), QStringLiteral("name"), QStringLiteral("aid"), choices.giftNames,
              choices.giftIds);
    return choices;
}

GiftPlan ParseZengSong(const QString& text)
{
    const QStringList fields = text.split(u',');
    GiftPlan plan;
    // Splitting an empty field still gives one empty piece, which must not become a friend id.
    for (const QString& id : fields.value(0).split(IdSeparator))
        if (!id.isEmpty())
            plan.friendIds << id;
    plan.giftId = fields.value(1);
    plan.useSmallBag = fields.value(2).trimmed() == u"1";
    return plan;
}

QString ZengSongText(const GiftPlan& plan)
{
    if (plan.giftId.isEmpty() || plan.friendIds.isEmpty() || plan.friendIds.size() > MaxGiftFriends)
        return {};
    return plan.friendIds.join(IdSeparator) + u',' + plan.giftId + u',' + (plan.useSmallBag ? u'1' : u'0');
}

bool SaveGiftPlan(Program& p, quint8 role, const GiftPlan& plan)
{
    const QString text = ZengSongText(plan);
    // An empty text means refusal, tested before the role or the settings are touched.
    if (text.isEmpty())
        return false;
    p.role(role).ZengSong = text;
    WriteIniValue(p, RoleSection(role), QStringLiteral("ZengSong"), text);
    return true;
}
