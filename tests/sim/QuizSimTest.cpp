// The simulated world's daily quiz: its timetable, its questions, its refusals and rewards, and
// its place in the state file.
#include "sim/City.h"
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"
#include "sim/Quiz.h"
#include "sim/World.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// In milliseconds, the unit of every time and pace in these tests.
constexpr qint64 Second = 1000;
// 2026-03-01 12:00 on the servers' clock (UTC+8).
const qint64 Noon = QDateTime(QDate(2026, 3, 1), QTime(4, 0), Qt::UTC).toMSecsSinceEpoch();

// Calls the gateway directly, without a server or HTTP, on a world whose clock stands still until
// a test sets it. Two players on s1 allow one to answer rightly and the other wrongly, so that
// scores and ranks can be compared.
class QuizSim : public ::testing::Test {
protected:
    QuizSim()
    {
        sim::AddAllGatewayHandlers(gateway);
        // The players here never enter through a portal, and a request without the session of an
        // entry would be answered with a timeout.
        world.sessions().letEveryoneIn();
        // The address is kept while the next line creates another player, so createPlayer must not
        // move the players it made before.
        player = &world.createPlayer(QStringLiteral("zhao"), QStringLiteral("s1"), QStringLiteral("赵安"), 1);
        rival = &world.createPlayer(QStringLiteral("qian"), QStringLiteral("s1"), QStringLiteral("钱明"), 2);
        // Each question takes 5 s of waiting and 20 s open. Question k therefore opens at (k - 1)
        // * 25 + 5 s after noon and closes at k * 25 s, and all 30 are over after 750 s.
        world.quiz().setPace(20 * Second, 5 * Second);
    }
    void at(qint64 ms) { world.clock().set(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)); }
    // Question k open with 10 s left.
    void atQuestion(int k) { at(Noon + k * 25 * Second - 10 * Second); }
    // Sends one form as the given player and returns the answer's JSON, or an empty object if the
    // body is none. The player's ID is appended here, so queries must not bring their own.
    QJsonObject send(const sim::Player& who, const QString& query)
    {
        sim::Request req;
        req.method = QStringLiteral("POST");
        req.body = (query + QStringLiteral("&playerID=") + who.id).toUtf8();
        // No web server has read the form here, so the parameters have to be filled from the body
        // before the gateway is called.
        sim::ParseForm(req.body, req.params);
        return QJsonDocument::fromJson(gateway.handle(world, req, *world.server(QStringLiteral("s1"))).body).object();
    }
    QJsonObject state(const sim::Player& who) { return send(who, QStringLiteral("serverType=questionsanswers&eventID=1")); }
    // Returns the game's code, where 0 means a right answer. A missing or non-numeric error gives
    // -1, so a broken answer can't pass for a right one.
    int answer(const sim::Player& who, int question, int option)
    {
        return send(who, QStringLiteral("serverType=questionsanswers&eventID=2&question=%1&type=0&answer=%2").arg(question).arg(option))
            .value(QStringLiteral("error"))
            .toInt(-1);
    }
    // The day is fixed to the one Noon lies in. Tests that move the clock to another day can't use
    // this for that day's questions.
    sim::QuizQuestion question(int k) { return world.quiz().question(world.seed(), QStringLiteral("s1"), QStringLiteral("2026-03-01"), k); }

    sim::World world{7};
    sim::Gateway gateway;
    // Both point into world, which owns the players.
    sim::Player* player;
    sim::Player* rival;
};

