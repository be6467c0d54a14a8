/*
 * Plays a scenario from start to end against the simulated world and gathers what the checks
 * found. Play() builds a Run, whose setUp() does the user's preparation with one Program, closes
 * it, and opens a second Program on the same folder for unattended play. loop() then mixes ticks
 * and clock jumps, while newHour() and closeDay() take samples and figures as hours and days pass.
 * The scheduler gets rows that lead back into runRow(), so the recorder knows which role and task
 * is at work. finish() comes last and closes the recorder's hour before reading the results.
 */
#include "LongPlay.h"

#include "Checks.h"
#include "RoleSetup.h"
#include "WorldSetup.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Host.h"
#include "ops/Ops.h"
#include "play/Features.h"
#include "play/Scheduler.h"
#include "play/Startup.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/Tasks.h"
#include "quiz/Quiz.h"
#include "quiz/QuizRound.h"
#include "session/SessionKeeper.h"
#include "sim/Server.h"
#include "support/SimPortals.h"

#include "captcha/Orc.h"
#include "sim/Captcha.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <ctime>
#include <set>
#include <stdexcept>
#include <utility>

namespace longplay {

namespace {

constexpr qint64 HourMs = 3600 * 1000;

// Unattended play's host: no window, no captcha dialog; what it was asked to show is counted.
class LongPlayHost final : public Host {
public:
    // Sets the flag that ends loop(); finish() then reports the early stop as a "progress"
    // finding.
    void pressStart() override { stopped = true; }
    void setQuizMode(bool on) override { quiz = on; }
    void showReport(const QString&) override { ++reports; }
    bool stopped = false;
    bool quiz = false;
    int reports = 0;
};

// Sets the zone for the whole process, and it stays set after the run; tzset() makes the C library
// read the changed variable. An empty zone keeps the one in force.
void UseTimeZone(const QString& zone)
{
    if (zone.isEmpty())
        return;
    qputenv("TZ", zone.toUtf8());
    tzset();
}

class Run;
// The scheduler calls the task rows through these, so that every run is told to the recorder.
// One run plays at a time.
Run* active = nullptr;
// A plain function pointer has no room for a row number, so the number is a template argument:
// Probed<3> runs row 3 of the active run.
template <size_t I>
TaskOutcome Probed(Program& p, quint8 role);
using RowRun = TaskOutcome (*)(Program&, quint8);
template <size_t... I>
constexpr std::array<RowRun, sizeof...(I)> MakeProbes(std::index_sequence<I...>)
{
    return {&Probed<I>...};
}
// The task table may have at most 32 rows: setUp() takes its probes with at(), which throws beyond
// that.
constexpr auto Probes = MakeProbes(std::make_index_sequence<32>());

class Run {
public:
    // The clock must be ready before the world and the recorder, which take their start from it,
    // and StartDate() sets the time zone on the way. The order comes from the member declarations,
    // not from this list.
    Run(const Scenario& s, const RunOptions& options)
        : s_(s), options_(options), clock_(StartDate(s)),
          server_(MakeScenarioWorld(s, clock_)),
          recorder_(FromOleDate(clock_.now()).toMSecsSinceEpoch(), s.limits.sameAnswerPerHour)
    {
        dir_ = options.folder.isEmpty() ? temporary_.path() : options.folder;
        QDir().mkpath(dir_);
        qputenv("QUILLMOOR_KEY_FILE", QDir(dir_).filePath(QStringLiteral("secret.key")).toLocal8Bit());
        if (!options.folder.isEmpty())
            server_.setLogFile(QDir(dir_).filePath(QStringLiteral("sim.log")));   // for a look afterwards
        server_.setExchangeSink([this](const sim::Request& req, const sim::Reply& reply, const QDateTime& now) {
            recorder_.exchange(req, reply, now);
        });
    }
    // The server has to stop here and not in its own destructor: recorder_ is declared after
    // server_ and so dies first, while the exchange sink still calls it. p_ is null when setUp()
    // threw early.
    ~Run()
    {
        active = nullptr;
        if (p_)
            p_->closeClients();
        server_.stop();
    }

    // Good for one call per Run, as the outcome is moved out.
    Outcome play()
    {
        active = this;
        QElapsedTimer wall;
        wall.start();
        setUp();
        loop();
        finish();
        out_.wallSeconds = wall.elapsed() / 1000.0;
        return std::move(out_);
    }

