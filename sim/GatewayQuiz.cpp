// The daily quiz's requests: its state (eventID 1), an answer (2) and the reward (3). The game
// refuses answers with its codes: 1 the question has switched, 2 answering is not open, 3 the
// question was answered already, 4 a malformed answer, 5 a wrong answer.
#include "sim/City.h"
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"
#include "sim/Quiz.h"

namespace sim {

namespace {

// One request's view of the quiz. The clock is read once, so the day and the phase belong to the
// same moment even when a request arrives at midnight or as the question switches.
struct QuizCall {
    GatewayCall& c;
    // Must stay declared before day and phase: members are initialised in declaration order, and
    // both are computed from now.
    qint64 now;
    QString day;
    QuizPhase phase;

    explicit QuizCall(GatewayCall& call)
        : c(call), now(NowMs(call.world)), day(ServerDay(now)), phase(call.world.quiz().phase(now))
    {
    }
    // May be null for a player without an entry today; PlayerQuestion and Reward both test for
    // that.
    const QuizEntry* own() const { return c.world.quiz().find(c.server.id, day, c.player->id); }
    QuizEntry& ownEntry() { return c.world.quiz().entry(c.server.id, day, c.player->id); }
    QuizQuestion question() const
    {
        return c.world.quiz().question(c.world.seed(), c.server.id, day, phase.question);
    }
};

Json PlayerQuestion(const QuizEntry* e)
{
    // True while a reward waits: the player took part and has not claimed. It is sent inverted, as
    // isQuenlow 0; a player without an entry gets 1.
    const bool unclaimed = e && e->tookPart() && !e->claimed;
    return Json::object({{"lastAnswerQuestionId", e ? e->lastAnswered : 0},
                         {"currentScore", e ? e->score : 0},
                         {"isQuenlow", unclaimed ? 0 : 1}});
}

Json QuizState(GatewayCall& call)
{
    const QuizCall q(call);
    Json question = Json::object({{"currentQuestionId", q.phase.question}});
    // The real question is drawn only while answering is open, so its text does not leak out in
    // the other phases; a default one fills the same members then.
    const QuizQuestion shown = q.phase.status == QuizPhase::Open ? q.question() : QuizQuestion{};
    question.set(QStringLiteral("question"), shown.text);
    // Gives the keys answer0 to answer3, the same 0 to 3 that Answer accepts as an option.
    for (int i = 0; i < 4; ++i)
        question.set(QStringLiteral("answer%1").arg(i), shown.options[static_cast<size_t>(i)]);
    return Json::object({{"error", 0},
                         {"InterrogatorResponsor", Json::object({{"status", int(q.phase.status)},
                                                                 {"readyLeavingsDuration", q.phase.readyLeftMs},
                                                                 {"currentQuestionLeavingsDuration", q.phase.questionLeftMs}})},
                         {"question", question},
                         {"playerquestion", PlayerQuestion(q.own())}});
}

Json Answer(GatewayCall& call)
{
    QuizCall q(call);
    if (q.phase.status != QuizPhase::Open)
        return Refusal(2, QStringLiteral("答题未开启"));
    bool numberOk = false;
    bool optionOk = false;
    const int number = call.req.param(QStringLiteral("question")).toInt(&numberOk);
    const int option = call.req.param(QStringLiteral("answer")).toInt(&optionOk);
    if (!numberOk || !optionOk || call.req.param(QStringLiteral("type")) != u"0" || option < 0 || option > 3)
        return Refusal(4, QStringLiteral("参数错误"));
    // Past this check number is the running question, not just what the client sent, so the shift
    // below can rely on it.
    if (number != q.phase.question)
        return Refusal(1, QStringLiteral("题目已切换"));
    QuizEntry& e = q.ownEntry();
    // One bit per question, from bit 0: question 1 gives 1, question 3 gives 1 << 2 = 4. This
    // holds for question numbers 1 to 32.
    const quint32 bit = 1u << (number - 1);
    if (e.answered & bit)
        return Refusal(3, QStringLiteral("本题已经回答过了"));
    // Marked before the answer is judged, so a wrong one also uses up the question and cannot be
    // corrected.
    e.answered |= bit;
    e.lastAnswered = number;
    const bool right = option == q.question().answer;
    if (right)
        e.score += kQuizPointsPerAnswer;
    Json answer = right ? Json::object({{"error", 0}, {"message", "回答正确"}})
                        : Json::object({{"error", 5}, {"message", "回答错误"}});
    answer.set(QStringLiteral("playerquestion"), PlayerQuestion(&e));
    return answer;
}

Json Reward(GatewayCall& call)
{
    QuizCall q(call);
    if (q.phase.status != QuizPhase::Over)
        return Refusal(2, QStringLiteral("活动尚未结束"));
    // Looks before ownEntry() is asked for, so a player who has no entry is refused first.
    const QuizEntry* seen = q.own();
    if (!seen || !seen->tookPart() || seen->claimed)
        return Refusal(3, QStringLiteral("没有可领取的奖励"));
    QuizEntry& e = q.ownEntry();
    // Set before the payment; a repeated request then ends in refusal 3.
    e.claimed = true;
    const int rank = call.world.quiz().ranking(call.server.id, q.day, call.player->id);
    // Integer division shares the bonus by rank: 200, 100 and 66 for ranks 1 to 3, nothing below.
    // A score of 20 at rank 2 gives 100 + 100 + 100 = 300. Ranks must start at 1.
    const qint64 award = 100 + 5 * e.score + (rank <= 3 ? 200 / rank : 0);
    call.world.economy().city(call.world, *call.player).lijing += award;
    return Json::object({{"error", 0},
                         {"playerquestion", Json::object({{"award", Json::array({award})},
                                                          {"currentScore", e.score},
                                                          {"ranking", rank}})}});
}

}  // namespace

void AddQuizHandlers(Gateway& gateway)
{
    gateway.add(QStringLiteral("questionsanswers"), 1, Gateway::Needs::Player, QuizState);
    gateway.add(QStringLiteral("questionsanswers"), 2, Gateway::Needs::Player, Answer);
    gateway.add(QStringLiteral("questionsanswers"), 3, Gateway::Needs::Player, Reward);
}

}  // namespace sim