TEST_F(QuizSim, TimetableFromNoonServerTime)
{
    // Status 1 is an open question, 2 a wait and 0 the end. During a wait the number stays at the
    // last question: at 26 s question 1 closed a second ago and the next opens at 30 s, so 4 s
    // remain. The last two rows are one millisecond apart, to pin the moment the quiz ends.
    struct Case {
        qint64 at;
        int status, question;
        qint64 left, ready;
    } cases[] = {
        {Noon - 3600 * Second, 2, 0, 0, 3605 * Second},   // the morning waits for question 1
        {Noon + 2 * Second, 2, 0, 0, 3 * Second},
        {Noon + 5 * Second, 1, 1, 20 * Second, 0},
        {Noon + 24 * Second, 1, 1, 1 * Second, 0},
        {Noon + 26 * Second, 2, 1, 0, 4 * Second},
        {Noon + 30 * 25 * Second - 1, 1, 30, 1, 0},
        {Noon + 30 * 25 * Second, 0, 30, 0, 0},             // over until midnight
    };
    for (const Case& c : cases) {
        const sim::QuizPhase p = world.quiz().phase(c.at);
        EXPECT_EQ(int(p.status), c.status) << c.at - Noon;
        EXPECT_EQ(p.question, c.question) << c.at - Noon;
        EXPECT_EQ(p.questionLeftMs, c.left) << c.at - Noon;
        EXPECT_EQ(p.readyLeftMs, c.ready) << c.at - Noon;
    }
}

TEST_F(QuizSim, DaysDrawThirtyDistinctQuestionsWithShuffledOptions)
{
    QStringList texts;
    for (int k = 1; k <= sim::kQuizQuestions; ++k) {
        const sim::QuizQuestion q = question(k);
        EXPECT_FALSE(texts.contains(q.text)) << k;
        texts << q.text;
        EXPECT_EQ(q.text, question(k).text);   // the same every time it is asked
    }
    // Another day repeats some questions, and shows some of them in another order.
    int repeated = 0, reordered = 0;
    for (int k = 1; k <= sim::kQuizQuestions; ++k) {
        const sim::QuizQuestion q = world.quiz().question(world.seed(), QStringLiteral("s1"), QStringLiteral("2026-03-02"), k);
        for (int j = 1; j <= sim::kQuizQuestions; ++j)
            if (question(j).text == q.text) {
                ++repeated;
                // Counts the repeated questions whose options stand in another order, as the
                // comparison adds 1 when they differ and 0 when not.
                reordered += question(j).options != q.options;
                // The index of the right answer may move with the shuffle, so the option texts
                // behind the two indexes are compared and not the indexes.
                EXPECT_EQ(question(j).options[size_t(question(j).answer)], q.options[size_t(q.answer)]);
            }
    }
    // Two days draw 60 questions in all, so at least 60 minus the pool's size must come up twice.
    // With a pool of 40, say, that would be 20.
    EXPECT_GE(repeated, sim::kQuizQuestions * 2 - sim::QuizPoolSize());
    // The world's seed is fixed at 7, so the draw and the order are the same on each run.
    EXPECT_GT(reordered, 0);
}

TEST_F(QuizSim, AnswersAreJudgedOncePerQuestionWithTheGamesCodes)
{
    at(Noon + 2 * Second);
    EXPECT_EQ(answer(*player, 1, 0), 2);   // not open yet
    // This is 65 s after noon, within question 3, which is open from 55 s to 75 s.
    atQuestion(3);
    const int right = question(3).answer;
    EXPECT_EQ(answer(*player, 2, right), 1);   // switched
    // Options count from 0 to 3, so 4 is the first one out of range. The refusal doesn't use up
    // the question, as the next line still gets it judged.
    EXPECT_EQ(answer(*player, 3, 4), 4);       // no such option
    EXPECT_EQ(answer(*player, 3, right), 0);
    EXPECT_EQ(answer(*player, 3, right), 3);   // answered already
    // The next option, wrapping from 3 to 0, is in range and surely wrong.
    EXPECT_EQ(answer(*rival, 3, (right + 1) % 4), 5);

    const QJsonObject mine = state(*player).value(QStringLiteral("playerquestion")).toObject();
    EXPECT_EQ(mine.value(QStringLiteral("lastAnswerQuestionId")).toInt(), 3);
    EXPECT_EQ(mine.value(QStringLiteral("currentScore")).toInt(), sim::kQuizPointsPerAnswer);
    const QJsonObject theirs = state(*rival).value(QStringLiteral("playerquestion")).toObject();
    // A wrong answer counts as the player's answer to the question too; only the score stays at 0.
    EXPECT_EQ(theirs.value(QStringLiteral("lastAnswerQuestionId")).toInt(), 3);
    EXPECT_EQ(theirs.value(QStringLiteral("currentScore")).toInt(), 0);
    const QJsonObject shown = state(*player).value(QStringLiteral("question")).toObject();
    EXPECT_EQ(shown.value(QStringLiteral("question")).toString(), question(3).text);
    EXPECT_EQ(shown.value(QStringLiteral("answer%1").arg(right)).toString(), question(3).options[size_t(right)]);
}

