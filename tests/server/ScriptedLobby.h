#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "support/ScriptedSite.h"

// The server against a scripted lobby: one listed user, ann (127.0.0.1, port 3000) unless
// `listed` says otherwise, the
// competitions of `Competitions`, and the messages put in `nextMessages` for the next poll.
// `down` answers 503 to everything, `page` a web page with status 200, `loginRefusal` refuses
// every log-in with "*rj:" and its two letters; `hold` keeps the requests holding one of its
// parts, `holdNext` and `failNext` hold or fail the next request holding each of theirs;
// `resultReply` answers the result reports.
class ScriptedLobby : public ServerFixture {
protected:
    inline static const std::string Users = "[ann;ann;FR;Cl;fr;now;127.0.0.1;3000]";

    void SetUp() override {
        ServerFixture::SetUp();
        port = FreePort();
    }

    std::optional<std::string> answer(const std::string& line) {
        if (down) return ScriptedSite::Reply("down", 503);
        if (page) return ScriptedSite::Reply("<html><head><title>Back soon</title></head><body>Maintenance</body></html>");
        for (const std::string& part : hold)
            if (line.find(part) != std::string::npos) return std::nullopt;
        for (auto it = holdNext.begin(); it != holdNext.end(); ++it)
            if (line.find(*it) != std::string::npos) {
                holdNext.erase(it);
                return std::nullopt;
            }
        for (auto it = failNext.begin(); it != failNext.end(); ++it)
            if (line.find(*it) != std::string::npos) {
                failNext.erase(it);
                return ScriptedSite::Reply("down", 503);
            }
        if (line.find("req=00") != std::string::npos) return ScriptedSite::Reply("*00:" + Competitions + "*");
        if (line.find("req=01") != std::string::npos)
            return ScriptedSite::Reply(loginRefusal.empty() ? "*01:" + listed + "*" : "*rj:" + loginRefusal);
        if (line.find("req=03") != std::string::npos) return ScriptedSite::Reply("*03:" + listed + "*");
        if (line.find("req=08") != std::string::npos) return ScriptedSite::Reply(resultReply);
        if (line.find("req=5&") != std::string::npos) {
            const std::string body = nextMessages.empty() ? "*05:*" : nextMessages;
            if (!keepMessages) nextMessages.clear();
            return ScriptedSite::Reply(body);
        }
        return ScriptedSite::Reply("ok");
    }

    // Logged in and polling, with at least one poll answered from now on.
    bool InLobbyAndPolling(int ms = 10000) {
        return WaitFor([&] { return main->ToolButton6->isEnabled() && main->Timer4->isActive(); }, ms) &&
               WaitFor([&, polls = site.Count("req=5&")] { return site.Count("req=5&") > polls; }, ms);
    }

    std::string Competitions = "[Free Play;0]";
    std::string listed = Users;  // the user list of the log-in and of each 03
    bool down = false;
    bool page = false;
    std::string loginRefusal;
    std::vector<std::string> hold;
    std::vector<std::string> holdNext, failNext;
    std::string nextMessages;
    bool keepMessages = false;
    std::string resultReply = "ok";
    ScriptedSite site{[this](const std::string& line) { return answer(line); }};
    int port = 0;
};
