#include "ground/CodePage.h"
#include "program/Settings.h"
#include "program/Tasks.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(Tasks, TickedByTheTaskListCharacter)
{
    struct Case {
        const char* taskList;
        int task;
        bool ticked;
    } cases[] = {
        {"101", 0, true},  {"101", 1, false}, {"101", 2, true}, {"101", 3, false},   // beyond the text
        {"", 0, false},    {"0921", 1, true}, {"0921", 2, true}, {"0V1", 1, false},   // the marker is no flag
        {"0V1", 2, true},  {"x", 0, false},   {"1", -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskTicked(QString::fromUtf8(c.taskList), c.task), c.ticked) << c.taskList << " task " << c.task;

    TestProgram t;
    t.p.role(2).TaskList = QStringLiteral("001");
    EXPECT_TRUE(GetDoTask(t.p, 2, 2));
    EXPECT_FALSE(GetDoTask(t.p, 2, 0));
}

TEST(Tasks, MarkerIsTheDigitAfterATrailingV)
{
    EXPECT_EQ(TaskListMarker(QStringLiteral("111111111111111111111V3")), QStringLiteral("3"));
    EXPECT_EQ(TaskListMarker(QStringLiteral("V1")), QStringLiteral("1"));
    EXPECT_EQ(TaskListMarker(QStringLiteral("101")), QString());
    EXPECT_EQ(TaskListMarker(QStringLiteral("V")), QString());
    EXPECT_EQ(TaskListMarker(QString()), QString());
}

TEST(Tasks, NamesArePaddedToTwelveColumnsAndEachShowsItsOwnField)
{
    for (int k = 0; k < TaskCount; ++k)
        EXPECT_EQ(CodePageWidth(TaskName(k)), 12) << k;
    EXPECT_EQ(TaskName(6), QStringLiteral("获取邮件附件"));

    RoleRecord r;
    for (int k = 0; k < TaskCount; ++k)
        TaskDue(r, k) = 100 + k;
    EXPECT_EQ(r.FarmDue, 100);
    EXPECT_EQ(r.enemies.NextStealAt, 107);
    EXPECT_EQ(r.friends.NextTreeAt, 108);
    EXPECT_EQ(r.enemies.NextTreeAt, 109);
    EXPECT_EQ(r.QuizStart, 110);
    EXPECT_EQ(r.RecruitDue, 120);
}

class TaskCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.p.RoleCount = 3;
        for (int i = 1; i <= 3; ++i) {
            t.p.role(i).GamePlayerName = QStringLiteral("角色%1").arg(i);
            t.p.role(i).TaskList = QStringLiteral("0V1");
            SaveRoleSettings(t.p, static_cast<quint8>(i), SaveRewrite);
        }
    }
    QString storedTaskList(int i)
    {
        t.reload();
        return t.p.role(i).TaskList;
    }
    TestProgram t;
};

TEST_F(TaskCopy, WithNoRoleTickedTheQuestionNamesNobodyAndNothingIsWritten)
{
    EXPECT_EQ(TaskCopyQuestion(t.p), QStringLiteral("\r\n确定将当前选中的帐号，任务列表全部设置成一样的吗？"));
    EXPECT_EQ(CopyTaskList(t.p, QStringLiteral("111")), 0);
    EXPECT_EQ(storedTaskList(1), QStringLiteral("0V1"));
}

TEST_F(TaskCopy, TickedRolesGetTheTextInMemoryAndInTheFile)
{
    t.p.RoleTicked[1] = true;
    t.p.RoleTicked[3] = true;
    EXPECT_TRUE(TaskCopyQuestion(t.p).startsWith(QStringLiteral("角色1 , 角色3\r\n")));
    const QString flags = TaskListText({true, false, true});
    EXPECT_EQ(flags, QStringLiteral("101"));
    EXPECT_EQ(CopyTaskList(t.p, flags), 2);
    EXPECT_EQ(t.p.role(1).TaskList, flags);
    EXPECT_EQ(storedTaskList(1), flags);
    EXPECT_EQ(storedTaskList(2), QStringLiteral("0V1"));
    EXPECT_EQ(storedTaskList(3), flags);
}
