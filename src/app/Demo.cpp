#include "app/Demo.h"

#include "app/Cli.h"
#include "app/Gui.h"
#include "app/Play.h"
#include "captcha/Orc.h"
#include "ground/Clock.h"
#include "ground/Host.h"
#include "military/QueueRules.h"
#include "ops/Ops.h"
#include "play/Features.h"
#include "play/Startup.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/Tasks.h"
#include "program/WebAddress.h"
#include "quiz/QuizBank.h"
#include "session/PortalSettings.h"
#include "sim/Accounts.h"
#include "sim/Captcha.h"
#include "sim/QuizPool.h"
#include "sim/Server.h"
#include "sim/World.h"
#include "store/IniFile.h"
#include "web/WebToken.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QStringList>
#include <QTimeZone>
#include <QTimer>
#include <cstdio>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
struct DemoRole {
    const char* channel;
    const char* user;
    const char* password;
    const char* server;
};

// Official and 360 logins on two servers, one new account that creates its character, one
// role through each of the other channel portals, and one role that only ever enters through
// its stored game link.
const DemoRole DemoRoles[] = {
    {"官网三国时代", "zhao", "demo-zhao", "1区"},
    {"官网三国时代", "qian", "demo-qian", "2区"},
    {"官网三国时代", "sun", "demo-sun", "1区"},
    {"360三国时代", "li", "demo-li", "1区"},
    {"9游三国时代-UC", "han", "demo-han", "2区"},
    {"9游新佣兵三国-九游", "zheng", "demo-zheng", "3区"},
    {"腾讯三国时代", "20250001", "demo-qq", "1区"},
    {"微博帐号三国时代", "chu", "demo-chu", "2区"},
    {"91三国时代", "wei", "demo-wei", "1区"},
    {"机锋帐号三国时代", "wu", "demo-wu", "3区"},   // its captcha is read by the recognizer
};

// The tasks the program can play today: one digit per task of the table.
QString BuiltTaskList()
{
    QString list(TaskCount, QLatin1Char('0'));
    for (const TaskRow& row : TaskTable())
        list[row.task] = QLatin1Char('1');
    return list;
}

// The daily quiz: noon on the world's clock comes a few seconds into the demo, and its
// questions follow each other within a second, so the whole quiz fits into the first minute.
constexpr int SecondsBeforeQuiz = 6;
constexpr qint64 DemoQuestionMs = 700;
constexpr qint64 DemoReadyMs = 200;

void SetUpDemoQuiz(sim::Server& server)
{
    server.withWorld([](sim::World& w) {
        const QDate serverDay = w.clock().serverTime().date();
        const QDateTime noon = QDateTime(serverDay, QTime(12, 0), Qt::UTC).addSecs(-sim::WorldClock::kServerUtcOffsetSeconds);
        w.clock().set(noon.addSecs(-SecondsBeforeQuiz));
        w.quiz().setPace(DemoQuestionMs, DemoReadyMs);
    });
}

// A question bank that already knows every third question of the game's pool, as one handed on
// by other players would, a few of its answers wrong: the quiz answers those from the bank,
// finds the others with the probe roles, and corrects the wrong ones it meets.
void WriteStarterBank(Program& p)
{
    const auto& pool = sim::QuizPool();
    for (size_t i = 0; i < pool.size(); i += 3) {
        QuestionList q;
        std::array<QString, 4> options;
        for (size_t k = 0; k < 4; ++k)
            options[k] = QString::fromUtf8(pool[i].options[k]);
        FillQuestionList(q, QString::fromUtf8(pool[i].text), options);
        const bool wrong = i % 12 == 3;
        q[5] = AnswerPrefix + q[wrong ? 2 : 1];   // the pool lists the right option first
        AppendTextFile(p, QuestionBankFile, BankEntry(q));
    }
}

