#include "Checks.h"

#include "WorldSetup.h"

#include "captcha/Orc.h"
#include "ground/CodePage.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/Tasks.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBank.h"
#include "sim/Academy.h"
#include "sim/Affairs.h"
#include "sim/Quiz.h"
#include "sim/Server.h"
#include "sim/Society.h"
#include "store/IniFile.h"
#include "store/ValueCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>

namespace longplay {

namespace {

constexpr int AcademyKind = 7;
constexpr qint64 DayMs = 24 * 3600 * 1000;

QString TaskLabel(int task) { return task == NoTask ? QStringLiteral("登录") : TaskName(task).trimmed(); }

bool CanResearch(const sim::Academy& a, const sim::City& city, const sim::Player& player, qint64 now)
{
    if (a.researching >= 0 && a.doneAt > now)
        return false;
    int academyLevel = 0;
    for (const sim::Building& b : city.buildings)
        if (b.kind == AcademyKind)
            academyLevel = b.level;
    for (int group = 0; group < sim::kTechGroups; ++group)
        for (int item = 0; item < sim::TechItems(group); ++item) {
            const int level = a.levels[size_t(group * sim::kTechItems + item)];
            if (level > 0 && level < sim::kTechTopLevel && academyLevel >= sim::TechLimit(group, level)
                && player.money >= sim::TechCost(level) && player.wood >= sim::TechCost(level))
                return true;
        }
    return false;
}

}  // namespace

void SampleWorld(sim::Server& server, const Program& p, const Scenario& s, const Recorder& recorder, int day,
                 std::vector<WorldSample>& out)
{
    server.withWorld([&](sim::World& w) {
        const qint64 now = sim::NowMs(w);
        for (int n = 1; n <= int(s.roles.size()); ++n) {
            const ScenarioRole& r = s.roles[size_t(n - 1)];
            const sim::Player* player = w.player(GameUserOf(r), ServerIdOf(w, r.server));
            if (!player)
                continue;
            WorldSample sample;
            sample.role = n;
            sample.day = day;
            sample.ms = now;
            sample.battlesSent = recorder.sent(n, QStringLiteral("serverType=battle"));
            sample.researchesSent = recorder.sent(n, QStringLiteral("serverType=shuyuan&eventID=3"));
            const bool treatsPoison = p.Roles[size_t(n)].YiGuanYL.contains(QStringLiteral("中毒"));
            if (const sim::Army* army = w.armies().find(player->serverId, player->id); army && treatsPoison)
                for (const sim::General& g : army->generals)
                    if (g.state == u"中毒" && (g.status == u"空闲" || g.busyUntil <= now) && g.curePrice() <= player->money)
                        sample.hurtAndCurable << g.id;
            const sim::City* city = w.economy().find(player->serverId, player->id);
            if (const sim::Academy* a = w.academies().find(player->serverId, player->id); a && city)
                sample.academyIdle = CanResearch(*a, *city, *player, now);
            if (sim::PlayerAffairs* affairs = w.affairs().find(player->serverId, player->id))
                for (const sim::Quest& q : affairs->quests[sim::kLordQuest].quests)
                    if (q.state == sim::kQuestFinished || (q.state == sim::kQuestRunning && q.endsAt <= now))
                        sample.lordQuestsWaiting << q.id;
            if (const sim::SocialLife* life = w.society().find(player->serverId, player->id))
                for (const sim::Mail& m : life->mails)
                    // the gift event's mails are taken only when they bring recruitment scrolls
                    sample.oldAttachments += !m.attachment.isEmpty() && (m.status == 3 || m.status == 4) && now - m.sentAt > DayMs
                                             && (m.title != u"赠送好友礼品活动" || m.attachment == u"招贤书");
            out.push_back(sample);
        }
    });
}

SettingsSnapshot ReadSettingsSnapshot(const QString& programDir)
{
    IniFile ini(QDir(programDir).filePath(QStringLiteral("Setting.ini")));
    ini.load();
    SettingsSnapshot snapshot;
    for (const QString& section : ini.sectionNames())
        for (const QString& key : ini.keys(section))
            snapshot[section][key] = ini.value(section, key).value_or(QString());
    return snapshot;
}

namespace {

struct Checker {
    const CheckInput& in;
    std::vector<Finding> found;

