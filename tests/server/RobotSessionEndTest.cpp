// Every way a robot's lobby session ends (Disconnect, a refused poll, a failed request,
// closing) with each of its requests still on its way (a log-in, a poll batch, a presence, a
// message, a notice, an account check): after the end and the next log-in, the old request's
// reply or failure acts on nothing, fails nothing and ends nothing of the new session, which
// polls on; each session leaves the site's list once at most (once when it is left).
#include <QTimer>

#include "ScriptedLobby.h"
#include "platform/Latin1.h"
#include "support/SessionEnds.h"

namespace {

using testsupport::End;
using testsupport::NameOf;
using testsupport::OnItsWay;

// The held request's part of the line, and what the site would have answered it.
struct Held {
    std::string part;
    std::string reply;
};

class RobotSessionEnd : public ScriptedLobby {
protected:
    void Start() {
        StartServer(SettingsText("robot", "pw", port), site.Url());
        main->RetryDelayMs = 300;
        // The notices go out for real, each on a component of its own.
        main->GetInetFile = [this](const std::string& url) { server::PostNotice(main, url); };
        main->Timer2->setInterval(1);
        main->Timer4->setInterval(50);  // polls come quicker: the cases run sooner
    }

    // Puts the request on its way and holds it at the site; what it holds.
    std::vector<Held> PutOnItsWay(OnItsWay what, End end) {
        switch (what) {
        case OnItsWay::LogIn:
            // The first log-in of the program (held from the start).
            return {{"req=01", "*01:" + Users + "*"}};
        case OnItsWay::PollBatch:
            // The 03 of the batch is the poll a refusal or a failure answers; its 07 stays.
            holdNext = {"req=07", "req=03"};
            if (end == End::RefusedPoll || end == End::FailedRequest) return {{"req=07", "ok"}};
            return {{"req=07", "ok"}, {"req=03", "*03:[eve;eve;FR;Cl;fr;now;127.0.0.9;4000]*"}};
        case OnItsWay::Presence:
            holdNext = {"req=07"};
            return {{"req=07", "ok"}};
        case OnItsWay::Message:
            holdNext = {"wtype=1&"};
            main->PostPrivateMessage("127.0.0.1", 3000, "on 1/1 at 10:00", "hello");
            return {{"wtype=1&", "ok"}};
        case OnItsWay::Notice:
            // The robot's game-start notice to its invited guest.
            holdNext = {"wtype=7&"};
            nextMessages = "*05:[2;stamp;127.0.0.1;3000;x;]*";
            return {{"wtype=7&", "ok"}};
        case OnItsWay::Check:
            holdNext = {"req=00"};
            main->Timer2Timer();
            return {{"req=00", "*00:[Other Cup;2]*"}};
        }
        return {};
    }

    bool AllHeld(const std::vector<Held>& held) {
        return WaitFor([&] {
            for (const Held& h : held)
                if (site.HeldCount(h.part) == 0) return false;
            return true;
        });
    }

