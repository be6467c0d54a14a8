// The daily quiz starts at noon server time. Until the quiz itself is simulated, the state
// waits for the next noon in the morning and reports the day's quiz as over (reward claimed)
// from noon on, so a client that watches for the quiz passes through it at once.
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"

namespace sim {

static Json QuizState(GatewayCall& c)
{
    const QDateTime serverNow = c.world.clock().serverTime();
    const QDateTime noon(serverNow.date(), QTime(12, 0), Qt::UTC);
    const bool waiting = serverNow < noon;
    const qint64 untilNoonMs = waiting ? serverNow.msecsTo(noon) : 0;
    return Json::object(
        {{"error", 0},
         {"InterrogatorResponsor", Json::object({{"status", waiting ? 2 : 0},
                                                 {"readyLeavingsDuration", untilNoonMs},
                                                 {"currentQuestionLeavingsDuration", 0}})},
         {"question", Json::object({{"currentQuestionId", 0},
                                    {"question", ""},
                                    {"answer0", ""},
                                    {"answer1", ""},
                                    {"answer2", ""},
                                    {"answer3", ""}})},
         {"playerquestion", Json::object({{"lastAnswerQuestionId", 0}, {"currentScore", 0}})}});
}

void AddQuizHandlers(Gateway& gateway)
{
    gateway.add(QStringLiteral("questionsanswers"), 1, Gateway::Needs::Player, QuizState);
}

}  // namespace sim