    void add(const char* check, int role, int task, int day, const QString& text)
    {
        found.push_back({QString::fromLatin1(check), role, task, day, text});
    }
    const RoleRecord& role(int n) const { return in.p.Roles[size_t(n)]; }
    bool ticked(int n, int task) const { return TaskTicked(role(n).TaskList, task); }

    void progress();
    void quizRewards();
    void sampledProgress();
    void busy();
    void spending();
    void growth();
    void stored();
};

// Every ticked task runs on every game day, and the work each is for gets done.
void Checker::progress()
{
    const auto runs = in.recorder.taskRuns();
    const auto ok = in.recorder.successes();
    const auto succeeded = [&](int n, int day, const char* kind) {
        const auto it = ok.find({n, day, QString::fromLatin1(kind)});
        return it == ok.end() ? 0 : it->second;
    };
    for (int n = 1; n <= in.p.RoleCount; ++n) {
        for (int day = 1; day <= in.scenario.days; ++day) {
            for (int task = 0; task < TaskCount; ++task) {
                if (!ticked(n, task) || task == QuizTask)
                    continue;
                if (task == 4 && role(n).ChuZhengCount == 0)
                    continue;   // nothing to send out
                if (!runs.count({n, task, day}))
                    add("progress", n, task, day, QStringLiteral("did not run"));
            }
            if (ticked(n, 12) && succeeded(n, day, "serverType=huodong&eventID=3") == 0)
                add("progress", n, 12, day, QStringLiteral("drew nothing in the lottery"));
            if (ticked(n, 11) && !role(n).ZengSong.startsWith(u',') && !role(n).ZengSong.isEmpty()
                && succeeded(n, day, "serverType=liwu&eventID=3") == 0)
                add("progress", n, 11, day, QStringLiteral("sent no gift"));
        }
    }
    quizRewards();
    sampledProgress();
}

// Every role that answered in the day's quiz claims its reward.
void Checker::quizRewards()
{
    if (in.p.RoleCount < 1 || !ticked(1, QuizTask))
        return;
    in.server.withWorld([&](sim::World& w) {
        const qint64 first = in.samples.empty() ? sim::NowMs(w) : in.samples.front().ms;
        for (int day = 1; day <= in.scenario.days; ++day) {
            const QString date = sim::ServerDay(first + qint64(day - 1) * DayMs);
            for (int n = 1; n <= in.p.RoleCount; ++n) {
                const ScenarioRole& r = in.scenario.roles[size_t(n - 1)];
                const sim::Player* player = w.player(GameUserOf(r), ServerIdOf(w, r.server));
                const sim::QuizEntry* entry = player ? w.quiz().find(player->serverId, date, player->id) : nullptr;
                if (entry && entry->tookPart() && !entry->claimed)
                    add("progress", n, QuizTask, day, QStringLiteral("answered in the quiz and claimed no reward"));
            }
        }
    });
}

// What the hourly looks at the world show: a state that lasts two samples in a row was left
// alone for an hour.
void Checker::sampledProgress()
{
    std::map<int, const WorldSample*> last;
    std::set<std::tuple<int, int, int>> told;
    const auto tell = [&](int n, int task, int day, const QString& text) {
        if (told.insert({n, task, day}).second)
            add("progress", n, task, day, text);
    };
    for (const WorldSample& s : in.samples) {
        const WorldSample* before = last[s.role];
        last[s.role] = &s;
        if (s.oldAttachments > 0 && ticked(s.role, 6))
            tell(s.role, 6, s.day, QStringLiteral("left mail attachments waiting for more than a day"));
        if (!before)
            continue;
        // The same general, the same quest: another one a little later is no neglect.
        const auto inBoth = [](const QStringList& now, const QStringList& earlier) {
            return std::any_of(now.begin(), now.end(), [&](const QString& id) { return earlier.contains(id); });
        };
        const bool stillHurt = inBoth(s.hurtAndCurable, before->hurtAndCurable);
        if (stillHurt && s.battlesSent > before->battlesSent && ticked(s.role, 4))
            tell(s.role, 4, s.day, QStringLiteral("sent generals out while a poisoned general stayed uncured for an hour and copper allowed"));
        if (s.academyIdle && before->academyIdle && s.researchesSent == before->researchesSent && ticked(s.role, 3))
            tell(s.role, 3, s.day, QStringLiteral("left the academy idle for an hour without trying a research while one was affordable"));
        if (inBoth(s.lordQuestsWaiting, before->lordQuestsWaiting) && ticked(s.role, 14))
            tell(s.role, 14, s.day, QStringLiteral("left a finished lord quest unclaimed for an hour"));
    }
}

// One finding per role, task, day and request, however many hours it repeated in.
void Checker::busy()
{
    struct Worst {
        const BusyRetry* at = nullptr;
        int hours = 0;
    };
    std::map<std::tuple<int, int, int, QString>, Worst> worst;
    std::vector<std::tuple<int, int, int, QString>> order;
    const std::vector<BusyRetry> all = in.recorder.busyRetries();
    for (const BusyRetry& b : all) {
        const std::tuple key{b.role, b.task, b.day, b.request};
        Worst& w = worst[key];
        if (!w.at)
            order.push_back(key);
        ++w.hours;
        if (!w.at || b.times > w.at->times)
            w.at = &b;
    }
    for (const auto& key : order) {
        const Worst& w = worst[key];
        const BusyRetry& b = *w.at;
        add("busy", b.role, b.task, b.day,
            QStringLiteral("sent the same request with the same answer more than %1 times an hour in %2 hours (%3 times from %4:00): %5 -> %6")
                .arg(in.scenario.limits.sameAnswerPerHour)
                .arg(w.hours)
                .arg(b.times)
                .arg(b.hour, 2, 10, QLatin1Char('0'))
                .arg(b.request.left(200), b.answer.left(120)));
    }
}

// One finding per role, task and day: what was spent, how often, and what it was refused.
void Checker::spending()
{
    std::map<std::tuple<int, int, int>, std::pair<int, WastedSpending>> byDay;
    for (const WastedSpending& w : in.recorder.wastedSpending()) {
        auto& [times, first] = byDay[{w.role, w.task, w.day}];
        if (times++ == 0)
            first = w;
    }
    for (const auto& [key, wasted] : byDay) {
        const auto& [times, w] = wasted;
        add("spending", w.role, w.task, w.day,
            QStringLiteral("spent (%1) for nothing %2 times, first: %3").arg(w.spent).arg(times).arg(w.refused.left(200)));
    }
}

void Checker::growth()
{
    const std::vector<DayFigures>& days = in.days;
    const Limits& limits = in.scenario.limits;
    if (days.size() >= 2) {
        const DayFigures& first = days.size() > 2 ? days[1] : days.front();   // day 1 also holds the set-up
        const DayFigures& last = days.back();
        if (first.rssKb > 0 && last.rssKb > first.rssKb * limits.rssGrowth)
            add("growth", 0, NoTask, last.day,
                QStringLiteral("memory grew from %1 kB on day %2 to %3 kB").arg(first.rssKb).arg(first.day).arg(last.rssKb));
        qint64 busiest = 0;
        for (size_t i = 0; i + 1 < days.size(); ++i)
            busiest = std::max(busiest, days[i].logBytes);
        if (busiest > 0 && last.logBytes > busiest * limits.logGrowth)
            add("growth", 0, NoTask, last.day,
                QStringLiteral("the day's log grew to %1 bytes (at most %2 before)").arg(last.logBytes).arg(busiest));
    }
    for (const DayFigures& d : days)
        if (d.reports > limits.reportsPerDay)
            add("growth", 0, NoTask, d.day, QStringLiteral("%1 report windows opened").arg(d.reports));
    if (in.p.LogText.size() > 100000)
        add("growth", 0, NoTask, 0, QStringLiteral("the log window holds %1 characters").arg(in.p.LogText.size()));
    // The bank holds each question once.
    QFile bank(QDir(in.programDir).filePath(QuestionBankFile));
    if (bank.open(QIODevice::ReadOnly)) {
        const QStringList lines = FromCodePage(bank.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        std::set<QString> questions;
        for (qsizetype i = 0; i < lines.size(); i += 3)
            questions.insert(lines[i]);
        if (qsizetype(questions.size()) * 3 < lines.size())
            add("growth", 0, QuizTask, 0,
                QStringLiteral("the question bank holds %1 entries for %2 questions").arg(lines.size() / 3).arg(questions.size()));
    }
    const QStringList logs = QDir(in.p.dataDir()).entryList(QDir::Files);
    if (logs.size() > in.scenario.days + 3)
        add("growth", 0, NoTask, 0, QStringLiteral("the data folder holds %1 files after %2 days").arg(logs.size()).arg(in.scenario.days));
}

// Setting.ini changes only where play writes, reads back whole and holds no secret in the clear;
// no log holds a password, a digest of one or a session password.
void Checker::stored()
{
    // Entry keeps the game link and the names it learns, mail the senders of gifts to return,
    // the gfan login the digit patterns it learned.
    static const std::set<QString> roleWrites = {
        QStringLiteral("GameUrl"), QStringLiteral("GamePlayerName"), QStringLiteral("GamePlayerNation"),
        QStringLiteral("GameServer"), QStringLiteral("GetZengSongUID"),
    };
    const auto playWrites = [](const QString& section, const QString& key) {
        return section == OrcLearnedSection ? key == OrcKey : section.startsWith(QLatin1String("Role")) && roleWrites.count(key);
    };
    const SettingsSnapshot after = ReadSettingsSnapshot(in.programDir);
    for (const auto& [section, keys] : after) {
        const auto before = in.settingsBefore.find(section);
        for (const auto& [key, value] : keys) {
            const bool same = before != in.settingsBefore.end() && before->second.count(key) && before->second.at(key) == value;
            if (!same && !playWrites(section, key))
                add("stored", section.startsWith(QLatin1String("Role")) ? section.mid(4).toInt() : 0, NoTask, 0,
                    QStringLiteral("play changed [%1] %2").arg(section, key));
        }
        if (before != in.settingsBefore.end() && before->second.size() > keys.size())
            add("stored", 0, NoTask, 0, QStringLiteral("[%1] lost %2 keys").arg(section).arg(before->second.size() - keys.size()));
    }
    // What play holds is what a restart reads.
    for (int n = 1; n <= in.p.RoleCount; ++n) {
        const RoleRecord& r = role(n);
        const QString section = RoleSection(n);
        const auto stored = [&](const char* key) { return DecodeIniText(after.count(section) && after.at(section).count(QLatin1String(key)) ? after.at(section).at(QLatin1String(key)) : QString()); };
        if (stored("TaskList") != r.TaskList || stored("ZengSong") != r.ZengSong || stored("ChuZhengCount") != QString::number(r.ChuZhengCount))
            add("stored", n, NoTask, 0, QStringLiteral("the settings file no longer reads back as play holds them"));
    }

    QStringList secrets;
    in.server.withWorld([&](sim::World& w) {
        for (const sim::Account& a : w.accounts())
            if (!a.sessionPassword.isEmpty())
                secrets << a.sessionPassword;
    });
    for (const ScenarioRole& r : in.scenario.roles) {
        secrets << r.password;
        const QByteArray md5 = QCryptographicHash::hash(r.password.toUtf8(), QCryptographicHash::Md5).toHex();
        secrets << QString::fromLatin1(md5) << QString::fromLatin1(md5).toUpper();
    }
    const auto scan = [&](const QString& what, const QString& text) {
        for (const QString& secret : secrets)
            if (secret.size() >= 4 && text.contains(secret)) {
                add("stored", 0, NoTask, 0, QStringLiteral("%1 holds a secret in the clear").arg(what));
                return;
            }
    };
    QFile settings(QDir(in.programDir).filePath(QStringLiteral("Setting.ini")));
    if (settings.open(QIODevice::ReadOnly))
        scan(QStringLiteral("Setting.ini"), FromCodePage(settings.readAll()));
    for (const QString& name : QDir(in.p.dataDir()).entryList({QStringLiteral("Log*.txt")}, QDir::Files)) {
        QFile log(QDir(in.p.dataDir()).filePath(name));
        if (log.open(QIODevice::ReadOnly))
            scan(name, FromCodePage(log.readAll()));
    }
    scan(QStringLiteral("the log window"), in.p.LogText);
}

}  // namespace

std::vector<Finding> RunChecks(const CheckInput& in)
{
    Checker c{in, {}};
    c.progress();
    c.busy();
    c.spending();
    c.growth();
    c.stored();
    return std::move(c.found);
}

void MarkKnown(const Scenario& s, Outcome& out)
{
    std::set<const KnownFault*> used;
    for (Finding& f : out.findings)
        for (const KnownFault& k : s.known)
            if (k.check == f.check && (k.task.isEmpty() || k.task == TaskLabel(f.task)) && (k.role == 0 || k.role == f.role)) {
                f.known = k;
                used.insert(&k);
                break;
            }
    for (const KnownFault& k : s.known)
        if (!used.count(&k))
            out.unusedExemptions.push_back(k);
}

}  // namespace longplay
