#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>

#include "lobby/GetInetFile.h"
#include "support/TestHttpServer.h"
#include "support/TinyProxy.h"

using namespace lobby;
using Response = TestHttpServer::Response;

namespace {

// A body whose every position can be told apart: "0000000|0000008|..." (8 bytes a step).
std::string countedBody(size_t length) {
    std::string body;
    for (size_t at = 0; body.size() < length; at += 8) {
        std::string n = std::to_string(at);
        body += std::string(7 - std::min<size_t>(7, n.size()), '0') + n + "|";
    }
    body.resize(length);
    return body;
}

// The same bytes cut into pieces that straddle the 2024-byte blocks.
Response inPieces(const std::string& raw, size_t piece, int pauseMs) {
    Response r;
    for (size_t at = 0; at < raw.size(); at += piece) r.Pieces.push_back(raw.substr(at, piece));
    r.PauseMs = pauseMs;
    return r;
}

InetOptions direct(int budgetMs = 5000) {
    InetOptions o;
    o.Budget = std::chrono::milliseconds(budgetMs);
    o.Proxy = platform::HttpProxyAddress{};
    o.Agent = "test_lobby";
    return o;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST(GetInetFile, KeepsTheFirst1024CharactersOfTheLastBlock) {
    struct Case {
        const char* what;
        size_t length;
        size_t from;  // where the kept text starts in the body
        size_t kept;
        bool whole;
    };
    const Case cases[] = {
        {"empty body", 0, 0, 0, true},
        {"shorter than 1024", 300, 0, 300, true},
        {"one block", 2024, 0, 1024, true},
        {"two blocks and a bit", 2 * 2024 + 1500, 2 * 2024, 1024, true},
        {"a short last block", 2 * 2024 + 100, 2 * 2024, 100, true},
        {"51 full blocks and more: not read to the end", 51 * 2024 + 10, 50 * 2024, 1024, false},
    };
    for (const auto& c : cases) {
        const std::string body = countedBody(c.length);
        TestHttpServer server([&](const std::string&) {
            return inPieces(TestHttpServer::Reply(body), 1500, 0);
        });
        std::string reply = "left over";
        EXPECT_EQ(GetInetFile(server.Url() + "all/page0.php?req=04", reply, direct()), c.whole) << c.what;
        EXPECT_EQ(reply, body.substr(c.from, c.kept)) << c.what;
    }
}

TEST(GetInetFile, ReadsEveryFramingOfTheBody) {
    const std::string body = countedBody(5000);
    const std::string last = body.substr(4048, 952);
    struct Case {
        const char* what;
        std::string raw;
    };
    const Case cases[] = {
        {"content length", TestHttpServer::Reply(body)},
        {"to the close", TestHttpServer::Reply(body, 200, false)},
        {"chunked", TestHttpServer::ChunkedReply(body, 700)},
        {"an interim reply first", "HTTP/1.1 100 Continue\r\n\r\n" + TestHttpServer::Reply(body)},
    };
    for (const auto& c : cases) {
        TestHttpServer server([&](const std::string&) { return inPieces(c.raw, 333, 1); });
        std::string reply;
        EXPECT_TRUE(GetInetFile(server.Url(), reply, direct())) << c.what;
        EXPECT_EQ(reply, last) << c.what;
    }
}

TEST(GetInetFile, FailuresReportFalse) {
    {   // An error status: the body is kept, the fetch is no success.
        TestHttpServer server([](const std::string&) {
            return Response{{TestHttpServer::Reply("no such page", 404)}, 0, false};
        });
        std::string reply;
        EXPECT_FALSE(GetInetFile(server.Url(), reply, direct()));
        EXPECT_EQ(reply, "no such page");
    }
    {   // Cut before its announced length.
        TestHttpServer server([](const std::string&) {
            return Response{{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"}, 0, false};
        });
        std::string reply;
        EXPECT_FALSE(GetInetFile(server.Url(), reply, direct()));
        EXPECT_EQ(reply, "short");
    }
    {   // Not an HTTP reply at all.
        TestHttpServer server([](const std::string&) { return Response{{"*05:*"}, 0, false}; });
        std::string reply = "x";
        EXPECT_FALSE(GetInetFile(server.Url(), reply, direct()));
        EXPECT_EQ(reply, "");
    }
    // Nothing listens; addresses that are not plain http.
    int closedPort;
    {
        TestHttpServer gone([](const std::string&) { return Response{}; });
        closedPort = gone.Port();
    }
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/",
                                  std::string("https://127.0.0.1/"), std::string("ftp://x/"),
                                  std::string("http://"), std::string("http://a b/"),
                                  std::string("http://user@127.0.0.1/"),
                                  std::string("http://no-such-host.invalid/")}) {
        std::string reply = "x";
        EXPECT_FALSE(GetInetFile(url, reply, direct(1000))) << url;
        EXPECT_EQ(reply, "") << url;
    }
}

TEST(GetInetFile, ASiteThatNeverAnswersCostsNoMoreThanTheBound) {
    TestHttpServer server([](const std::string&) { return Response{{}, 0, true}; });
    QElapsedTimer clock;
    clock.start();
    std::string reply;
    EXPECT_FALSE(GetInetFile(server.Url(), reply, direct(500)));
    EXPECT_LT(clock.elapsed(), 500 + 3000);
    EXPECT_EQ(reply, "");
    server.Stop();
    // The default bound is a few seconds, not minutes.
    EXPECT_GE(InetOptions().Budget.count(), 1000);
    EXPECT_LE(InetOptions().Budget.count(), 10000);
}

TEST(GetInetFile, ASiteThatTricklesStillStopsAtTheBound) {
    // One byte every 100 ms would take minutes for a long body.
    const std::string raw = TestHttpServer::Reply(std::string(3000, 'a'));
    TestHttpServer server([&](const std::string&) { return inPieces(raw, 1, 100); });
    QElapsedTimer clock;
    clock.start();
    std::string reply;
    EXPECT_FALSE(GetInetFile(server.Url(), reply, direct(500)));
    EXPECT_LT(clock.elapsed(), 500 + 3000);
    server.Stop();
}

TEST(GetInetFile, RunsNoEventWhileItWaits) {
    const std::string body = countedBody(3000);
    TestHttpServer server([&](const std::string&) { return inPieces(TestHttpServer::Reply(body), 200, 20); });
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    std::string reply;
    EXPECT_TRUE(GetInetFile(server.Url(), reply, direct()));
    EXPECT_FALSE(fired) << "a timer ran in the middle of the fetch";
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

TEST(GetInetFile, SendsOneGetOfTheAddressAsGiven) {
    TestHttpServer server([](const std::string&) { return TestHttpServer::Answer("*04:"); });
    std::string reply;
    const std::string query = "all/page0.php?req=04&wsurnom=Jos%E9%20Luis&wdata=a%26b&iop=3";
    EXPECT_TRUE(GetInetFile(server.Url() + query, reply, direct()));
    EXPECT_EQ(reply, "*04:");
    ASSERT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(server.RequestLines()[0], "GET /" + query + " HTTP/1.1");
    const std::string head = server.Heads()[0];
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: test_lobby\r\n"), std::string::npos) << head;
    // Raw blanks or line breaks never reach the request line.
    EXPECT_TRUE(GetInetFile(server.Url() + "a b\r\nX: y", reply, direct()));
    EXPECT_EQ(server.RequestLines().at(1), "GET /a%20b%0D%0AX:%20y HTTP/1.1");
    // A host name is looked up first.
    EXPECT_TRUE(GetInetFile("http://localhost:" + std::to_string(server.Port()) + "?x=1", reply, direct()));
    EXPECT_EQ(server.RequestLines().at(2), "GET /?x=1 HTTP/1.1");
    EXPECT_NE(server.Heads().at(2).find("\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n"),
              std::string::npos);
}

TEST(GetInetFile, GoesThroughTheSystemProxy) {
    TinyProxy proxy;
    ASSERT_TRUE(proxy.Start()) << "tinyproxy did not start";
    TestHttpServer server([](const std::string&) { return TestHttpServer::Answer("*04:ok"); });
    const std::string url = server.Url() + "all/page0.php?req=04&wtype=7&iop=5";
    InetOptions options = direct();
    options.Proxy.reset();  // the system's
    {
        ScopedEnv proxyVar("http_proxy", proxy.Url().c_str());
        ScopedEnv noProxy("no_proxy", nullptr);
        ScopedEnv noProxyUpper("NO_PROXY", nullptr);
        std::string reply;
        EXPECT_TRUE(GetInetFile(url, reply, options));
        EXPECT_EQ(reply, "*04:ok");
        EXPECT_TRUE(proxy.WaitForLog("GET " + url + " HTTP/1.1")) << proxy.Log();
    }
    {   // A host that no_proxy names goes direct.
        ScopedEnv proxyVar("http_proxy", proxy.Url().c_str());
        ScopedEnv noProxy("no_proxy", "example.org, 127.0.0.1");
        std::string reply;
        EXPECT_TRUE(GetInetFile(url + "6", reply, options));
        EXPECT_EQ(proxy.Log().find("iop=56"), std::string::npos);
    }
    ASSERT_EQ(server.RequestLines().size(), 2u);
    EXPECT_EQ(server.RequestLines()[1], "GET /all/page0.php?req=04&wtype=7&iop=56 HTTP/1.1");
}

TEST(GetInetFile, ProxySettings) {
    struct Case {
        const char* setting;
        std::string host;
        int port;
        std::string user, password;
    };
    const Case cases[] = {
        {"http://10.0.0.1:3128/", "10.0.0.1", 3128, "", ""},
        {"proxy.lan:8000", "proxy.lan", 8000, "", ""},
        {"http://proxy.lan", "proxy.lan", 8080, "", ""},
        {"http://me:p%40ss@proxy.lan:81", "proxy.lan", 81, "me", "p@ss"},
        {"http://[::1]:3128", "::1", 3128, "", ""},
        {"socks5://10.0.0.1:1080", "", 0, "", ""},
        {"http://bad host:1", "", 0, "", ""},
        {"", "", 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto p = platform::ParseHttpProxy(c.setting);
        EXPECT_EQ(p.Host, c.host) << c.setting;
        if (!c.host.empty()) {
            EXPECT_EQ(p.Port, c.port) << c.setting;
            EXPECT_EQ(p.User, c.user) << c.setting;
            EXPECT_EQ(p.Password, c.password) << c.setting;
        }
    }
    ScopedEnv proxyVar("http_proxy", "http://10.0.0.1:3128");
    ScopedEnv noProxy("no_proxy", "localhost,.lan, *.bad ,10.1.1.1:80");
    EXPECT_EQ(platform::SystemHttpProxy("site.org").Host, "10.0.0.1");
    EXPECT_EQ(platform::SystemHttpProxy("host.lan").Host, "");
    EXPECT_EQ(platform::SystemHttpProxy("lan").Host, "");
    EXPECT_EQ(platform::SystemHttpProxy("LOCALHOST").Host, "");
    EXPECT_EQ(platform::SystemHttpProxy("10.1.1.1").Host, "");
    EXPECT_EQ(platform::SystemHttpProxy("xlan").Host, "10.0.0.1");
    EXPECT_EQ(platform::SystemHttpProxy("a.bad").Host, "");
}
