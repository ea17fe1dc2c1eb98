// The program itself against a site whose lobby goes down and comes back: mvtserver returns
// to the lobby by itself on its retry schedule, as the site sees it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedGuest.h"
#include "ServerProgram.h"
#include "support/HostileFront.h"
#include "support/SiteRequestLog.h"
#include "support/StandInSite.h"

namespace {

// The robot tries again 15 s after a failure; a little more for a poll to follow.
constexpr int RetryScheduleMs = 15000 + 5000;

class ServerAgainstAFailingSite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.Start());
        ASSERT_TRUE(server.Start(Address(), "robot", "pw", FreePort()));
    }
    // The address the server is given for the site.
    virtual std::string Address() { return site.Url(); }

    // Every lobby request the site has logged so far.
    const std::vector<LobbyRequest>& Requests() {
        for (LobbyRequest& r : ReadLobbyRequests(site.ErrorOutput())) requests_.push_back(std::move(r));
        return requests_;
    }
    // The count of requests logged so far, once the log of the ones already answered has
    // been read.
    size_t Mark() {
        Pump(300);
        return Requests().size();
    }
    // The robot's requests from that mark on.
    std::vector<LobbyRequest> RobotSince(size_t mark) {
        std::vector<LobbyRequest> found;
        const auto& all = Requests();
        for (size_t i = mark; i < all.size(); ++i)
            if (all[i].From("robot")) found.push_back(all[i]);
        return found;
    }
    // The robot has read a user list since the mark and polled its messages after it: a
    // player logged in before the mark is in the list it accepts invitations from.
    bool ListedSince(size_t mark) {
        bool listed = false;
        for (const LobbyRequest& r : RobotSince(mark)) {
            if (r.Is("req=03") && r.Answered()) listed = true;
            if (listed && r.Is("req=5") && r.Answered()) return true;
        }
        return false;
    }
    // The robot has logged in since the mark and a poll of its messages was answered after.
    bool LoggedInAndPollingSince(size_t mark) {
        bool loggedIn = false;
        for (const LobbyRequest& r : RobotSince(mark)) {
            if (r.Is("req=01") && r.Answered()) loggedIn = true;
            if (loggedIn && r.Is("req=5") && r.Answered()) return true;
        }
        return false;
    }
    StandInSite site;
    ServerProgram server;

private:
    std::vector<LobbyRequest> requests_;
};

} // namespace

TEST_F(ServerAgainstAFailingSite, TheRobotIsBackInTheLobbyWithinItsRetryDelayAfterTwentySecondsDown) {
    ScriptedGuest watcher(site.Url(), "ann", FreePort());
    lobby::cJoueur robot;
    ASSERT_TRUE(watcher.FindUser("robot", robot)) << site.ErrorOutput().toStdString();
    ASSERT_TRUE(WaitFor([&] { return LoggedInAndPollingSince(0); }, 10000));

    const size_t down = Mark();
    ASSERT_TRUE(site.SetDown(true));
    Pump(20000);
    const std::vector<LobbyRequest> whileDown = RobotSince(down);
    // It found the site down and tried again on its own, without flooding it: the poll
    // batch on its way, the lost session's one leave, then a log-in every 15 s.
    const auto failed = std::count_if(whileDown.begin(), whileDown.end(),
                                      [](const LobbyRequest& r) { return r.Status == 503; });
    ASSERT_GE(failed, 2);
    EXPECT_LE(failed, 4);
    EXPECT_LE(std::count_if(whileDown.begin(), whileDown.end(), [](const LobbyRequest& r) { return r.Is("req=02"); }), 1);
    EXPECT_TRUE(whileDown.back().Is("req=01") && whileDown.back().Status == 503) << whileDown.back().Query;

    const size_t up = Mark();
    ASSERT_TRUE(site.SetDown(false));
    EXPECT_TRUE(WaitFor([&] { return LoggedInAndPollingSince(up); }, RetryScheduleMs));
    EXPECT_TRUE(watcher.FindUser("robot", robot, 5000));
    EXPECT_TRUE(server.Running());
}