// An expedition queue entry, from now on, ten runs a day. Every simulated army starts with
// 关平 101, 廖化 102, 周仓 103 (poisoned), 马岱 104 (dying, stationed abroad) and 黄月英 105:
// bandits (mode 2), surprise attacks (mode 4), the pass challenge (mode 7, fought by the first)
// and the tower (mode 8, from floor 1) go with 关平 and 廖化; prestige bandits (mode 1, which
// looks at the notifications first) with 周仓 alone, allowed targets of twice his fight; a
// bandit stronghold on the map (mode 3, battle 7 against target type 5 as "攻击设置" writes it)
// with 周仓 and 马岱 once the hospital has had them (infantry for both: the young office opens
// no cavalry yet).
QString DemoQueueDefinition(int mode)
{
    const bool surprise = mode == SurpriseAttack;
    const bool stronghold = mode == BanditStronghold;
    QStringList d(QueueField::Count, QStringLiteral("0"));
    d[QueueField::GeneralNames] = stronghold ? QStringLiteral("周仓%2C马岱")
                                  : mode == PrestigeBandits ? QStringLiteral("周仓") : QStringLiteral("关平%2C廖化");
    d[QueueField::TargetNames] = QString();
    d[QueueField::OfficerIds] = stronghold ? QStringLiteral("103%2C104")
                                : mode == PrestigeBandits ? QStringLiteral("103") : QStringLiteral("101%2C102");
    d[QueueField::Mode] = QString::number(mode);
    d[QueueField::TargetType] = surprise ? QStringLiteral("7") : stronghold ? QStringLiteral("5") : QStringLiteral("1");
    d[QueueField::BattleEvent] = surprise ? QStringLiteral("8") : stronghold ? QStringLiteral("7") : QStringLiteral("2");
    d[QueueField::TargetIds] = QString();
    d[QueueField::StrengthLimit] = mode == PrestigeBandits ? QStringLiteral("200") : stronghold ? QStringLiteral("100") : QStringLiteral("80");
    d[QueueField::StartNow] = QStringLiteral("True");
    d[QueueField::StartTime] = QStringLiteral("00:00:00");
    d[QueueField::RunsPerDay] = QStringLiteral("10");
    d[QueueField::TowerFloor] = QStringLiteral("1");
    d[QueueField::TroopText] = stronghold ? QStringLiteral("BNB1B1B1B1") : DefaultTroopText;
    return d.join(u',');
}

const QString DemoNoticePath = QStringLiteral("/notice");

// A port of 127.0.0.1 that nothing listens on now, for the demo's web page.
quint16 FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

QString DemoFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quillmoor-demo");
}

