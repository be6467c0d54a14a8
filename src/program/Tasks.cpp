/*
 * Ties each task number to its display name, its due time in the role record and its tick in the
 * role's task list. The number is both the row in the Tasks table and the character position in
 * the TaskList text, so reordering rows would change the meaning of saved lists. The last
 * functions build that text from ticks and copy one list to the ticked roles.
 */
#include "program/Tasks.h"

#include "program/Program.h"
#include "program/Settings.h"
#include "store/IniFile.h"

#include <array>

namespace {
// The accessor returns a reference into the given record, so one table serves both reading and
// setting a due time.
struct TaskInfo {
    const char* name;   // UTF-8, padded to 12 display columns
    double& (*due)(RoleRecord&);
};

// One row per task, in task-list order.
const std::array<TaskInfo, TaskCount> Tasks = {{
    {"收资源      ", [](RoleRecord& r) -> double& { return r.FarmDue; }},
    {"收摇钱树    ", [](RoleRecord& r) -> double& { return r.TreeDue; }},
    {"建设建筑    ", [](RoleRecord& r) -> double& { return r.BuildDue; }},
    {"升级科技    ", [](RoleRecord& r) -> double& { return r.ResearchDue; }},
    {"出征        ", [](RoleRecord& r) -> double& { return r.ExpeditionDue; }},
    {"访问城池    ", [](RoleRecord& r) -> double& { return r.VisitDue; }},
    {"获取邮件附件", [](RoleRecord& r) -> double& { return r.MailDue; }},
    {"收仇人资源  ", [](RoleRecord& r) -> double& { return r.enemies.NextStealAt; }},
    {"收好友摇钱树", [](RoleRecord& r) -> double& { return r.friends.NextTreeAt; }},
    {"收仇人摇钱树", [](RoleRecord& r) -> double& { return r.enemies.NextTreeAt; }},
    {"文策天下    ", [](RoleRecord& r) -> double& { return r.QuizStart; }},
    {"赠送好友礼物", [](RoleRecord& r) -> double& { return r.GiftDue; }},
    {"自动抽奖    ", [](RoleRecord& r) -> double& { return r.DailyDue; }},
    {"自动添加好友", [](RoleRecord& r) -> double& { return r.AddFriendDue; }},
    {"自动君主任务", [](RoleRecord& r) -> double& { return r.LordQuestDue; }},
    {"城墙补防御  ", [](RoleRecord& r) -> double& { return r.WallDue; }},
    {"自动竞技场  ", [](RoleRecord& r) -> double& { return r.ArenaDue; }},
    {"自动购买黑市", [](RoleRecord& r) -> double& { return r.BlackMarketDue; }},
    {"自动擂台    ", [](RoleRecord& r) -> double& { return r.RingDue; }},
    {"自动供奉    ", [](RoleRecord& r) -> double& { return r.OfferingDue; }},
    {"卡点刷将    ", [](RoleRecord& r) -> double& { return r.RecruitDue; }},
}};

// A negative number becomes a huge index in the cast, so at() throws std::out_of_range for it just
// as for one past the table.
const TaskInfo& Row(int task) { return Tasks.at(static_cast<size_t>(task)); }
}

QString TaskName(int task) { return QString::fromUtf8(Row(task).name); }

double& TaskDue(RoleRecord& role, int task) { return Row(task).due(role); }

// The cast only lets a const record use the same accessors: they pick a field without writing, and
// the value is returned as a copy.
double TaskDue(const RoleRecord& role, int task) { return Row(task).due(const_cast<RoleRecord&>(role)); }

// A list too short to reach the task counts as unticked, and any digit from 1 to 9 is a tick:
// "102" ticks tasks 0 and 2 but not 1.
bool TaskTicked(const QString& taskList, int task)
{
    if (task < 0 || task >= taskList.size())
        return false;
    const QChar c = taskList.at(task);
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

bool GetDoTask(const Program& p, quint8 role, quint8 task)
{
    if (role >= p.Roles.size())
        return false;
    return TaskTicked(p.Roles[role].TaskList, task);
}

// The marker is the single character after a V in the next-to-last place: "101V3" gives "3", while
// "101" gives an empty string.
QString TaskListMarker(const QString& taskList)
{
    if (taskList.size() >= 2 && taskList.at(taskList.size() - 2) == QLatin1Char('V'))
        return taskList.right(1);
    return {};
}

QString TaskListText(const std::vector<bool>& ticked)
{
    QString text;
    text.reserve(static_cast<qsizetype>(ticked.size()));
    for (bool t : ticked)
        text += t ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

QString TaskCopyQuestion(const Program& p)
{
    QString names;
    for (int j = 1; j <= p.RoleCount; ++j)
        if (p.RoleTicked[static_cast<size_t>(j)])
            names += QStringLiteral(" , ") + p.Roles[static_cast<size_t>(j)].GamePlayerName;
    // Drops the three-character separator in front of the first name; with no role ticked the
    // names simply stay empty.
    return names.mid(3) + QStringLiteral("\r\n确定将当前选中的帐号，任务列表全部设置成一样的吗？");
}

// Updates record and file together, with the batch gathering the roles' writes into one. The
// result counts the ticked roles, including those that already had this list.
int CopyTaskList(Program& p, const QString& taskList)
{
    IniFile::Batch batch(p.settings);
    int changed = 0;
    for (int j = 1; j <= p.RoleCount; ++j) {
        if (!p.RoleTicked[static_cast<size_t>(j)])
            continue;
        p.role(j).TaskList = taskList;
        WriteIniValue(p, RoleSection(j), QStringLiteral("TaskList"), taskList);
        ++changed;
    }
    return changed;
}
