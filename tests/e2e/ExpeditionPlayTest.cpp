// Expeditions in unattended play: two roles with one queue entry each (bandits, surprise
// attacks) play two minutes against the simulated world, whose marches take seconds. Their
// generals go out, come back and go out again, and what the log says is what the world fought.
#include "military/QueueRules.h"
#include "sim/Accounts.h"
#include "sim/Server.h"
#include "support/QuillmoorProcess.h"
#include "support/SimPortals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr qint64 MarchMinuteMs = 200;   // a bandit's march there and back: 3 to 8 seconds
constexpr int PlaySeconds = 120;

QString QueueDefinition(int mode, const char* targetType, const char* battleEvent)
{
    QStringList d(QueueField::Count, QStringLiteral("0"));
    d[QueueField::GeneralNames] = QStringLiteral("关平%2C廖化");
    d[QueueField::TargetNames] = QString();
    d[QueueField::OfficerIds] = QStringLiteral("101%2C102");
    d[QueueField::Mode] = QString::number(mode);
    d[QueueField::TargetType] = QString::fromLatin1(targetType);
    d[QueueField::BattleEvent] = QString::fromLatin1(battleEvent);
    d[QueueField::TargetIds] = QString();
    d[QueueField::StrengthLimit] = QStringLiteral("80");
    d[QueueField::StartNow] = QStringLiteral("True");
    d[QueueField::RunsPerDay] = QStringLiteral("10");
    d[QueueField::TroopText] = DefaultTroopText;
    return d.join(u',');
}

class ExpeditionPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.withWorld([](sim::World& w) {
            sim::SetUpDemoExpeditions(w);   // 钱明 holds surprise-attack orders
            w.armies().setMarchMinuteMs(MarchMinuteMs);
        });
        server.start(0);
        PointAtSim(dir.path(), server);
        set("UserInfo", "TimeOut", QStringLiteral("3000"));
        addRole("zhao", "1区", "demo-zhao");
        addRole("qian", "2区", "demo-qian");
        QString tasks(21, QLatin1Char('0'));
        tasks[4] = QLatin1Char('1');   // 出征 only
        const QString entries[] = {QueueDefinition(Bandits, "1", "2"), QueueDefinition(SurpriseAttack, "7", "8")};
        for (int n = 1; n <= 2; ++n) {
            const char* section = n == 1 ? "Role1" : "Role2";
            set(section, "TaskList", tasks);
            set(section, "ChuZhengCount", QStringLiteral("1"));
            set(section, "ChuZhengList0", entries[n - 1]);
        }
    }
    void set(const char* section, const char* key, const QString& value)
    {
        ASSERT_EQ(RunQuillmoor(dir.path(), {"settings", "set", QString::fromLatin1(section), QString::fromLatin1(key), value}).code, 0);
    }
    void addRole(const char* user, const char* serverName, const char* password)
    {
        ASSERT_EQ(RunQuillmoor(dir.path(),
                               {"roles", "add", "--channel", QStringLiteral("官网三国时代"), "--user", QString::fromLatin1(user),
                                "--server", QString::fromUtf8(serverName)},
                               QByteArray(password) + "\n")
                      .code,
                  0);
    }
    std::vector<sim::BattleRecord> battles(const char* user, const char* serverId)
    {
        return server.withWorld([&](sim::World& w) {
            const sim::Player* player = w.player(QString::fromLatin1(user), QString::fromLatin1(serverId));
            const sim::Army* army = player ? w.armies().find(player->serverId, player->id) : nullptr;
            return army ? army->battles : std::vector<sim::BattleRecord>{};
        });
    }

    QTemporaryDir dir;
    sim::Server server{sim::MakeDemoWorld(7)};
};

// The battles a role's log reports as sent: its lines of the mode's label that the game accepted.
int LoggedDispatches(const QString& out, const QString& rolePrefix)
{
    int n = 0;
    for (const QString& line : out.split(u'\n'))
        if (line.contains(rolePrefix) && line.contains(QStringLiteral("：出征成功")))
            ++n;
    return n;
}

// General 101 was sent out again after it had come back from an earlier battle.
bool SentAgainAfterReturning(const std::vector<sim::BattleRecord>& fought)
{
    std::vector<const sim::BattleRecord*> with101;
    for (const sim::BattleRecord& b : fought)
        if (b.officers.contains(QStringLiteral("101")))
            with101.push_back(&b);
    for (size_t i = 1; i < with101.size(); ++i)
        if (with101[i]->at >= with101[i - 1]->returnAt)
            return true;
    return false;
}

TEST_F(ExpeditionPlay, GeneralsGoOutComeBackAndGoAgainAsTheLogSays)
{
    const ProcessRun run = RunQuillmoor(dir.path(), {"play", "--for", QString::number(PlaySeconds)}, {}, (PlaySeconds + 60) * 1000);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();

    const std::vector<sim::BattleRecord> bandits = battles("zhao", "s1");
    const std::vector<sim::BattleRecord> surprises = battles("qian", "s2");
    const int banditLines = LoggedDispatches(run.out, QStringLiteral("1 [赵安] 普通土匪【目标：游荡的土匪Lv"));
    const int surpriseLines = LoggedDispatches(run.out, QStringLiteral("2 [钱明] 偷袭任务【目标："));
    EXPECT_GE(banditLines, 2) << run.out.toStdString();
    EXPECT_GE(surpriseLines, 3) << run.out.toStdString();
    EXPECT_EQ(static_cast<int>(bandits.size()), banditLines);
    EXPECT_EQ(static_cast<int>(surprises.size()), surpriseLines);
    EXPECT_TRUE(std::all_of(bandits.begin(), bandits.end(), [](const sim::BattleRecord& b) {
        return b.event == 2 && b.officers == QStringList{"101", "102"};
    }));
    EXPECT_TRUE(std::all_of(surprises.begin(), surprises.end(), [](const sim::BattleRecord& b) { return b.event == 8; }));
    EXPECT_TRUE(SentAgainAfterReturning(bandits));
    EXPECT_TRUE(SentAgainAfterReturning(surprises));
    EXPECT_TRUE(run.out.trimmed().endsWith(QStringLiteral("停止挂机")));
}

}  // namespace