    // Names the role and task to the recorder and calls the real row. The result is booked in the
    // destructor of Done, so it is booked on an exception too.
    TaskOutcome runRow(size_t i, Program& p, quint8 role)
    {
        const TaskRow& row = rows_.at(i);
        const std::pair key{int(role), row.task};
        recorder_.setCurrent(role, row.task);
        recorder_.noteTaskRun(role, row.task, worldMs());
        struct Done {
            Run& run;
            std::pair<int, int> key;
            // Readings from before the run; `run` is declared above them and so is already bound
            // when they are taken.
            qint64 requests = run.recorder_.requests();
            qint64 successes = run.recorder_.actingSuccesses();
            ~Done()
            {
                // A task already reported as looping has its requests set apart, so loop() can
                // treat them as silence and still jump. Otherwise a run is idle when it sent
                // requests and no acting request succeeded.
                if (run.looping_.count(key))
                    run.loopRequests_ += run.recorder_.requests() - requests;
                else if (run.recorder_.actingSuccesses() == successes && run.recorder_.requests() > requests)
                    run.noteIdleRun(key);
                run.recorder_.setCurrent(0, NoTask);
            }
        } done{*this, key};
        return row.run(p, role);
    }

    // A run that asked the game and achieved nothing; too many of them in an hour are a loop that
    // never rests. A run that only looked at what the program knows (the arena while the
    // generals are out) costs the game nothing.
    void noteIdleRun(const std::pair<int, int>& key)
    {
        // With a limit of 20, the 21st idle run of the hour is the one reported. From then on the
        // key is in looping_ and runRow() no longer comes here, so an hour gives one finding per
        // role and task.
        if (++idleRunsThisHour_[key] <= s_.limits.taskRunsPerHour)
            return;
        looping_.insert(key);
        loops_.push_back({QStringLiteral("busy"), key.first, key.second, recorder_.dayOf(worldMs()),
                          QStringLiteral("ran more than %1 times asking the game and achieving nothing in the game hour from %2 (a loop that never rests)")
                              .arg(s_.limits.taskRunsPerHour)
                              .arg(FromOleDate(clock_.now()).toString(QStringLiteral("HH:00")))});
    }

private:
    static double StartDate(const Scenario& s)
    {
        // The zone comes first, because a start without an offset is read as local time.
        UseTimeZone(s.timeZone);
        const QDateTime start = QDateTime::fromString(s.start, Qt::ISODate);
        if (!start.isValid())
            throw std::runtime_error("scenario: \"start\" is no date-time: " + s.start.toStdString());
        return ToOleDate(start);
    }
    qint64 worldMs() const { return FromOleDate(clock_.now()).toMSecsSinceEpoch(); }

    void setUp()
    {
        server_.start();
        // Accounts are registered before the first login, because the recorder learns player ids
        // from entry requests of accounts it already knows.
        for (int n = 1; n <= int(s_.roles.size()); ++n)
            server_.withWorld([&](sim::World& w) {
                recorder_.addRole(n, GameUserOf(s_.roles[size_t(n - 1)]), ServerIdOf(w, s_.roles[size_t(n - 1)].server));
            });
        {
            // The user's first start: the window, the portal settings, the dialogs.
            Program setup(clock_, host_, dir_);
            prepare(setup);
            PointAtSim(setup, server_);
            WriteIniValue(setup, OrcDeliveredSection, OrcKey, sim::CaptchaPatternTable());
            std::set<size_t> served;
            server_.withWorld([&](sim::World& w) { GiveStartingGoods(w, s_, served); });
            SetUpRoles(setup, server_, s_);
            if (!options_.keepSessions)
                WriteIniValue(setup, UserInfoSection, KeepSessionsKey, QStringLiteral("0"));
            server_.withWorld([&](sim::World& w) { GiveStartingGoods(w, s_, served); });   // the characters made at entry
            setup.closeClients();
        }
        settingsBefore_ = ReadSettingsSnapshot(dir_);
        // Added after the preparation, which therefore runs without the scenario's faults.
        for (const QJsonValue& rule : s_.faults)
            server_.faults().add(sim::FaultRule::fromJson(rule.toObject()));

        // Then unattended play, as `quillmoor play` starts it.
        p_ = std::make_unique<Program>(clock_, host_, dir_);
        prepare(*p_);
        StartPlayState(*p_);
        WriteLog(*p_, 0, QStringLiteral("开始挂机"));
        p_->Running = true;
        NotePlayStarted(*p_);
        const std::vector<TaskRow> table = TaskTable();
        // Both lists keep the table's order: the scheduler gets probed_, and runRow() finds the
        // real function under the same index in rows_.
        for (size_t i = 0; i < table.size(); ++i) {
            rows_.push_back(table[i]);
            TaskRow probed = table[i];
            probed.run = Probes.at(i);
            probed_.push_back(probed);
        }
    }
    void prepare(Program& p)
    {
        QString error;
        if (!PrepareProgram(p, &error))
            throw std::runtime_error(error.toStdString());
    }