// A guest leaves the game while the site is down: the report of the abandoned game fails,
// once, and the robot is back in the lobby and hosts the next game once the site answers.
TEST_F(ServerAgainstAFailingSite, AFailedResultReportLeavesTheRobotBackInTheLobbyWhenTheSiteAnswers) {
    ScriptedGuest guest(site.Url(), "ann", FreePort());
    ASSERT_TRUE(guest.Login());
    const size_t loggedIn = Mark();
    ASSERT_TRUE(guest.Meet("robot", [&] { return ListedSince(loggedIn); })) << site.ErrorOutput().toStdString();
    ASSERT_TRUE(WaitFor(
        [&] {
            guest.driver->tick();
            return guest.window->Game != nullptr;
        },
        15000));
    // The robot has left the lobby for the game.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const LobbyRequest& r : RobotSince(0))
                if (r.Is("req=02") && r.Answered()) return true;
            return false;
        },
        10000));

    const size_t down = Mark();
    ASSERT_TRUE(site.SetDown(true));
    guest.driver.reset();
    guest.link.reset();
    const auto reports = [&](size_t mark) {
        int n = 0;
        for (const LobbyRequest& r : RobotSince(mark)) n += r.Is("req=08");
        return n;
    };
    // The site answers again as soon as the report has failed.
    ASSERT_TRUE(WaitFor([&] { return reports(down) == 1 && site.SetDown(false); }, 10000));
    const std::vector<LobbyRequest> sent = RobotSince(down);
    EXPECT_EQ(sent.front().Status, 503);
    EXPECT_TRUE(sent.front().Is("req=08") && sent.front().Holds("wres=5")) << sent.front().Query;

    EXPECT_TRUE(WaitFor([&] { return LoggedInAndPollingSince(down); }, RetryScheduleMs));
    EXPECT_EQ(reports(0), 1);
    // Free for the next game: it accepts the invitation and starts the handshake again.
    lobby::cJoueur robot;  // the guest's own request first: the site lists it again
    EXPECT_TRUE(guest.FindUser("robot", robot));
    const size_t back = Mark();
    EXPECT_TRUE(guest.Meet("robot", [&] { return ListedSince(back); }));
    EXPECT_TRUE(server.Running());
}

namespace {

// The site behind a front that may answer in its place.
class ServerBehindAHostileFront : public ServerAgainstAFailingSite {
protected:
    std::string Address() override {
        front = std::make_unique<HostileFront>(HostileFront::PortOf(site.Url()));
        return front->Url();
    }
    // Pumps for ms, keeping the server's largest resident memory.
    void PumpWatchingMemory(int ms) {
        for (int waited = 0; waited < ms; waited += 200) {
            Pump(200);
            peakKiB = std::max(peakKiB, server.ResidentKiB());
        }
    }
    std::unique_ptr<HostileFront> front;
    long peakKiB = 0;
};

} // namespace

// One poll is answered with a head that never ends; later the site restarts behind a
// maintenance page for 30 s and forgets its users. The robot is back in the lobby within
// its retry delay after each, listed by the new site, and its memory stays bounded.
TEST_F(ServerBehindAHostileFront, AnEndlessHeadAndThirtySecondsOfPagesLeaveTheRobotBackInTheLobby) {
    ASSERT_TRUE(WaitFor([&] { return LoggedInAndPollingSince(0); }, 10000));
    const long startKiB = server.ResidentKiB();
    peakKiB = startKiB;

    // Marks are taken before the front changes: a log-in the robot sends meanwhile counts.
    const size_t afterHead = Mark();
    front->EndlessHeadForNextPoll();
    ASSERT_TRUE(WaitFor([&] { return front->EndlessHeadsServed() == 1; }, 10000));
    ASSERT_TRUE(WaitFor(
        [&] {
            peakKiB = std::max(peakKiB, server.ResidentKiB());
            return LoggedInAndPollingSince(afterHead);
        },
        RetryScheduleMs));
    const long afterHeadKiB = server.ResidentKiB();

    // The site restarts behind the page: the users it had are gone.
    front->SetPages(true);
    Mark();
    site.Stop();
    ASSERT_TRUE(site.Start());
    front->SetSitePort(HostileFront::PortOf(site.Url()));
    PumpWatchingMemory(30000);
    const int pages = front->PagesServed();
    // A poll and, on the retry schedule, log-ins: each page a failed request.
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 10);
    const size_t back = Mark();
    front->SetPages(false);
    ASSERT_TRUE(WaitFor(
        [&] {
            peakKiB = std::max(peakKiB, server.ResidentKiB());
            return LoggedInAndPollingSince(back);
        },
        RetryScheduleMs))
        << pages << " pages; the robot's requests since: " << [&] {
               std::string text;
               for (const LobbyRequest& r : RobotSince(back)) text += "\n" + std::to_string(r.Status) + " " + r.Query;
               return text;
           }();
    ScriptedGuest watcher(site.Url(), "ann", FreePort());
    lobby::cJoueur robot;
    EXPECT_TRUE(watcher.FindUser("robot", robot, 5000));
    EXPECT_TRUE(server.Running());
    const long endKiB = server.ResidentKiB();
    peakKiB = std::max(peakKiB, endKiB);
    std::printf("[ memory   ] mvtserver: %ld KiB logged in, %ld KiB after the endless head (%lld bytes sent), "
                "%ld KiB at the end, %ld KiB at most\n",
                startKiB, afterHeadKiB, front->EndlessBytesSent(), endKiB, peakKiB);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers' allocator keeps freed memory aside
    EXPECT_LT(peakKiB, 120 * 1024);
#endif
}
