/*
 * Puts roles on simulated servers and moves the world's clock to a chosen point of the day's quiz,
 * so tests can read or plant quiz state. Roles are added first, then start() logs role 1 in, then
 * the clock is set. Questions and entries are looked up by the server day the clock shows, so
 * moving it to another day changes what they return.
 */
#include "QuizWorld.h"

#include "program/Settings.h"
#include "session/GameEntry.h"
#include "session/PortalSettings.h"
#include "session/SessionKeeper.h"
#include "sim/Pages.h"
#include "support/SimPortals.h"

#include <QDir>
#include <QRegularExpression>

namespace {
constexpr qint64 ServerOffsetMs = sim::WorldClock::kServerUtcOffsetSeconds * 1000LL;
// The 1 stands at index 10 counting from 0, which is task 10.
const QString TaskListWithQuiz = QStringLiteral("00000000001");
}  // namespace

void QuizWorld::addRole(const QString& serverId)
{
    const int n = SimRoles::addRole(serverId, QStringLiteral("答题者%1").arg(p.RoleCount + 1));
    p.role(n).TaskList = TaskListWithQuiz;
}

void QuizWorld::addRoleWithWrongPassword(const QString& serverName)
{
    // Takes the next role number itself, as this role does not go through SimRoles::addRole.
    const int n = ++p.RoleCount;
    server.withWorld([](sim::World& w) { w.addAccount(sim::Portal::Official, QStringLiteral("forgetful"), QStringLiteral("right")); });
    RoleRecord& r = p.role(n);
    r.GameCop = QStringLiteral("官网三国时代");
    r.GameUser = QStringLiteral("forgetful");
    r.GamePwd = QStringLiteral("wrong");
    r.GameServer = serverName;
    SaveRoleSettings(p, static_cast<quint8>(n), SaveResetDefaults);
    r.TaskList = TaskListWithQuiz;
    p.RoleTicked[size_t(n)] = true;
}

void QuizWorld::start()
{
    EnsureLogin(p, 1);
    // Comes after the login so that the login's own requests are not counted by the tests.
    clearRecords();
}

void QuizWorld::atQuestion(int k, qint64 leftMs)
{
    server.withWorld([&](sim::World& w) {
        const qint64 now = sim::NowMs(w) + ServerOffsetMs;
        const qint64 dayMs = 24 * 3600 * 1000LL;
        // The remainder is taken in server time to find the server's midnight; subtracting the
        // offset again gives noon in UTC.
        const qint64 noon = now - now % dayMs + 12 * 3600 * 1000LL - ServerOffsetMs;
        const qint64 period = w.quiz().pace().questionMs + w.quiz().pace().readyMs;
        // Question k ends k periods after noon: k = 3 with 20'000 left lands 20 seconds before
        // noon plus three periods.
        const qint64 at = k == 0 ? noon + 1 : k > sim::kQuizQuestions ? noon + period * sim::kQuizQuestions + 1000
                                                                     : noon + k * period - leftMs;
        w.clock().set(QDateTime::fromMSecsSinceEpoch(at, Qt::UTC));
    });
}

QString QuizWorld::dayOf() { return server.withWorld([](sim::World& w) { return sim::ServerDay(sim::NowMs(w)); }); }

sim::QuizQuestion QuizWorld::question(int k)
{
    const QString day = dayOf();
    return server.withWorld([&](sim::World& w) { return w.quiz().question(w.seed(), QStringLiteral("s1"), day, k); });
}

int QuizWorld::questionAnsweredBy(int index)
{
    for (int k = 1; k <= sim::kQuizQuestions; ++k)
        if (question(k).answer == index)
            return k;
    return 0;
}

sim::QuizEntry QuizWorld::entry(int role)
{
    const QString day = dayOf();
    const QString id = p.role(role).EntryPlayerId;
    return server.withWorld([&](sim::World& w) {
        const sim::QuizEntry* e = w.quiz().find(QStringLiteral("s1"), day, id);
        return e ? *e : sim::QuizEntry{};
    });
}

void QuizWorld::setEntry(int role, const sim::QuizEntry& e)
{
    const QString day = dayOf();
    // The player id comes with the role's first login, so log the role in before planting its
    // entry.
    const QString id = p.role(role).EntryPlayerId;
    const QString serverId = p.role(role).GameServer == u"1区" ? QStringLiteral("s1") : QStringLiteral("s2");
    server.withWorld([&](sim::World& w) { w.quiz().entry(serverId, day, id) = e; });
}

QString QuizWorld::bankFile() const { return ReadFileText(QDir(tp.dir()).filePath(QuestionBankFile)); }

QString EntryFor(const sim::QuizQuestion& q, int rotate)
{
    std::array<QString, 4> shown;
    int right = 0;
    for (int i = 0; i < 4; ++i) {
        // With rotate 1 and answer 2 (C), the right option is shown at i = 1, as B. A negative
        // rotate would index out of range.
        const int from = (i + rotate) % 4;
        shown[size_t(i)] = q.options[size_t(from)];
        if (from == q.answer)
            right = i;
    }
    QuestionList list;
    FillQuestionList(list, q.text, shown);
    // Slot 0 holds the question, so option i is in slot i + 1.
    list[5] = AnswerPrefix + list[size_t(right + 1)];
    return BankEntry(list);
}
