#include "platform/HttpComponent.h"
#include "support/TestHttpServer.h"

#include <QSignalSpy>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A reply whose head promises 64 bytes and whose body then comes one byte at a time.
TestHttpServer::Response Trickle(int pauseMs) {
    TestHttpServer::Response r;
    r.Pieces.push_back("HTTP/1.1 200 OK\r\nContent-Length: 64\r\nConnection: close\r\n\r\n");
    for (int i = 0; i < 64; ++i) r.Pieces.push_back("x");
    r.PauseMs = pauseMs;
    return r;
}

struct Outcome {
    int successes = 0;
    int failures = 0;
    QString reason;
};

// Runs the event loop as a program does (waiting in the system, not in steps) until the
// request ends or waitMs has passed; then a while more, since nothing may follow the end.
Outcome Fetch(platform::HttpComponent& http, const std::string& url, int waitMs, int afterMs = 300) {
    QSignalSpy success(&http, &platform::HttpComponent::Success);
    QSignalSpy failure(&http, &platform::HttpComponent::Failure);
    QEventLoop loop;
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    QObject::connect(&http, &platform::HttpComponent::Success, &loop, &QEventLoop::quit);
    QObject::connect(&http, &platform::HttpComponent::Failure, &loop, &QEventLoop::quit);
    EXPECT_TRUE(http.Get(url));
    loop.exec();
    QTest::qWait(afterMs);
    Outcome o{int(success.count()), int(failure.count()), {}};
    if (!failure.isEmpty()) o.reason = failure.first().first().toString();
    return o;
}

} // namespace

TEST(HttpComponentDeadline, ATricklingReplyFailsOnceAtItsDeadline) {
    TestHttpServer site([](const std::string&) { return Trickle(100); });
    platform::HttpComponent http{QStringLiteral("NMHTTP1")};
    http.SetDeadline(500);  // the silence time-out (30 s) never fires: a byte every 100 ms
    const Outcome o = Fetch(http, site.Url() + "all/page0.php?req=03", 10000);
    EXPECT_EQ(o.successes, 0);
    EXPECT_EQ(o.failures, 1);
    EXPECT_TRUE(o.reason.contains("timed out")) << o.reason.toStdString();
    EXPECT_FALSE(http.Busy());
}

TEST(HttpComponentDeadline, AReplyWithinItsDeadlineSucceedsAndNothingFollows) {
    TestHttpServer site([](const std::string&) { return TestHttpServer::Answer("*03:ok"); });
    platform::HttpComponent http{QStringLiteral("NMHTTP1")};
    http.SetDeadline(400);
    const Outcome o = Fetch(http, site.Url() + "all/page0.php?req=03", 10000);
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.failures, 0);
    // The deadline of the finished request has passed by now and reported nothing.
    QTest::qWait(300);
    EXPECT_EQ(http.Body(), QByteArray("*03:ok"));
}

TEST(HttpComponentDeadline, EachGetHasADeadlineOfItsOwn) {
    // A second Get made just before the first one's deadline gets its full time.
    TestHttpServer site([](const std::string& line) {
        if (line.find("slow") != std::string::npos) return Trickle(100);
        TestHttpServer::Response r{{TestHttpServer::Reply("*03:b")}, 0, false};
        return r;
    });
    platform::HttpComponent http{QStringLiteral("NMHTTP1")};
    http.SetDeadline(600);
    ASSERT_TRUE(http.Get(site.Url() + "slow"));
    QTest::qWait(400);
    const Outcome o = Fetch(http, site.Url() + "fast", 10000);
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(o.failures, 0);
}


namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif

// The resident memory of this process, in KiB.
long ResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TestHttpServer::Response Endless(const std::string& head, const std::string& again) {
    TestHttpServer::Response r;
    r.Pieces.push_back(head);
    r.Endless = again;
    return r;
}

} // namespace

