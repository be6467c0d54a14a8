// Request kinds several features share: each registers a variant for its own parameter value.
#include "sim/Gateway.h"

#include <gtest/gtest.h>

namespace {

sim::GatewayHandler Answer(const char* who)
{
    return [who](sim::GatewayCall&) { return sim::Json::object({{"error", 0}, {"by", who}}); };
}

QByteArray Handle(const sim::Gateway& gateway, sim::World& world, const QByteArray& body)
{
    sim::Request req;
    req.method = QStringLiteral("POST");
    req.body = body;
    sim::ParseForm(body, req.params);
    return gateway.handle(world, req, *world.server(QStringLiteral("s1"))).body.trimmed();
}

TEST(GatewayVariants, AVariantAnswersItsOwnRequestsThePlainHandlerTheRest)
{
    sim::World world;
    sim::Gateway gateway;
    const auto nobody = sim::Gateway::Needs::Nothing;
    gateway.add(QStringLiteral("useArticle"), 2, nobody, Answer("cells"));
    gateway.addWhen(QStringLiteral("useArticle"), 2, QStringLiteral("operateName"), QStringLiteral("task"), nobody, Answer("task"));
    gateway.addWhen(QStringLiteral("huodong"), 3, QStringLiteral("junqingID"), QString(), nobody, Answer("report"));

    EXPECT_EQ(Handle(gateway, world, "serverType=useArticle&eventID=2&operateName=task"), R"({"error":0,"by":"task"})");
    EXPECT_EQ(Handle(gateway, world, "serverType=useArticle&eventID=2&operateName=beibao"), R"({"error":0,"by":"cells"})");
    EXPECT_EQ(Handle(gateway, world, "serverType=huodong&eventID=3&junqingID=7"), R"({"error":0,"by":"report"})");
    // Without the variant's parameter, and without a plain handler: an unknown request.
    EXPECT_TRUE(Handle(gateway, world, "serverType=huodong&eventID=3&junqingID=").contains("未知的请求"));
    EXPECT_THROW(gateway.addWhen(QStringLiteral("huodong"), 3, QStringLiteral("junqingID"), QString(), nobody, Answer("again")),
                 std::logic_error);
}

}  // namespace
