#pragma once
// The main window as a guest whose host the test speaks for, line by line.
#include <algorithm>

#include "LobbyFixture.h"
#include "game/GameFixtures.h"

inline const std::string LostByTime = "You have lost the game because you took too much time to play.";

inline int Count(const std::vector<std::string>& texts, const std::string& text) {
    return int(std::count(texts.begin(), texts.end(), text));
}

// The main window as the guest of a host the test speaks for, on a fixed deal (host
// numbering): the guest "Anna" at seat 0, the host at seat 1, the host's computer at seat 2.
// The host holds every six and leads its double; the others hold none, so a hand is blocked
// by three passes, where the guest and the computer tie (31 pips each, seven tiles).
// The guest sees the computer at its seat 0 and the host at its seat 2.
class ScriptedHost {
public:
    explicit ScriptedHost(client::TForm1& main) : main_(main) {}

    static net::DealTiles Deal() {
        const std::array<std::array<std::pair<int, int>, 7>, 3> hands{{
            {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {0, 1}}},
            {{{6, 6}, {6, 5}, {6, 4}, {6, 3}, {6, 2}, {6, 1}, {6, 0}}},
            {{{0, 5}, {1, 5}, {2, 3}, {0, 4}, {1, 4}, {0, 3}, {1, 2}}},
        }};
        net::DealTiles deal{};
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < 7; ++i) deal[s][i] = D(hands[s][i].first, hands[s][i].second);
        return deal;
    }

    // The guest connects, joins and gets the start line; the host's double is on the table
    // and the computer is to move.
    bool Start() {
        main_.ClientEntameJeu("127.0.0.1", host_.port(), "127.0.0.1");
        if (!host_.accept() || !host_.pipe().waitLines(1)) return false;
        host_.pipe().sendLine(net::StartGameLine({"Anna", "Hosty", "CPU"}, {"127.0.0.1", "127.0.0.9", ""},
                                                 {"1", "0", "3"}, Deal()));
        return WaitFor([&] { return game() && game()->SeatToMove == 0 && main_.Timer1->isActive(); });
    }
    // The computer passes, then the guest's own tick passes for it (it holds no six): the
    // host is to move, and its pass will block the hand.
    bool ToTheHostsPass() {
        const std::size_t before = host_.pipe().lines().size();
        host_.pipe().sendLine(net::HostPassLine(2));
        return WaitFor([&] {
            return !host_.pipe().withCode('3', before).empty() && game() && game()->SeatToMove == 2;
        });
    }
    void HostPasses() { host_.pipe().sendLine(net::HostPassLine(1)); }
    void Send(const std::string& line) { host_.pipe().sendLine(line); }
    void Leave() { host_.pipe().socket().abort(); }
    bool LinkClosed() { return host_.pipe().closed(); }
    std::size_t HandRequests() { return host_.pipe().withCode('7').size(); }
    RawPipe& Pipe() { return host_.pipe(); }

    net::JeuNet* game() { return dynamic_cast<net::JeuNet*>(main_.CurrentGame.get()); }

private:
    client::TForm1& main_;
    RawHost host_;
};

// The hand the guest shares with the computer is over and its result shown: the next-round
// button and its prompt, the game timer at rest, the turn clock running for the request.
inline bool ResultShownOnTheGuest(client::TForm1& main, ScriptedHost& host) {
    return WaitFor([&] {
        return host.game() && host.game()->RoundOver && !host.game()->GameOver && !main.Button1->isHidden() &&
               !main.Timer1->isActive() && main.TimeUp->isActive() &&
               main.StatusBar1->currentMessage().toStdString() == " Click on Following round button.";
    });
}
