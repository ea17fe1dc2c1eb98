#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "lobby/Session.h"
#include "WaitFor.h"
#include "support/TestHttpServer.h"

using namespace lobby;
using Response = TestHttpServer::Response;

namespace {

void settle(int ms) { waitFor([] { return false; }, ms); }

// What reached a session's handlers: "code:body" for a reply, "code!" for a failure.
struct Heard {
    explicit Heard(Session& s) {
        QObject::connect(&s, &Session::Replied, [this](int code, const QByteArray& body) {
            events.push_back(std::to_string(code) + ":" + body.toStdString());
        });
        QObject::connect(&s, &Session::Failed,
                         [this](int code, const QString&) { events.push_back(std::to_string(code) + "!"); });
    }
    std::vector<std::string> events;
};

// A site that answers the request's tag ("a", "b" ...) after that request's delay,
// or holds it until the client goes, or fails it with a 503.
struct Site {
    TestHttpServer server{[](const std::string& line) {
        const auto value = [&](const char* key) {
            const size_t at = line.find(key);
            if (at == std::string::npos) return std::string();
            const size_t from = at + std::strlen(key);
            return line.substr(from, line.find_first_of("& ", from) - from);
        };
        const std::string tag = value("t=");
        if (value("do=") == "hold") return Response{{}, 0, true};
        if (value("do=") == "fail") return Response{{TestHttpServer::Reply("down", 503)}};
        const int delay = std::atoi(value("ms=").c_str());
        return Response{{"", TestHttpServer::Reply(tag)}, delay};
    }};
    std::string url(const std::string& req, const std::string& tag, const std::string& what = "") const {
        return server.Url() + "all/page0.php?req=" + req + "&t=" + tag + (what.empty() ? "" : "&" + what);
    }
};

} // namespace

TEST(Session, TheOpenSessionHearsItsRepliesAndTheEndAbortsAllButItsLastWords) {
    Site site;
    Senders senders;
    Session session(senders);
    Heard heard(session);
    session.Begin();
    ASSERT_TRUE(session.IsOpen());
    ASSERT_TRUE(session.Send(3, site.url("03", "a")));
    ASSERT_TRUE(waitFor([&] { return heard.events.size() == 1; }));
    EXPECT_EQ(heard.events[0], "3:a");

    // A poll and a presence request held by the site, a leave answered late.
    ASSERT_TRUE(session.Send(7, site.url("07", "b", "do=hold")));
    ASSERT_TRUE(waitFor([&] { return site.server.RequestLines().size() == 2; }));
    EXPECT_TRUE(session.OnItsWay(7));
    session.End();
    EXPECT_FALSE(session.IsOpen());
    EXPECT_FALSE(senders.Busy(7)) << "the end aborts the session's requests on their way";
    EXPECT_FALSE(session.OnItsWay(7));
    ASSERT_TRUE(session.Send(2, site.url("02", "c", "ms=200"), Reach::Last));
    ASSERT_TRUE(session.Send(5, site.url("5", "d", "ms=1")));  // sent after the end: of no open session
    ASSERT_TRUE(waitFor([&] { return heard.events.size() == 2 && !senders.Busy(5); }));
    settle(100);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"3:a", "2:c"}))
        << "the leave's reply comes after the end; nothing else of the ended session does";
}

TEST(Session, NothingOfAnEndedSessionReachesTheNextOne) {
    Site site;
    Senders senders;
    Session session(senders);
    Heard heard(session);
    const quint64 first = session.Begin();
    // The leave of the first session is still on its way, slowly, when the second begins.
    ASSERT_TRUE(session.Send(2, site.url("02", "old", "ms=300"), Reach::Last));
    ASSERT_TRUE(session.Send(8, site.url("08", "old", "do=fail"), Reach::Last));
    ASSERT_TRUE(session.Send(1, site.url("01", "old", "do=hold")));
    session.End();
    EXPECT_TRUE(senders.Busy(2)) << "a last word is never aborted";
    const quint64 second = session.Begin();
    EXPECT_NE(first, second);
    EXPECT_NE(second, 0u);
    ASSERT_TRUE(session.Send(1, site.url("01", "new", "ms=1")));
    ASSERT_TRUE(waitFor([&] { return !heard.events.empty() && !senders.Busy(2) && !senders.Busy(8); }));
    settle(100);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"1:new"}))
        << "the old leave's reply and the old result's failure are dropped";
    EXPECT_TRUE(session.IsOpen());
}

TEST(Session, ARequestOfNoSessionIsNeitherAbortedNorDropped) {
    Site site;
    Senders senders;
    Session session(senders);
    Heard heard(session);
    // Before any session, and across an end and a new begin.
    ASSERT_TRUE(session.Send(0, site.url("00", "a", "ms=300"), Reach::Unbound));
    session.Begin();
    session.End();
    session.Begin();
    ASSERT_TRUE(waitFor([&] { return heard.events.size() == 1; }));
    EXPECT_EQ(heard.events[0], "0:a");
    // A check the senders' other users send, untagged, reaches the session too.
    ASSERT_TRUE(senders.Send(0, site.url("00", "b", "do=fail")));
    ASSERT_TRUE(waitFor([&] { return heard.events.size() == 2; }));
    EXPECT_EQ(heard.events[1], "0!");
}

TEST(Session, TwoSessionsOnTheSameSendersHearOnlyTheirOwn) {
    Site site;
    Senders senders;
    auto* older = new Session(senders);
    Session newer(senders);
    Heard heardOld(*older), heardNew(newer);
    older->Begin();
    ASSERT_TRUE(older->Send(4, site.url("04", "mine", "do=hold")));
    ASSERT_TRUE(waitFor([&] { return site.server.RequestLines().size() == 1; }));
    delete older;  // the window that owned it closes: its session ends with it
    EXPECT_FALSE(senders.Busy(4));
    newer.Begin();
    EXPECT_FALSE(newer.OnItsWay(4));
    ASSERT_TRUE(newer.Send(3, site.url("03", "n", "ms=1")));
    ASSERT_TRUE(waitFor([&] { return heardNew.events.size() == 1; }));
    EXPECT_EQ(heardNew.events[0], "3:n");
    EXPECT_TRUE(heardOld.events.empty());
}

TEST(Session, AFailureOfTheOpenSessionComesAndOneOfAnEndedSessionDoesNot) {
    int closedPort;
    {
        TestHttpServer gone([](const std::string&) { return Response{}; });
        closedPort = gone.Port();
    }
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closedPort) + "/all/page0.php?req=07";
    Senders senders;
    Session session(senders);
    Heard heard(session);
    session.Begin();
    ASSERT_TRUE(session.Send(7, nowhere));
    ASSERT_TRUE(waitFor([&] { return heard.events.size() == 1; }));
    EXPECT_EQ(heard.events[0], "7!");
    // Ended before its failure could come: the next session never hears it.
    ASSERT_TRUE(session.Send(7, nowhere));
    session.End();
    session.Begin();
    settle(300);
    EXPECT_EQ(heard.events.size(), 1u);
}
