#include "session/ChannelLogin.h"
#include "session/RoleNames.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(RoleNames, ListsHoldTheGivenEntries)
{
    EXPECT_EQ(RoleSurnames().size(), 667);
    EXPECT_EQ(RoleSurnames().first(), QStringLiteral("贾"));
    EXPECT_EQ(RoleSurnames().last(), QStringLiteral("凌"));
    EXPECT_TRUE(RoleSurnames().contains(QStringLiteral("莫、")));   // fanciful entries are used as they are
    EXPECT_FALSE(RoleSurnames().contains(QString()));
    EXPECT_EQ(GivenNamesA(0).size(), 58);
    EXPECT_EQ(GivenNamesA(1).size(), 27);
    EXPECT_EQ(GivenNamesB(0).size(), 37);
    EXPECT_EQ(GivenNamesB(1).size(), 23);
}

// Splits a drawn name back into surname and given-name characters; empty when it cannot.
QString Pattern(const QString& name, quint8 sex)
{
    for (const QString& surname : RoleSurnames()) {
        if (!name.startsWith(surname))
            continue;
        const QString given = name.mid(surname.size());
        // Some characters are in both lists: one character is list A or list B.
        if (given.size() == 1 && (GivenNamesA(sex).contains(given) || GivenNamesB(sex).contains(given)))
            return QStringLiteral("A|B");
        if (given.size() == 2 && GivenNamesB(sex).contains(given.left(1)) && GivenNamesA(sex).contains(given.mid(1)))
            return QStringLiteral("BA");
    }
    return {};
}

TEST(RoleNames, DrawsOneOrTwoGivenCharactersHalfTheTimeEach)
{
    QRandomGenerator rng(42);
    QMap<QString, int> forms;
    QSet<QString> names;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        const QString name = RandomRoleName(0, rng);
        forms[Pattern(name, 0)] += 1;
        names << name;
    }
    EXPECT_EQ(forms.value(QString()), 0);
    // One character (list A 1 in 6, list B 1 in 3) or two, each half the time.
    EXPECT_NEAR(forms.value(QStringLiteral("A|B")) / double(draws), 1.0 / 2, 0.03);
    EXPECT_NEAR(forms.value(QStringLiteral("BA")) / double(draws), 1.0 / 2, 0.03);
    EXPECT_GT(names.size(), draws / 2);
    EXPECT_FALSE(Pattern(RandomRoleName(1, rng), 1).isEmpty());
}

TEST(RandomUuid, HasTheFixedPositions)
{
    QRandomGenerator rng(7);
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    QSet<QChar> variants;
    for (int i = 0; i < 200; ++i) {
        const QString id = RandomUuid(rng);
        ASSERT_EQ(id.size(), 36);
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        variants << id.at(19);
    }
    EXPECT_EQ(variants.size(), 4);
    EXPECT_NE(RandomUuid(), RandomUuid());
}

}  // namespace
