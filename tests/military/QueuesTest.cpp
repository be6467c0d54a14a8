// Queue entries and the generals they name: existence, idleness, return times and wake-ups.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "military/Queues.h"

#include <gtest/gtest.h>

namespace {

// Checks how queue entries are matched with the generals they name and when they are woken. The
// fixture builds a world with one role and notes the clock's time; its helpers write a roster and
// a queue straight into the role's record, each list together with its count. The tests then call
// the queue functions on that record and compare their answers, the entries' nextRun and the
// role's ExpeditionDue. Times are counted in days, so 1.0 / 24 is an hour.
constexpr quint8 R = 1;

// A returnTime of 0 means that no return is known, so a busy general built without one exercises
// the fallback times.
GeneralRecord General(const char* id, const char* status, double returnTime = 0)
{
    GeneralRecord g;
    g.id = QString::fromLatin1(id);
    g.name = QStringLiteral("将") + g.id;
    g.status = QString::fromUtf8(status);
    g.returnTime = returnTime;
    return g;
}

// Ids inside a field are joined with %2C, since a plain comma would start the next field: mode 2
// with ids "11%2C1" gives ",,11%2C1,2," and then empty fields up to twenty.
QString Definition(int mode, const QString& officerIds = {}, const QString& names = {})
{
    QStringList d(20);
    d[0] = names;
    d[2] = officerIds;
    d[3] = QString::number(mode);
    return d.join(u',');
}

struct Military : ::testing::Test {
    Military()
    {
        p.RoleCount = 1;
        now = p.clock->now();
    }
    void roster(std::vector<GeneralRecord> generals)
    {
        p.role(R).generals = std::move(generals);
        // The size is taken from the role's own list because the parameter has just been moved
        // from.
        p.role(R).generalCount = static_cast<quint8>(p.role(R).generals.size());
    }
    void queue(std::vector<QueueEntry> entries, int role = R)
    {
        p.role(role).ChuZhengList = std::move(entries);
        p.role(role).ChuZhengCount = static_cast<qint16>(p.role(role).ChuZhengList.size());
    }

    TestProgram tp;
    Program& p = tp.p;
    double now = 0;
};

TEST_F(Military, GeneralsExistOnlyWhenTheirWholeIdsAreInTheRoster)
{
    roster({General("11", "空闲"), General("D1", "空闲"), General("5", "出征")});
    EXPECT_TRUE(CheckWjExist(p, R, {}));
    EXPECT_TRUE(CheckWjExist(p, R, QStringLiteral("11%2C5")));
    EXPECT_FALSE(CheckWjExist(p, R, QStringLiteral("1")));       // a part of "11" and "D1"
    EXPECT_FALSE(CheckWjExist(p, R, QStringLiteral("5%2C6")));   // 6 was dismissed

    EXPECT_TRUE(IsWjIdle(p, R, QStringLiteral("11%2CD1")));
    EXPECT_FALSE(IsWjIdle(p, R, QStringLiteral("11%2C5")));
    EXPECT_FALSE(IsWjIdle(p, R, {}));                            // every general
    EXPECT_TRUE(IsWjIdle(p, R, QStringLiteral("55")));          // "5" is not listed
}

TEST_F(Military, ReturnTimesOfTheListedGenerals)
{
    const double back = now + 0.1;
    const double later = now + 0.3;
    struct Case {
        std::vector<GeneralRecord> generals;
        const char* ids;
        double latest;
        // An idle general counts as back now, so one beside a busy one makes the earliest return
        // now and leaves the latest at the timer. Where no listed general has a usable time, as
        // with id 9 that nobody bears, the two questions fall back differently: 100 days for the
        // latest, 60 minutes for the earliest.
        double earliest;
    } cases[] = {
        {{General("1", "空闲"), General("2", "空闲")}, "", now, now},
        {{General("1", "出征", back), General("2", "出征", later)}, "", later, back},
        {{General("1", "出征", back), General("2", "空闲")}, "1%2C2", back, now},
        {{General("1", "出征", back), General("2", "出征", later)}, "2", later, later},
        // A general stationed with an ally has no timer: the first back is still the other one,
        // and without any timer the earliest return is an hour away, not a hundred days.
        {{General("1", "出征", back), General("2", "支援")}, "", back, back},
        {{General("1", "支援"), General("2", "出征", later), General("3", "出征", back)}, "", later, back},
        {{General("1", "出征"), General("2", "出征")}, "", now + 100, now + 60 * OneMinute},
        {{General("1", "出征", back)}, "9", now + 100, now + 60 * OneMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        roster(c.generals);
        EXPECT_DOUBLE_EQ(GetWjReturnTime(p, R, QString::fromLatin1(c.ids), LatestReturn), c.latest);
        EXPECT_DOUBLE_EQ(GetWjReturnTime(p, R, QString::fromLatin1(c.ids), EarliestReturn), c.earliest);
    }
}

TEST_F(Military, WakeQueueMakesOnlyAFarEntryDueAtOnce)
{
    const double back = now + 0.05;
    roster({General("1", "出征", back), General("2", "出征")});
    struct Case {
        double nextRun;
        const char* ids;
        double woken;
        double due;
    } cases[] = {
        {now + 1, "1", now, back},              // tomorrow: due now, the role when the general is back
        {now + 2.0 / 24, "1", now + 2.0 / 24, 0},   // in two hours: left alone
        {now + 1, "2", now, now + 1.0 / 24},    // no return known: an hour, not a hundred days
        {now + 1, "1%2C2", now, back},          // the latest known return caps the unknown one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        queue({QueueEntry{Definition(2), 0, 0, 0, now + 1},
               QueueEntry{Definition(4, QString::fromLatin1(c.ids)), 0, 0, 0, c.nextRun}});
        // Cleared for each case, so a value of 0 afterwards proves that the entry two hours ahead
        // did not touch the role's due time.
        p.role(R).ExpeditionDue = 0;
        WakeQueue(p, R, 4);
        EXPECT_DOUBLE_EQ(p.role(R).ChuZhengList[1].nextRun, c.woken);
        EXPECT_DOUBLE_EQ(p.role(R).ChuZhengList[0].nextRun, now + 1);   // another mode
        EXPECT_NEAR(p.role(R).ExpeditionDue, c.due, 1e-9);
    }
}