void PrepareDemoFolder(const QString& dir, sim::Server& server)
{
    const QString base = server.baseUrl();
    SystemClock clock;
    Host host;
    Program p(clock, host, dir);
    IniFile::Batch batch(p.settings);
    // Every portal of the simulated world, each on a host of its own.
    for (const auto& [key, value] : server.clientSettings())
        WriteIniValue(p, UserInfoSection, key, value);
    WriteIniValue(p, UserInfoSection, QStringLiteral("BrowserUrl"), QString());
    // The digit patterns a settings file for the gfan portal is delivered with.
    WriteIniValue(p, OrcDeliveredSection, OrcKey, sim::CaptchaPatternTable());

    const QString tasks = BuiltTaskList();
    sim::Server& simServer = server;
    simServer.withWorld([](sim::World& w) {
        sim::SetUpDemoSociety(w);
        sim::SetUpDemoExpeditions(w);
    });
    auto add = [&](const QString& channel, const QString& user, const QString& password, const QString& server,
                   const QString& url) {
        const int n = ++p.RoleCount;
        RoleRecord& r = p.role(n);
        r = RoleRecord{};
        r.GameCop = channel;
        r.GameUser = user;
        r.GamePwd = password;
        r.GameServer = server;
        r.GameUrl = url;
        ResetRoleSettings(r);
        r.TaskList = tasks;
        r.FarmCord = QStringLiteral("1:30%:35%:35%");   // harvest and plant half-hour crops
        r.ZengSong = simServer.withWorld([&user](sim::World& w) { return sim::DemoGiftSetting(w, user); });
        SaveRoleSettings(p, static_cast<quint8>(n), SaveRewrite);
    };
    for (const DemoRole& d : DemoRoles)
        add(QString::fromUtf8(d.channel), QString::fromUtf8(d.user), QString::fromUtf8(d.password),
            QString::fromUtf8(d.server), QString());
    // The first role keeps its generals loyal (廖化 starts at 55) and fights bandits, and 周仓 and
    // 马岱 take on a bandit stronghold; the second makes surprise attacks (its city holds
    // surprise-attack orders).
    RoleRecord& first = p.role(1);
    first.AutoLoyalty = 80;
    first.ChuZhengList = {QueueEntry{DemoQueueDefinition(Bandits)}, QueueEntry{DemoQueueDefinition(BanditStronghold)}};
    first.ChuZhengCount = 2;
    // The first role also recruits at the tavern all day long: up to ten refreshes for a general
    // of 史诗 or better, with scrolls in the bag and yuanbao for the 求贤令 such a general takes.
    first.AutoShuaJiangStr = {QStringLiteral("00:00:01;1440,10,4,0")};
    first.AutoShuaJiangNumber = 1;
    server.withWorld([](sim::World& w) {
        if (sim::Player* zhao = w.player(QStringLiteral("zhao"), QStringLiteral("s1"))) {
            w.economy().city(w, *zhao).give(QStringLiteral("招贤书"), 10);
            zhao->yuanbao = 200;
        }
    });
    SaveRoleSettings(p, 1, SaveRewrite);
    // The fourth role (李智, 1区) has a slot from 11:59 on the world's clock (the demo starts
    // inside it), padded by the first role as its small account: 赵安 spends scrolls until it
    // draws a 精良 general.
    RoleRecord& li = p.role(4);
    li.AutoShuaJiangStr = {QStringLiteral("11:59:00;10,5,4,1,3,8")};
    li.AutoShuaJiangNumber = 1;
    li.AutoShuaJiangLitleStr = QStringLiteral("1");
    SaveRoleSettings(p, 4, SaveRewrite);
    RoleRecord& second = p.role(2);
    second.ChuZhengList = {QueueEntry{DemoQueueDefinition(SurpriseAttack)}};
    second.ChuZhengCount = 1;
    SaveRoleSettings(p, 2, SaveRewrite);
    // The fourth role climbs the tower, the third runs the pass challenge (both are visited
    // before the noon quiz pauses play).
    for (const auto& [n, mode] : {std::pair{4, Tower}, std::pair{3, PassChallenge}}) {
        RoleRecord& r = p.role(n);
        r.ChuZhengList = {QueueEntry{DemoQueueDefinition(mode)}};
        r.ChuZhengCount = 1;
        SaveRoleSettings(p, static_cast<quint8>(n), SaveRewrite);
    }
    // The fourth role's 周仓 also hunts prestige quest bandits: the entry first deals with the
    // notifications (a friend request accepted, "--同意", and the war reports told), and the
    // three-star prestige quest on offer is worth a bandit.
    RoleRecord& fourth = p.role(4);
    fourth.ChuZhengList.push_back(QueueEntry{DemoQueueDefinition(PrestigeBandits)});
    fourth.ChuZhengCount = static_cast<qint16>(fourth.ChuZhengList.size());
    fourth.GameTaskStar = QStringLiteral("3,0,0");
    SaveRoleSettings(p, 4, SaveRewrite);
    // The fifth role fights in the arena at once: infantry for every general (any arm may lead
    // it) and its general supporting abroad called home, so nobody is waited for.
    p.role(5).JingjiChangPeibing = QStringLiteral("5B100");
    SaveRoleSettings(p, 5, SaveRewrite);
    server.withWorld([](sim::World& w) {
        const sim::Account* han = w.account(sim::Portal::Uc, QStringLiteral("han"));
        if (sim::Player* player = han ? w.player(han->gameUser, QStringLiteral("s2")) : nullptr)
            for (sim::General& g : w.armies().army(w, *player).generals)
                g.status = QStringLiteral("空闲");
    });
    const QString storedLink = server.withWorld([&server](sim::World& w) {
        sim::Account* zhou = w.account(sim::Portal::Qihoo, QStringLiteral("zhou"));
        return server.url(QStringLiteral("s2")) + QStringLiteral("/sanguo/index.jsp?userName=") + zhou->gameUser
            + QStringLiteral("&pwd=") + w.sessionPassword(*zhou);
    });
    add(QStringLiteral("直接使用Url注册"), QString(), QString(), QStringLiteral("2区"), storedLink);
    // And an account the portal no longer knows: its logins fail, it is paused alone
    // ("登录失败，本帐号暂停到…") and the others play on.
    add(QStringLiteral("官网三国时代"), QStringLiteral("gone"), QStringLiteral("demo-gone"), QStringLiteral("3区"), QString());
    WriteStarterBank(p);
    // The program's notices (the quiz's end, play stopping) go to the demo's own receiver.
    WriteIniSecret(p, UserInfoSection, WebhookUrlKey, base + DemoNoticePath);
    // The web page of play, on this machine only.
    if (const quint16 port = FreeLoopbackPort())
        WriteIniValue(p, UserInfoSection, WebAddressKey, QStringLiteral("127.0.0.1:%1").arg(port));
}