    int ticked() const
    {
        int n = 0;
        for (int r = 1; r <= p_->RoleCount; ++r)
            n += p_->RoleTicked[size_t(r)] ? 1 : 0;
        return n;
    }

    // The next moment anything of the program is due after now: a task's next run, a quiz
    // clock to renew, the quiz, the end of a pause; at the latest the next game hour.
    double nextMoment()
    {
        Program& p = *p_;
        const double now = clock_.now();
        // Rounds down to the full hour and adds one: at 10:20 this is 11:00. With this bound a
        // jump skips no hour, so newHour() gets its sample.
        double next = FromOleDateMs(((worldMs() / HourMs) + 1) * HourMs);
        const auto consider = [&](double at) {
            if (at > now && at < next)
                next = at;
        };
        consider(p.PauseUntil);
        for (int r = 1; r <= p.RoleCount; ++r) {
            if (!p.RoleTicked[size_t(r)])
                continue;
            const RoleRecord& role = p.role(r);
            consider(role.ServerDayStart + 1.0);
            consider(role.QuizStart - OneMinute);
            if (r == 1)
                consider(role.QuizStart);
            for (const TaskRow& row : rows_) {
                // A looping task is left out, or its near due time would hold the clock back;
                // newHour() lets it in again.
                if (row.everyTurn || !GetDoTask(p, quint8(r), quint8(row.task)) || looping_.count({r, row.task}))
                    continue;
                if (row.also && !row.also(p, quint8(r)))
                    continue;
                consider(TaskDue(role, row.task));
            }
        }
        return next;
    }
    static double FromOleDateMs(qint64 ms) { return ToOleDate(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime()); }

    void newHour()
    {
        // Clearing both lets a task that still loops be reported again in the new hour.
        idleRunsThisHour_.clear();
        looping_.clear();
        if (const int day = recorder_.dayOf(worldMs()); day <= s_.days)
            SampleWorld(server_, *p_, s_, recorder_, day, samples_);
    }
    void closeDay(int day)
    {
        DayFigures f;
        f.day = day;
        // restart() returns the time since the last call and begins the next day's count; loop()
        // started it.
        f.wallSeconds = dayWall_.restart() / 1000.0;
        f.requests = recorder_.requestsOn(day);
        f.rssKb = ResidentKb();
        // The clock already stands past the day's end, so the log's date is taken a second
        // earlier.
        const double lastMoment = clock_.now() - OneSecond;
        f.logBytes = QFileInfo(QDir(p_->dataDir()).filePath(QStringLiteral("Log") + FormatDayStamp(lastMoment) + QStringLiteral(".txt"))).size();
        f.reports = host_.reports - reportsBefore_;
        reportsBefore_ = host_.reports;
        out_.dayFigures.push_back(f);
        if (options_.progress)
            options_.progress(QStringLiteral("%1: game day %2 of %3, %4 requests, %5 s").arg(s_.name).arg(day).arg(s_.days).arg(f.requests).arg(f.wallSeconds, 0, 'f', 1));
    }

