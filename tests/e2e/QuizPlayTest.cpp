// The daily quiz in unattended play, as a user runs it: `quillmoor play` against the simulated
// world with its clock just before noon, one role with a wrong password among the probes.
#include "program/Settings.h"
#include "sim/Accounts.h"
#include "sim/Server.h"
#include "support/QuillmoorProcess.h"
#include "support/SimPortals.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Noon on the world's clock as play starts: the quiz is due at the first turn, before the role that
// cannot log in pauses play.
constexpr int QuizStartsInSeconds = 0;

class QuizPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.withWorld([](sim::World& w) {
            const QDate day = w.clock().serverTime().date();
            const QDateTime noon = QDateTime(day, QTime(12, 0), Qt::UTC).addSecs(-sim::WorldClock::kServerUtcOffsetSeconds);
            w.clock().set(noon.addSecs(-QuizStartsInSeconds));
            w.quiz().setPace(600, 150);
        });
        server.start(0);
        PointAtSim(dir.path(), server);
        // The role with the wrong password comes last: its turn pauses play for ten minutes, so
        // the quiz (starting on the first or second turn) hands back before it comes.
        addRole("官网三国时代", "zhao", "1区", "demo-zhao");
        addRole("360三国时代", "li", "1区", "demo-li");
        addRole("官网三国时代", "qian", "2区", "demo-qian");
        addRole("官网三国时代", "sun", "1区", "not-the-password");
        for (int n = 1; n <= 4; ++n)
            set(QStringLiteral("Role%1").arg(n), "TaskList", QString(21, QLatin1Char('1')));
    }
    void set(const QString& section, const char* key, const QString& value)
    {
        ASSERT_EQ(RunQuillmoor(dir.path(), {"settings", "set", section, QString::fromLatin1(key), value}).code, 0);
    }
    void addRole(const char* channel, const char* user, const char* serverName, const char* password)
    {
        ASSERT_EQ(RunQuillmoor(dir.path(),
                               {"roles", "add", "--channel", QString::fromUtf8(channel), "--user", QString::fromUtf8(user),
                                "--server", QString::fromUtf8(serverName)},
                               QByteArray(password) + "\n")
                      .code,
                  0);
    }
    // Plays until `done` holds for the output so far (or the time is up), then stops play the
    // way the user does, with SIGTERM. Returns the whole output.
    QString playUntil(const std::function<bool(const QString&)>& done, int limitMs)
    {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLMOOR_KEY_FILE"), QDir(dir.path()).filePath(QStringLiteral("key")));
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral(QUILLMOOR_BUILD_DIR "/src/quillmoor"), {"--data-dir", dir.path(), "play"});
        QString out;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs && proc.state() != QProcess::NotRunning && !done(out)) {
            proc.waitForReadyRead(200);
            out += QString::fromUtf8(proc.readAllStandardOutput());
        }
        proc.terminate();
        if (!proc.waitForFinished(30000))
            proc.kill();
        exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
        return out + QString::fromUtf8(proc.readAllStandardOutput());
    }

    QTemporaryDir dir;
    sim::Server server{sim::MakeDemoWorld(7)};
    int exitCode = -1;
};

const QString Started = QStringLiteral("1 [赵安] 文策天下活动开始，其他任务暂停");
const QString Ended = QStringLiteral("1 [赵安] 文策天下活动结束，其他任务启动");

// A line of the scheduler's own work after the quiz handed back.
bool TasksRanAfterTheQuiz(const QString& out)
{
    const qsizetype end = out.indexOf(Ended);
    if (end < 0)
        return false;
    for (const QString& line : out.mid(end).split(u'\n').mid(1))
        if (line.contains(QStringLiteral("] ")) && !line.contains(QStringLiteral("登录成功")) && !line.contains(QStringLiteral("登陆失败")))
            return true;
    return false;
}

TEST_F(QuizPlay, QuizRunsAnswersClaimsAndHandsBackDespiteARoleThatCannotLogIn)
{
    const QString out = playUntil(TasksRanAfterTheQuiz, 150'000);
    EXPECT_EQ(exitCode, 0);
    const qsizetype start = out.indexOf(Started);
    const qsizetype end = out.indexOf(Ended);
    ASSERT_GE(start, 0) << out.toStdString();
    ASSERT_GT(end, start) << out.toStdString();
    const QString quiz = out.mid(start, end - start);
    EXPECT_TRUE(quiz.contains(QStringLiteral("1 [赵安] 文策天下（小号）：第 "))) << quiz.toStdString();
    EXPECT_TRUE(quiz.contains(QStringLiteral("1 [赵安] 领取文策天下奖励：【 "))) << quiz.toStdString();
    EXPECT_TRUE(quiz.contains(QStringLiteral("4 [] 文策天下：多次无法登录或答题，本轮不再使用此帐号"))) << quiz.toStdString();
    EXPECT_TRUE(TasksRanAfterTheQuiz(out)) << out.mid(end).toStdString();

    // Every learned answer is a three-line entry of the bank.
    const QStringList lines = ReadFileText(dir.filePath(QStringLiteral("wctx.dll"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.size() % 3, 0);
    for (qsizetype i = 0; i < lines.size(); i += 3) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("题目："))) << lines[i].toStdString();
        EXPECT_TRUE(lines[i + 1].startsWith(QStringLiteral("A.  "))) << lines[i + 1].toStdString();
        EXPECT_TRUE(lines[i + 2].startsWith(QStringLiteral("答案："))) << lines[i + 2].toStdString();
    }

    server.withWorld([](sim::World& w) {
        const sim::Player* zhao = w.player(QStringLiteral("zhao"), QStringLiteral("s1"));
        const sim::QuizEntry* e = w.quiz().find(QStringLiteral("s1"), sim::ServerDay(sim::NowMs(w)), zhao->id);
        ASSERT_NE(e, nullptr);
        EXPECT_GT(e->score, 0);
        EXPECT_TRUE(e->claimed);
    });
}

}  // namespace