    std::string history() const { return platform::S(main->Memo2->toPlainText()); }
    // The history from the last log-in on.
    std::string sinceLastLogIn() const {
        const std::string h = history();
        const auto at = h.rfind("Robot connexion");
        return at == std::string::npos ? h : h.substr(at);
    }
    int indexOf(const std::string& part, std::size_t from = 0) const {
        for (std::size_t i = from; i < site.Requests.size(); ++i)
            if (site.Requests[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

} // namespace

TEST_F(RobotSessionEnd, NothingOfAnEndedSessionActsOnFailsIntoOrEndsTheNextOne) {
    struct Case {
        End end;
        OnItsWay onItsWay;
    };
    std::vector<Case> cases;
    for (End end : {End::Disconnect, End::RefusedPoll, End::FailedRequest, End::Close})
        for (OnItsWay w : {OnItsWay::LogIn, OnItsWay::PollBatch, OnItsWay::Presence, OnItsWay::Message,
                           OnItsWay::Notice, OnItsWay::Check}) {
            // A log-in on its way has no session to disconnect or poll yet.
            if (w == OnItsWay::LogIn && end != End::Close) continue;
            cases.push_back({end, w});
        }
    for (const Case& c : cases)
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(c.end)) + " with " + NameOf(c.onItsWay) + " on its way, which then " +
                         (fails ? "fails" : "is answered"));
            if (main) server::DestroyServerWindows();
            main = nullptr;
            site.Requests.clear();
            holdNext.clear();
            failNext.clear();
            nextMessages.clear();
            notices.clear();
            ended = 0;
            if (c.onItsWay == OnItsWay::LogIn) holdNext = {"req=01"};
            Start();
            if (c.onItsWay != OnItsWay::LogIn) ASSERT_TRUE(InLobbyAndPolling());
            const std::vector<Held> held = PutOnItsWay(c.onItsWay, c.end);
            ASSERT_TRUE(AllHeld(held));
            const int loginsBefore = site.Count("req=01");

            // The end.
            switch (c.end) {
            case End::Disconnect:
                main->Disconnect1Click();
                ASSERT_TRUE(WaitFor([&] { return main->ToolButton5->isEnabled(); }));
                main->Connect1Click();
                break;
            case End::RefusedPoll:
            case End::FailedRequest: {
                const std::string reply = c.end == End::RefusedPoll ? "*rj:ar" : "";
                if (c.onItsWay == OnItsWay::PollBatch) {
                    ASSERT_TRUE(site.Answer("req=03", c.end == End::RefusedPoll ? ScriptedSite::Reply(reply)
                                                                                : ScriptedSite::Reply("down", 503)));
                } else if (c.end == End::RefusedPoll) {
                    nextMessages = reply;
                } else {
                    failNext = {"req=5&"};
                }
                break;
            }
            case End::Close:
                // The old request's reply or failure comes while the close waits for its last
                // requests.
                QTimer::singleShot(100, [&] {
                    for (const Held& h : held)
                        site.Answer(h.part, fails ? ScriptedSite::Reply("down", 503) : ScriptedSite::Reply(h.reply));
                });
                main->close();
                ASSERT_EQ(ended, 1);
                break;
            }

            if (c.end == End::Close) {
                const std::size_t closedAt = site.Requests.size();
                Pump(300);
                // A log-in that failed put the robot on no list: nothing to leave.
                const bool listed = c.onItsWay != OnItsWay::LogIn || !fails;
                EXPECT_EQ(site.Count("req=02"), listed ? 1 : 0) << "one leave";
                const int leave = indexOf("req=02");
                for (std::size_t i = std::max<std::size_t>(leave + 1, closedAt); i < site.Requests.size(); ++i)
                    ADD_FAILURE() << "after the close: " << site.Requests[i];
                continue;
            }

            // The next session is in the lobby and polls.
            ASSERT_TRUE(WaitFor([&] { return site.Count("req=01") > loginsBefore; }, 10000));
            ASSERT_TRUE(InLobbyAndPolling());
            const int logins = site.Count("req=01");
            const int leaves = site.Count("req=02");
            // The old session left the list the site may still hold it on, once.
            EXPECT_EQ(leaves, 1);
            const std::string competition = main->ComboBox1->currentText().toStdString();

            // Now the old request's reply or failure comes.
            for (const Held& h : held)
                ASSERT_TRUE(site.Answer(h.part, fails ? ScriptedSite::Reply("down", 503) : ScriptedSite::Reply(h.reply)))
                    << h.part;
            Pump(500);
            EXPECT_TRUE(main->ToolButton6->isEnabled()) << "the new session was ended";
            EXPECT_TRUE(InLobbyAndPolling());
            EXPECT_EQ(site.Count("req=01"), logins) << "a log-in of the old session's doing";
            EXPECT_EQ(site.Count("req=02"), leaves) << "a leave of the old session's doing";
            EXPECT_EQ(main->ComboBox1->currentText().toStdString(), competition);
            EXPECT_TRUE(messages.texts.empty());
            const std::string since = sinceLastLogIn();
            EXPECT_EQ(since.find("does not answer"), std::string::npos) << since;
            EXPECT_EQ(since.find("refused"), std::string::npos) << since;
            // The old poll's user list does not replace the new one.
            for (const lobby::cJoueur& u : main->LobbyUsers) EXPECT_NE(u.NameOther, "eve");
            EXPECT_FALSE(main->WSocketServer1->IsListening());
        }
}
