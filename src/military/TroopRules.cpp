/*
 * Turns the troop text of a queue entry into five slot wishes and answers lookups about arms,
 * soldier kinds and office levels. ParsePbText first resolves the letters to arm digits and N to a
 * number; SlotWishes then reads that expansion back as arm and count. The arm digit indexes the
 * three constant tables alike, so their rows must stay in the same order.
 */
#include "military/TroopRules.h"

#include <QStringList>

namespace {

const QString ArmTexts[ArmCount] = {QStringLiteral("步兵将"), QStringLiteral("弓兵将"), QStringLiteral("骑兵将"),
                                    QStringLiteral("特种将"), QStringLiteral("器械将")};
constexpr int Counters[ArmCount] = {4, 3, 1, 0, 2};
// Each row must rise from left to right, because UnlockedTiers stops at the first level above the
// office's. Office level 20 and arm 1 pass 4 and 19 but not 34, which makes 2 tiers.
constexpr int UnlockLevels[ArmCount][TierCount] = {
    {1, 16, 31, 46}, {4, 19, 34, 49}, {7, 22, 37, 52}, {10, 25, 40, 55}, {13, 28, 43, 58}};

// The whole number a text starts with, as the script's Val reads it ("496" -> 496, "N" -> 0).
qint64 LeadingNumber(const QString& text)
{
    qint64 n = 0;
    int i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative)
        ++i;
    // Takes no more digits once n reaches 1000000000, so a long run of them cannot overflow.
    for (; i < text.size() && text[i].isDigit() && n < 1000000000; ++i)
        n = n * 10 + text[i].digitValue();
    return negative ? -n : n;
}

}  // namespace

int ArmDigit(const QString& armText)
{
    for (int a = 0; a < ArmCount; ++a)
        if (armText == ArmTexts[a])
            return a;
    return 0;
}

int CounterArm(int armDigit) { return armDigit >= 0 && armDigit < ArmCount ? Counters[armDigit] : 0; }

QString SoldierKindName(int soldierId)
{
    static const QStringList names = QStringLiteral("单刀兵,剑盾兵,长枪兵,铁甲兵,短弓兵,火箭兵,长弓兵,穿甲兵,轻骑兵,弓骑兵,"
                                                    "枪骑兵,重骑兵,巨锤兵,南蛮兵,巨盾兵,咒术师,云梯,投石,冲车,井栏")
                                         .split(u',');
    return soldierId >= 1 && soldierId <= names.size() ? names[soldierId - 1] : QString();
}

int TierUnlockLevel(int armDigit, int tier)
{
    if (armDigit < 0 || armDigit >= ArmCount || tier < 1 || tier > TierCount)
        return 0;
    return UnlockLevels[armDigit][tier - 1];
}

int UnlockedTiers(int officeLevel, int armDigit)
{
    if (armDigit < 0 || armDigit >= ArmCount)
        return 0;
    int tiers = 0;
    while (tiers < TierCount && UnlockLevels[armDigit][tiers] <= officeLevel)
        ++tiers;
    return tiers;
}

QString ParsePbText(const QString& troopText, int armDigit, qint32 capacity)
{
    QString r;
    // Read from the end and built by prepending, which keeps the slots in order. With digit 2 and
    // capacity 500, "KND1D1D1D1" becomes ",1N,21,21,21,21" and at last ",1496,21,21,21,21".
    for (qsizetype i = troopText.size() - 1; i >= 0; --i) {
        const QChar c = troopText[i];
        const int letter = QStringLiteral("BGQTX").indexOf(c);
        if (letter >= 0)
            r.prepend(u',' + QString::number(letter));
        else if (c == u'D')
            r.prepend(u',' + QString::number(armDigit));
        else if (c == u'K')
            r.prepend(u',' + QString::number(CounterArm(armDigit)));
        else
            r.prepend(c);
    }
    const QStringList parts = r.split(u',');
    qint64 sum = 0;
    // parts[0] is what stands before the first comma, and mid(1) drops the arm digit. An N counts
    // as 0 in the sum.
    for (qsizetype k = 1; k <= TroopSlotCount && k < parts.size(); ++k)
        sum += LeadingNumber(parts[k].mid(1));
    // Can be negative when the fixed counts exceed the capacity: 100 - 120 gives -20, which
    // SlotWishes turns into 0.
    return r.replace(u'N', QString::number(capacity - sum));
}

std::array<SlotWish, TroopSlotCount> SlotWishes(const QString& expansion)
{
    std::array<SlotWish, TroopSlotCount> wishes{};
    const QStringList parts = expansion.split(u',');
    for (int s = 0; s < TroopSlotCount && s + 1 < parts.size(); ++s) {
        const QString& part = parts[s + 1];
        if (part.isEmpty() || !part[0].isDigit() || part[0].digitValue() >= ArmCount)
            continue;
        wishes[static_cast<size_t>(s)] = {part[0].digitValue(), static_cast<qint32>(std::max<qint64>(0, LeadingNumber(part.mid(1))))};
    }
    return wishes;
}