    void loop()
    {
        Program& p = *p_;
        dayWall_.start();
        int day = recorder_.dayOf(worldMs());
        qint64 hour = worldMs() / HourMs;
        newHour();
        int idle = 0;
        while (!host_.stopped) {
            if (const qint64 h = worldMs() / HourMs; h != hour) {
                hour = h;
                newHour();
            }
            // The figures of the last day are taken before leaving, so a full run of 2 days closes
            // with 2 entries.
            if (const int d = recorder_.dayOf(worldMs()); d != day) {
                closeDay(day);
                day = d;
                if (day > s_.days)
                    break;
            }
            const qint64 before = recorder_.requests() - loopRequests_;
            if (host_.quiz) {
                recorder_.setCurrent(1, QuizTask);
                QuizTimerTick(p);
                recorder_.setCurrent(0, NoTask);
                // Signed, so a tick already due gives a negative wait: next 100 at count 150 is
                // -50, and the clock moves by the normal interval. The whole wait is jumped after
                // a tick that sent nothing.
                const qint64 wait = qint32(QuizNextTick(p) - p.clock->tickCount());
                const bool quiet = recorder_.requests() - loopRequests_ == before;
                clock_.advanceMs(quiet && wait > QuizTimerIntervalMs ? wait : QuizTimerIntervalMs);
                continue;
            }
            SchedulerTick(p, probed_);
            clock_.advanceMs(SchedulerIntervalMs);
            // A request from a task that is not looping starts the count anew. A jump takes as
            // many quiet ticks in a row as there are ticked roles, 8 with 8 ticked; a pause jumps
            // at once.
            idle = recorder_.requests() - loopRequests_ == before ? idle + 1 : 0;
            if (idle >= ticked() || p.PauseUntil > clock_.now()) {
                const double next = nextMoment();
                if (next > clock_.now())
                    clock_.set(next);
                idle = 0;
            }
        }
    }

    void finish()
    {
        Program& p = *p_;
        // The recorder judges an hour when a request of another hour arrives; the last hour may
        // have no successor, so it is closed by hand.
        recorder_.closeHour();
        p.Running = false;
        WriteLog(p, 0, QStringLiteral("停止挂机"));
        NotePlayStopped(p);
        FinishOps(p);
        out_.scenario = s_.name;
        out_.roles = int(s_.roles.size());
        out_.days = s_.days;
        out_.requests = recorder_.requests();
        out_.tasks = recorder_.tasks();
        out_.roleDays = recorder_.roleDays();
        out_.mostRefused = recorder_.mostRefused(10);
        if (host_.stopped)
            out_.findings.push_back({QStringLiteral("progress"), 0, NoTask, recorder_.dayOf(worldMs()),
                                     QStringLiteral("play stopped by itself (no role ticked any more)")});
        out_.findings.insert(out_.findings.end(), loops_.begin(), loops_.end());
        CheckInput input{s_, p, server_, recorder_, samples_, out_.dayFigures, settingsBefore_, dir_};
        for (Finding& f : RunChecks(input))
            out_.findings.push_back(std::move(f));
        // Last, since it has to see the findings of the loop and of the checks together.
        MarkKnown(s_, out_);
    }

    // Held by reference: the scenario must outlive the run.
    const Scenario& s_;
    RunOptions options_;
    // Declared before the server and the program, so the folder is removed after both are gone.
    QTemporaryDir temporary_;
    QString dir_;
    ManualClock clock_;
    LongPlayHost host_;
    sim::Server server_;
    Recorder recorder_;
    std::unique_ptr<Program> p_;
    std::vector<TaskRow> rows_, probed_;
    std::map<std::pair<int, int>, int> idleRunsThisHour_;
    std::set<std::pair<int, int>> looping_;
    // Requests sent by tasks while in looping_, summed over the whole run; loop() subtracts them.
    qint64 loopRequests_ = 0;
    std::vector<Finding> loops_;
    std::vector<WorldSample> samples_;
    SettingsSnapshot settingsBefore_;
    QElapsedTimer dayWall_;
    int reportsBefore_ = 0;
    Outcome out_;
};

// Defined down here because it needs Run complete.
template <size_t I>
TaskOutcome Probed(Program& p, quint8 role)
{
    return active->runRow(I, p, role);
}

}  // namespace

bool Outcome::passed() const
{
    for (const Finding& f : findings)
        if (!f.known)
            return false;
    return true;
}

// One call at a time: the time zone, the key file variable and `active` belong to the whole
// process.
Outcome Play(const Scenario& scenario, const RunOptions& options)
{
    Run run(scenario, options);
    return run.play();
}

}  // namespace longplay