TEST_F(Military, TributeQueuesWakeOnlyForWholeCityIdsAndFarDueTimes)
{
    p.RoleCount = 4;
    p.role(1).dispatchCities = QStringLiteral(",311,42");
    // Mode 14 sits in field 3 and the city ids in field 6. A second arg() on the result would take
    // the %2 of an inserted %2C for a marker, so each text is filled just once.
    const QString tribute = QStringLiteral(",,,14,,,%1,,,,,,,,,,,,,");
    queue({QueueEntry{tribute.arg("4"), 0, 0, 0, now + 1}}, 2);                   // "4" is no city of the list
    queue({QueueEntry{tribute.arg("9%2C42"), 0, 0, 0, now + 1}}, 3);
    queue({QueueEntry{tribute.arg("311"), 0, 0, 0, now + 1}}, 4);
    p.role(2).ExpeditionDue = now + 1;
    p.role(3).ExpeditionDue = now + 1;
    p.role(4).ExpeditionDue = now + 1.0 / 24;                                     // due within 3.5 hours

    WakeTributeQueues(p);
    EXPECT_EQ(p.role(2).ChuZhengList[0].nextRun, now + 1);
    EXPECT_EQ(p.role(3).ChuZhengList[0].nextRun, now);
    EXPECT_EQ(p.role(3).ExpeditionDue, now);
    EXPECT_EQ(p.role(4).ChuZhengList[0].nextRun, now + 1);
}

TEST_F(Military, AnEntryWithADismissedGeneralPausesForADay)
{
    roster({General("11", "空闲")});
    queue({QueueEntry{Definition(2, QStringLiteral("11%2C1"), QStringLiteral("关平%2C周仓"))},
           QueueEntry{Definition(2, QStringLiteral("11"), QStringLiteral("关平"))}});

    // Only general 11 is in the roster. Id 1 is part of "11" but names nobody, so the first entry
    // moves a day ahead while the second keeps its nextRun of 0.
    EXPECT_TRUE(PauseEntryIfGeneralGone(p, R, 0));
    EXPECT_FALSE(PauseEntryIfGeneralGone(p, R, 1));
    EXPECT_DOUBLE_EQ(p.role(R).ChuZhengList[0].nextRun, now + 1);
    EXPECT_EQ(p.role(R).ChuZhengList[1].nextRun, 0);
    ASSERT_EQ(tp.host.logLines.size(), 1);
    EXPECT_TRUE(tp.host.logLines[0].endsWith(QStringLiteral("武将列表中有武将存在，该队列暂停，请检查军事设置：关平,周仓")))
        << tp.host.logLines[0].toStdString();
}

TEST_F(Military, QueueStartFollowsTheRolesServerDay)
{
    p.role(R).ServerDayStart = 46000;
    // This is 10:30 of the server day that began at 46000. The 08:00 start is two and a half hours
    // gone, so the mode 5 entry is put on the next day, 46001.
    tp.clock.set(46000 + 10.5 / 24);
    QStringList d(20);
    d[3] = QStringLiteral("5");
    d[8] = QStringLiteral("False");
    d[9] = QStringLiteral("08:00:00");
    EXPECT_NEAR(GetQueueStart(p, R, d.join(u',')), 46001 + 8.0 / 24, 1e-9);
}

}  // namespace
