// What `quillmoor status` shows: the running program's view of its roles, from its status file.
#include "ground/Dates.h"
#include "net/WinInetHttp.h"
#include "ops/PlayStatus.h"
#include "program/ActivityLog.h"
#include "program/Tasks.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
class Status : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program& p = t.p;
        PrepareDataFolder(p);
        p.Running = true;
        p.RoleCount = 3;
        const char* names[] = {"赵安", "钱明", "孙武"};
        for (int n = 1; n <= 3; ++n) {
            RoleRecord& r = p.role(n);
            r.GameCop = QStringLiteral("官网三国时代");
            r.GameServer = QStringLiteral("%1区").arg(n);
            r.GameUser = QStringLiteral("user%1").arg(n);
            r.GamePlayerName = QString::fromUtf8(names[n - 1]);
            p.RoleTicked[size_t(n)] = n != 3;
        }
        p.role(1).TaskList = QStringLiteral("11");
        p.role(1).FarmDue = t.clock.now() + 1.0 / 24;
        p.role(1).TreeDue = t.clock.now() - OneMinute;
        p.CurrentRole = 1;
        p.GatewayUrl = QStringLiteral("http://127.0.0.1:1/s1/http.do");
        p.role(2).TaskList = QStringLiteral("0000000000001");
        p.role(2).failedLoginVisits = 2;
        p.PauseUntil = t.clock.now() + 5 * OneMinute;
        // Roles 1 (the live one) and 2 keep their game sessions.
        for (const int n : {1, 2}) {
            auto http = std::make_shared<WinInetHttp>(p);
            http->SetCookie(QStringLiteral("JSESSIONID=SECRET4%1").arg(n));
            const double opened = t.clock.now() - n * OneMinute;
            p.Sessions.keep(quint8(n), KeptSession{http, p.GatewayUrl, QString(), {}, opened, opened});
        }
    }
    QJsonObject written()
    {
        EXPECT_TRUE(WritePlayStatus(t.p));
        QFile f(PlayStatusPath(t.p));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther));
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    TestProgram t;
};

TEST_F(Status, ARunningProgramShowsLoginsAndTheTaskListsTimes)
{
    const qint64 pid = QCoreApplication::applicationPid();
    const QStringList lines = StatusLines(StatusReport(t.p, written(), pid));
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("play: running (process %1, as of %2), paused until %3")
                            .arg(pid)
                            .arg(FormatGeneralDate(t.clock.now()), FormatGeneralDate(t.p.PauseUntil)));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1   官网三国时代    1区         赵安                logged in"))) << lines[1].toStdString();
    for (const int n : {1, 2})
        EXPECT_TRUE(lines[n].contains(QStringLiteral("session since ") + FormatGeneralDate(t.clock.now() - n * OneMinute)))
            << lines[n].toStdString();
    EXPECT_FALSE(lines[3].contains(QStringLiteral("session"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("收资源 %1; 收摇钱树 %2★")
                                      .arg(FormatGeneralDate(t.p.role(1).FarmDue), FormatGeneralDate(t.p.role(1).TreeDue))))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("login failing (2 visits)")) && lines[2].endsWith(QStringLiteral("自动抽奖")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("unticked")) && lines[3].endsWith(QStringLiteral("no tasks ticked")))
        << lines[3].toStdString();
}

// The status file says since when a session is kept, and nothing of the session itself.
TEST_F(Status, KeptSessionsAreShownWithoutTheirKeys)
{
    const QJsonObject file = written();
    QFile f(PlayStatusPath(t.p));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_FALSE(text.contains("SECRET4")) << text.toStdString();
    const QJsonArray roles = StatusReport(t.p, file, QCoreApplication::applicationPid()).value(QStringLiteral("roles")).toArray();
    for (int n = 1; n <= 3; ++n) {
        const QJsonObject r = roles[n - 1].toObject();
        EXPECT_EQ(r.value(QStringLiteral("session")).toString(), n < 3 ? QStringLiteral("kept") : QString()) << n;
        EXPECT_EQ(r.value(QStringLiteral("session_since")).toString(),
                  n < 3 ? FormatGeneralDate(t.clock.now() - n * OneMinute) : QString())
            << n;
    }
}

TEST_F(Status, WithoutARunningProgramTheRolesAreShownStopped)
{
    const QJsonObject file = written();
    for (qint64 live : {qint64(0), QCoreApplication::applicationPid() + 1}) {   // none, or another program
        const QJsonObject report = StatusReport(t.p, file, live);
        EXPECT_FALSE(report.value(QStringLiteral("running")).toBool());
        const QStringList lines = StatusLines(report);
        EXPECT_EQ(lines[0], QStringLiteral("play: not running"));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("stopped")) && lines[1].endsWith(QStringLiteral("收资源; 收摇钱树")))
            << lines[1].toStdString();
    }
}

TEST_F(Status, ARoleAddedSinceThePlayStartedIsNotInPlay)
{
    const QJsonObject file = written();
    t.p.RoleCount = 4;
    t.p.role(4).GameUser = QStringLiteral("new");
    t.p.role(3).GameUser = QStringLiteral("moved");   // another account at position 3 now
    const QJsonArray roles = StatusReport(t.p, file, QCoreApplication::applicationPid()).value(QStringLiteral("roles")).toArray();
    ASSERT_EQ(roles.size(), 4);
    EXPECT_EQ(roles[2].toObject().value(QStringLiteral("login")).toString(), QStringLiteral("not in play"));
    EXPECT_EQ(roles[3].toObject().value(QStringLiteral("login")).toString(), QStringLiteral("not in play"));
    EXPECT_EQ(roles[0].toObject().value(QStringLiteral("tasks")).toArray().size(), 2);
}
}  // namespace
