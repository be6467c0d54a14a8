// GetHttp POST round trip against a loopback server, against a bare libcurl POST to the same
// server in the same run. The client runs on a manual clock so that the two deliberate
// "let the window catch up" 1 ms yields of every request cost nothing and the figure shows
// the transport itself; the system-clock figure shows what a request costs the program.
#include "ground/Clock.h"
#include "ground/Host.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <thread>

namespace {
const char* const Answer = R"({"error":0,"block":[[{"value":"领取成功"}]],"playerID":777})";
const char* const Body = "serverType=farm&eventID=1&haoyouID=-1&relation=0&playerID=777";

struct LoopbackServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    LoopbackServer()
    {
        server.set_keep_alive_max_count(100000000);
        server.set_tcp_nodelay(true);   // head and body go out in separate writes
        server.Post("/http.do", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Answer, "text/plain; charset=UTF-8");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer()
    {
        server.stop();
        thread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/http.do"; }
};

LoopbackServer& Server()
{
    static LoopbackServer server;
    return server;
}

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_BareCurlPost(benchmark::State& state)
{
    CURL* easy = curl_easy_init();
    std::string answer;
    const std::string url = Server().url();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, Body);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    for (auto _ : state) {
        answer.clear();
        if (curl_easy_perform(easy) != CURLE_OK)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(answer);
    }
    curl_easy_cleanup(easy);
}

template <class ClockType>
void RunGetHttp(benchmark::State& state)
{
    QTemporaryDir dir;
    ClockType clock;
    Host host;
    Program p(clock, host, dir.path());
    const QString url = QString::fromStdString(Server().url());
    const QString body = QString::fromLatin1(Body);
    for (auto _ : state) {
        const QString answer = p.Http->GetHttp(url, body, true, QStringLiteral("UTF-8"));
        if (answer.isEmpty())
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(answer);
    }
}

void BM_GetHttpPost(benchmark::State& state) { RunGetHttp<ManualClock>(state); }
void BM_GetHttpPostSystemClock(benchmark::State& state) { RunGetHttp<SystemClock>(state); }
}

BENCHMARK(BM_BareCurlPost)->MinTime(2);
BENCHMARK(BM_GetHttpPost)->MinTime(2);
BENCHMARK(BM_GetHttpPostSystemClock)->MinTime(1);
BENCHMARK_MAIN();
