// The pass challenge 过关斩将 (mode 7).
#include "ground/Dates.h"
#include "military/ChallengeRules.h"
#include "military/Challenges.h"
#include "military/ExpeditionRules.h"
#include "military/ExpeditionSteps.h"
#include "military/MilitaryAnswers.h"
#include "military/RosterRules.h"
#include "program/ActivityLog.h"
#include "session/GameRequests.h"

#include <vector>

namespace {

const QString StatusQuery = QStringLiteral("serverType=guoguan&eventID=1");
const QString Label = QStringLiteral("过关斩将");
// Waits are fractions of a day, the unit of the clock values they are added to.
constexpr double RefusedClaimWait = 30 * OneMinute;
constexpr double FightWait = 2 * OneMinute;
constexpr double StartedWait = 3 * OneMinute;

// Values of "block.type" in the status answer; DoGuoGuan lets any other value go on to the second
// status read.
enum PassState : int { Idle = 0, RewardsWaiting = 1, Fighting = 2, Lost = 3 };

// Leaves the parsed status in JsSlots[0], where callers read its other fields, and the raw text in
// `answer`, which DiscardGuoGuanRewards needs.
int ReadStatus(Program& p, QString& answer)
{
    answer = SendGameRequest(p, StatusQuery);
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    return JsInteger<int>(OptionalValue(js, QStringLiteral("block.type")));
}

// canTz of the eight passes: 0..3 in "block.qx", 4..7 in "block.sf".
std::vector<int> PassStates(Js& js)
{
    std::vector<int> states;
    for (int i = 0; i < PassCount; ++i) {
        const QString path = i < 4 ? QStringLiteral("block.qx[%1].canTz").arg(i) : QStringLiteral("block.sf[%1].canTz").arg(i - 4);
        states.push_back(JsInteger<int>(OptionalValue(js, path)));
    }
    return states;
}

// A lost pass: retried three times, given up at the fourth loss.
void RetryOrGiveUp(EntryRun& run)
{
    RoleRecord& r = run.r();
    SendGameRequest(run.p, QStringLiteral("serverType=guoguan&eventID=8"));
    ++r.passRetries;
    // With a limit of three, the first three losses return here with the count at 1, 2 and 3; the
    // fourth makes it 4 and falls through to leaving the run. The new attempt itself is started by
    // DoGuoGuan, which reads the status again afterwards.
    if (r.passRetries <= PassRetries) {
        WriteLog(run.p, run.role, QStringLiteral("过关斩将挑战失败，进行第%1次重试！").arg(r.passRetries));
        return;
    }
    SendGameRequest(run.p, QStringLiteral("serverType=guoguan&eventID=3"));
    r.passRetries = 0;
    WriteLog(run.p, run.role, QStringLiteral("过关斩将挑战失败，退出本次闯关！"));
}

// Sends only the first general of the entry's list. `pass` counts from 0 in the request and from 1
// in the log: pass 4 goes out as tid=4 and is logged as 第5关.
void StartPass(EntryRun& run, int pass)
{
    const QString ids = IdListQuery(FirstOfficer(run.field(QueueField::OfficerIds)));
    SendGameRequest(run.p, QStringLiteral("serverType=guoguan&eventID=7&tid=1&officerIDs=") + ids + QStringLiteral("&type=0"));
    const QString answer = SendGameRequest(
        run.p, QStringLiteral("serverType=guoguan&eventID=2&officerIDs=") + ids + QStringLiteral("&tid=%1&type=0").arg(pass));
    double unused = 0;
    if (CheckGameResult(run.p, run.role, answer, unused, Label, true))
        WriteLog(run.p, run.role, QStringLiteral("过关斩将挑战第%1关开始！").arg(pass + 1));
    // Set whether or not the game accepted the start, so a refusal is followed by the same wait.
    run.setNextRun(run.now() + StartedWait);
}

}  // namespace

// Expects the status answer listing the waiting rewards in `answer` and replaces it with the
// answer to the claim. The caller must read the status again before using its fields.
bool DiscardGuoGuanRewards(Program& p, quint8 role, QString& answer)
{
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    const QString& unwanted = p.role(role).AutoDiuList;
    std::vector<Reward> rewards;
    const int count = ListLength(js, QStringLiteral("block.av.aiv"));
    for (int i = 0; i < count; ++i) {
        const QString name = JsText(OptionalValue(js, QStringLiteral("block.av.aiv[%1].name").arg(i)));
        rewards.push_back({name, JsText(OptionalValue(js, QStringLiteral("block.av.aiv[%1].aid").arg(i))), ItemUnwanted(unwanted, name)});
    }
    const RewardSplit split = SplitRewards(rewards);
    // With nothing wanted the claim goes out with no ids: the game then drops every reward.
    answer = SendGameRequest(p, QStringLiteral("serverType=guoguan&eventID=4&ids=") + IdListQuery(split.claimIds));
    double unused = 0;
    const bool claimed = CheckGameResult(p, role, answer, unused, Label, true);
    if (claimed && !split.discarded.isEmpty())
        WriteLog(p, role, QStringLiteral("过关斩将【") + split.discarded + QStringLiteral("】：自动丢弃"));
    return claimed;
}

void DoGuoGuan(Program& p, quint8 role, int entry)
{
    RoleRecord& r = p.role(role);
    if (entry < 0 || static_cast<size_t>(entry) >= r.ChuZhengList.size())
        return;
    EntryRun run{p, role, entry, r.ChuZhengList[static_cast<size_t>(entry)].definition};
    QString answer;
    const int state = ReadStatus(p, answer);
    if (!StatusReadable(run, p.JsSlots[0], Label))
        return;
    switch (state) {
    case Idle:
        // The loss count belongs to one run through the passes: an idle or reward state clears it,
        // while a fight in progress leaves it alone so that it survives the polls between retries.
        r.passRetries = 0;
        break;
    case RewardsWaiting:
        r.passRetries = 0;
        if (!DiscardGuoGuanRewards(p, role, answer)) {
            run.setNextRun(run.now() + RefusedClaimWait);
            return;
        }
        break;
    case Fighting:
        run.setNextRun(run.now() + FightWait);
        return;
    case Lost:
        RetryOrGiveUp(run);
        break;
    default:
        break;
    }
    // Claiming or retrying changes what the game reports, so the counters and pass states below
    // need a new status. An idle answer is still current and needs no second request.
    if (state != Idle) {
        ReadStatus(p, answer);
        if (!StatusReadable(run, p.JsSlots[0], Label))
            return;
    }
    Js& js = p.JsSlots[0];
    const qint16 used = JsInteger<qint16>(OptionalValue(js, QStringLiteral("block.useNum")));
    r.passLimit = JsInteger<quint8>(OptionalValue(js, QStringLiteral("block.totalNum")));
    if (QueueEntry* e = run.entry()) {
        e->runsToday = used;
        e->dayStamp = r.ServerDayStart;
    }
    // With 3 runs used of 3 the entry sleeps until the next game day; with 2 of 3 it goes on to a
    // pass.
    if (r.passLimit == used) {
        run.setNextRun(NextGameDay(r.ServerDayStart));
        return;
    }
    if (const auto pass = PassToStart(PassStates(js)))
        StartPass(run, *pass);
}