TEST_F(QuizSim, RewardOnceAfterTheQuizByRank)
{
    atQuestion(1);
    answer(*player, 1, question(1).answer);
    answer(*rival, 1, (question(1).answer + 1) % 4);
    const QString claim = QStringLiteral("serverType=questionsanswers&eventID=3");
    // Question 1 is still open, and the reward is refused until the last question has closed.
    EXPECT_EQ(send(*player, claim).value(QStringLiteral("error")).toInt(), 2);   // not over yet

    at(Noon + 30 * 25 * Second + Second);
    // Compact output puts no blank between key and value, which the search below depends on.
    const QString raw = QString::fromUtf8(QJsonDocument(state(*player)).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(raw.contains(QStringLiteral("\"isQuenlow\":0")));
    const qint64 giftsBefore = world.economy().city(world, *player).lijing;
    const QJsonObject reward = send(*player, claim).value(QStringLiteral("playerquestion")).toObject();
    // The score of 10 counts five times: 100 + 50 + 200 = 350, the amount by which lijing must
    // rise below.
    EXPECT_EQ(reward.value(QStringLiteral("award")).toArray().first().toInt(), 100 + 5 * 10 + 200);
    EXPECT_EQ(reward.value(QStringLiteral("currentScore")).toInt(), 10);
    EXPECT_EQ(reward.value(QStringLiteral("ranking")).toInt(), 1);
    EXPECT_EQ(world.economy().city(world, *player).lijing, giftsBefore + 350);
    EXPECT_EQ(send(*player, claim).value(QStringLiteral("error")).toInt(), 3);   // claimed
    // The rival scored nothing but took part, so it is still ranked, behind the player.
    EXPECT_EQ(send(*rival, claim).value(QStringLiteral("playerquestion")).toObject().value(QStringLiteral("ranking")).toInt(), 2);
    const QString after = QString::fromUtf8(QJsonDocument(state(*player)).toJson(QJsonDocument::Compact));
    EXPECT_FALSE(after.contains(QStringLiteral("\"isQuenlow\":0")));
}

TEST_F(QuizSim, StateFileKeepsThePaceAndTheDays)
{
    atQuestion(2);
    answer(*player, 2, question(2).answer);
    const sim::World back = sim::World::fromJson(world.toJson());
    // The checks run on a copy of the loaded world, so copying has to keep the quiz's state as
    // well as loading does.
    sim::World copy = back;
    EXPECT_EQ(copy.quiz().pace().questionMs, 20 * Second);
    EXPECT_EQ(copy.quiz().pace().readyMs, 5 * Second);
    const sim::QuizEntry* e = copy.quiz().find(QStringLiteral("s1"), QStringLiteral("2026-03-01"), player->id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, 10);
    EXPECT_EQ(e->lastAnswered, 2);
    // One bit for each question, with question k at bit k - 1, so question 2 alone gives 0x2.
    EXPECT_EQ(e->answered, 0x2u);
    EXPECT_EQ(copy.toJson(), world.toJson());
    // Both values are milliseconds, so this asks for questions of 50 ms, and a refused pace
    // throws.
    EXPECT_THROW(world.quiz().setPace(50, 5), std::invalid_argument);
}

}  // namespace