// The page's address and its token, made here so the demo can tell both at once.
void PrintDemoWebPage(const QString& dir)
{
    SystemClock clock;
    Host host;
    Program p(clock, host, dir);
    QString error;
    if (!OpenSettingsFile(p, &error))
        return;
    const QString address = ReadIniValue(p, UserInfoSection, WebAddressKey, QString());
    const WebTokenFile token = LoadOrMakeWebToken(p.dataDir());
    if (address.isEmpty() || !token.error.isEmpty())
        return;
    std::printf("Web page of play: http://%s/  access token: %s\n", qPrintable(address), qPrintable(GroupedWebToken(token.token)));
}

// A while in, the owner of the second role's account opens the game in a browser: the game
// ends the session the program keeps for it, and the role's next turn finds out at its first
// answer and logs in again ("游戏会话已结束，重新登录").
constexpr int SecondsBeforeSessionEnds = 20;

void EndASessionLater(sim::Server& server)
{
    QTimer::singleShot(SecondsBeforeSessionEnds * 1000, [&server] {
        const bool ended = server.withWorld([](sim::World& w) {
            const sim::Account* qian = w.account(sim::Portal::Official, QStringLiteral("qian"));
            return qian && w.sessions().end(qian->gameUser);
        });
        if (ended) {
            std::printf("[world] qian opens the game in a browser: the session the program keeps for 钱明 ends\n");
            std::fflush(stdout);
        }
    });
}

// Stands for the user's chat webhook: prints every notice it receives.
void AddDemoNoticeReceiver(sim::Server& server)
{
    server.site().addRoute(QStringLiteral("POST"), DemoNoticePath, [](sim::PageCall& c) {
        const QString text = QJsonDocument::fromJson(c.req.body).object().value(QStringLiteral("text")).toString();
        std::printf("[webhook] %s\n", qPrintable(text));
        std::fflush(stdout);
        return sim::Reply::html(QStringLiteral("ok"));
    });
}
}

int RunDemo(int& argc, char** argv, const QStringList& args)
{
    bool headless = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    int seconds = 0;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--headless"))
            headless = true;
        else if (args[i] == QLatin1String("--for") && i + 1 < args.size() && (seconds = args[++i].toInt(&ok), ok) && seconds > 0)
            continue;
        else
            return UsageError(QStringLiteral("usage: demo [--headless] [--for SECONDS]"));
    }

    std::unique_ptr<QCoreApplication> app;
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);

    // A fresh folder every time: stored game links hold the simulated world's port.
    const QString dir = DemoFolder();
    // A demo that runs already keeps its folder.
    if (const qint64 pid = IniFile(QDir(dir).filePath(QStringLiteral("Setting.ini"))).usedElsewhere())
        return Failure(FolderInUseMessage(pid, dir));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    qputenv("QUILLMOOR_KEY_FILE", QDir(dir).filePath(QStringLiteral("secret.key")).toLocal8Bit());

    sim::Server server(sim::MakeDemoWorld(1));
    AddDemoNoticeReceiver(server);
    try {
        server.setLogFile(QDir(dir).filePath(QStringLiteral("sim.log")));
        server.start(0);
    } catch (const std::exception& e) {
        return Failure(QStringLiteral("cannot start the simulated world: ") + QString::fromUtf8(e.what()));
    }
    SetUpDemoQuiz(server);
    PrepareDemoFolder(dir, server);
    std::printf("Simulated game world at %s\nDemo program folder: %s\n%d roles; the daily quiz starts at noon on the "
                "world's clock, %d seconds from now. Ctrl+C stops.\n",
                qPrintable(server.baseUrl()), qPrintable(QDir::toNativeSeparators(dir)), int(std::size(DemoRoles)) + 2,
                SecondsBeforeQuiz);
    PrintDemoWebPage(dir);
    std::printf("\n");
    std::fflush(stdout);

    EndASessionLater(server);
    const int code = headless ? PlayHeadless(dir, seconds) : ShowMainWindow(dir, true);
    server.stop();
    return code;
}