// Replies no site should give, ten times each on one component: each fails at its bound or
// deadline, the next request of the same component succeeds, and the memory they took is
// given back.
TEST(HttpComponentHostileReplies, EachFailsAtItsBoundAndLeavesTheComponentWholeAndMemoryAsItWas) {
    struct Case {
        const char* name;
        TestHttpServer::Response reply;
        const char* reason;
        qint64 maxBody = platform::HttpComponent::DefaultMaxBody;
        int times = 10;
    };
    TestHttpServer::Response slowHead;
    slowHead.Pieces.push_back("HTTP/1.1 200 OK\r\n");
    for (int i = 0; i < 200; ++i) slowHead.Pieces.push_back("X-Slow: a\r\n");
    slowHead.PauseMs = 20;
    const std::string block(64 * 1024, 'x');
    const std::vector<Case> cases = {
        {"a head line that never ends", Endless("HTTP/1.1 200 OK\r\nX-Pad: ", std::string(4096, 'a')),
         "reply head too long"},
        {"head lines that never end", Endless("HTTP/1.1 200 OK\r\n", "X-Pad: aaaaaaaaaaaaaaaa\r\n"),
         "reply head too long"},
        {"a head that never ends, slowly", slowHead, "timed out", platform::HttpComponent::DefaultMaxBody, 3},
        {"a 200 MB body", Endless("HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\n", block),
         "reply too long"},
        {"a body that never ends", Endless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", block),
         "reply too long"},
        {"chunks that never end",
         Endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "10000\r\n" + block + "\r\n"),
         "reply too long"},
        {"a chunk of 200 MB", Endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nC800000\r\n", block),
         "reply too long"},
        // The downloads' bound: the body is held up to 64 MiB, then refused and given back.
        {"a download that never ends", Endless("HTTP/1.1 200 OK\r\n\r\n", block), "reply too long", 64 << 20, 3},
    };
    const Case* current = nullptr;
    TestHttpServer site([&](const std::string& line) {
        if (line.find("/next") != std::string::npos) return TestHttpServer::Answer("*05:*");
        return current->reply;
    });
    platform::HttpComponent http{QStringLiteral("NMHTTP5")};
    http.SetDeadline(400);
    ASSERT_EQ(Fetch(http, site.Url() + "next", 5000).successes, 1);
    const long before = ResidentKiB();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        current = &c;
        http.SetMaxBody(c.maxBody);
        http.SetDeadline(c.maxBody > platform::HttpComponent::DefaultMaxBody ? 20000 : 400);
        for (int i = 0; i < c.times; ++i) {
            const Outcome o = Fetch(http, site.Url() + "hostile", 30000);
            EXPECT_EQ(o.successes, 0);
            ASSERT_EQ(o.failures, 1);
            EXPECT_TRUE(o.reason.contains(c.reason)) << o.reason.toStdString();
            EXPECT_FALSE(http.Busy());
            const Outcome next = Fetch(http, site.Url() + "next", 5000, 0);
            EXPECT_EQ(next.successes, 1) << next.reason.toStdString();
            EXPECT_EQ(http.Body(), QByteArray("*05:*"));
        }
        const long after = ResidentKiB();
        std::printf("[ memory   ] %s: %ld KiB before, %ld KiB after (%lld ms)\n", c.name, before, after,
                    static_cast<long long>(clock.elapsed()));
        // A few MB at most stay of all these replies together (a leak would be 10 MB or more).
        // The sanitizers' allocator keeps freed memory aside on purpose: nothing to measure.
        if (!UnderSanitizer) EXPECT_LT(after - before, 8 * 1024);
    }
}

// A moved address is followed, a few times at most, within the request's deadline.
TEST(HttpComponentRedirections, AMovedAddressIsFollowedAndALoopFails) {
    TestHttpServer site([](const std::string& line) {
        const auto moved = [](const std::string& to) {
            return TestHttpServer::Response{{"HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n"}};
        };
        if (line.find("/old") != std::string::npos) return moved("/files/new?x=1");
        if (line.find("/loop") != std::string::npos) return moved("loop");
        if (line.find("/files/new?x=1 ") != std::string::npos) return TestHttpServer::Answer("moved here");
        return TestHttpServer::Answer("wrong");
    });
    platform::HttpComponent http{QStringLiteral("NMHTTP1")};
    Outcome o = Fetch(http, site.Url() + "old", 5000);
    EXPECT_EQ(o.successes, 1) << o.reason.toStdString();
    EXPECT_EQ(http.Body(), QByteArray("moved here"));

    const size_t before = site.RequestLines().size();
    o = Fetch(http, site.Url() + "loop", 5000);
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(o.reason, QStringLiteral("HTTP 302"));
    EXPECT_EQ(site.RequestLines().size() - before, size_t(platform::HttpComponent::MaxRedirects + 1));
}
