#pragma once
#include "FakeLobby.h"
#include "client/ClientFixture.h"
#include "client/VueConnexionsc.h"
#include "client/VueInfoMessage.h"
#include "client/VueMessage.h"
#include "game/JeuMessages.h"
#include "lobby/Counter.h"
#include "lobby/Senders.h"
#include "platform/Random.h"

// What one test can leave behind in the process for the next: the lobby's senders (a
// request in flight, the proxy of that test's settings, its limits), the counters, the
// game texts and a fixed seed. Reset before the windows are made and after they are gone.
struct ProcessWideState {
    ProcessWideState() { Reset(); }
    ~ProcessWideState() { Reset(); }
    static void Reset() {
        lobby::Senders& senders = lobby::AppSenders();
        for (int code : lobby::Senders::Codes) {
            platform::HttpComponent& c = senders.Component(code);
            c.Abort();
            c.ClearProxy();
            c.SetMaxBody(platform::HttpComponent::DefaultMaxBody);
            c.SetTimeout(platform::HttpComponent::DefaultTimeoutMs);
            c.SetDeadline(lobby::Senders::DeadlineMs);
        }
        lobby::AppCounters() = lobby::Counters{};
        GameTexts() = JeuMessages{};
        platform::ClearFixedSeed();
    }
};

// The port the program's game host listens on: 0 lets the system choose it as the socket
// listens, so no other socket can take it between the choice and its use (the test reads
// it back from the listening host).
inline void ListenOnAPortChosenWhenListening() { client::AppSettings().ServerPort = 0; }

// The client's windows with the lobby pointed at a scripted site.
struct LobbyWindows {
    explicit LobbyWindows(const std::string& surname = "Anna", int beServer = 0) {
        client::AppSettings().Surname = surname;
        client::AppSettings().NetPassword = "pw";
        client::AppSettings().BeServer = beServer;
        main().WebBaseUrl = site.Url() + "all/";
        main().FilesBaseUrl = site.Url() + "files/";
        lobby().radioType->setCurrentIndex(beServer == 1 ? 0 : 1);
        // The tests tick the polling themselves; the timer only shows that a reply re-armed it.
        lobby().Timer4->setInterval(3600 * 1000);
    }
    // The port the game host listens on (0 when it does not listen).
    int HostPort() { return main().GameHost ? main().GameHost->Port() : 0; }

    client::TForm1& main() { return windows.main(); }
    client::TForm14& lobby() { return *static_cast<client::TForm14*>(client::AppForms().Form14); }
    client::TForm12& chat() { return *static_cast<client::TForm12*>(client::AppForms().Form12); }
    client::TForm11& composer() { return *static_cast<client::TForm11*>(client::AppForms().Form11); }

    // Connects with the given "*01:" reply and waits for the logged-in look.
    bool LogIn(const std::string& usersReply = "*01:*") {
        site.Queue("01", usersReply);
        lobby().ToolButton5Click();
        return WaitFor([&] { return lobby().ToolButton6->isEnabled(); });
    }
    // Runs one polling tick and waits until every reply of its batch is in and has re-armed
    // the timer.
    bool Poll(const std::string& code, std::size_t before) {
        lobby().Timer4Timer();
        return WaitFor([&] {
            return site.Count(code) > before && lobby().Timer4->isActive() && !lobby().Http->Busy(7) &&
                   lobby().NoticesOnTheirWay() == 0;
        });
    }
    bool PollMessages(const std::string& reply) {
        site.Queue("5", reply);
        lobby().PollPhase = 0;
        return Poll("5", site.Count("5"));
    }
    bool PollUsers(const std::string& reply) {
        site.Queue("03", reply);
        lobby().PollPhase = 1;
        return Poll("03", site.Count("03"));
    }

    ProcessWideState processWide;  // first made, last gone
    FakeLobby site;
    ClientWindows windows;
};

// The lobby messages the window sent (04) of one kind, notices included, in order.
inline std::vector<FakeLobby::Request> Sent(const LobbyWindows& w, int kind) {
    std::vector<FakeLobby::Request> out;
    for (const auto& r : w.site.Of("04"))
        if (r.key("wtype") == std::to_string(kind)) out.push_back(r);
    return out;
}

enum NoticeWait { NoticesGone, NoticesMayStay };

// One poll whose reply holds these records; waits until the reply has been read (whether
// the window polls on afterwards or has left the lobby) and, unless told they may stay (a
// site that holds them), until the notices the window posted have gone.
inline bool PollOnce(LobbyWindows& w, const std::string& records, NoticeWait notices = NoticesGone) {
    client::TForm14& l = w.lobby();
    w.site.Queue("5", "*05:" + records + "*");
    const std::size_t before = w.site.Count("5");
    l.PollPhase = 0;
    l.Timer4Timer();
    const bool read = WaitFor([&] {
        return w.site.Count("5") > before && !l.Http->Busy(5) &&
               (notices == NoticesMayStay || l.NoticesOnTheirWay() == 0);
    });
    Pump(20);
    return read;
}
