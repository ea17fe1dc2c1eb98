// The account check (request 00): at start, again every five minutes until answered, and
// after the options window changed the account.
#include "platform/Latin1.h"
#include "lobby/Counter.h"
#include "lobby/Replies.h"
#include "lobby/Requests.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"

namespace server {

using platform::Q;

void TForm1::Timer2Timer() {
    Timer2->setInterval(300000);
    PageControl1->show();
    // A check still retrying when the owner has connected leaves the session's controls.
    if (!inSessionOrGame()) {
        setConnectEnabled(true);
        setDisconnectEnabled(false);
    }
    VOREKGAMESHomePage1->setEnabled(true);
    sendLobby(0, requests().LoginCheck());
}

void TForm1::NMHTTP0Success(const std::string& body) {
    // A page or any other text in place of the check's reply: the check failed, and goes
    // again on the retry schedule.
    if (!lobbyReply(0, body)) return;
    Timer2->stop();
    LoginChecked = true;
    AccountAccepted = !lobby::AccountRefused(body);
    // During a session or a game the check only says whether the account is accepted: the
    // competition, the polling and the game in force are left as they are.
    if (inSessionOrGame()) return;

    Timer4->stop();
    PollingStopped = true;
    LobbyReply = body;
    ComboBox1->clear();
    if (lobby::KindOf(LobbyReply) == lobby::ReplyKind::Competitions) {
        for (const lobby::Competition& c : lobby::ReadCompetitions(LobbyReply).Records) {
            static const char* const suffix[] = {" (C)", " (T)", " (W)"};
            // Only the three kinds the server plays in are offered: the robot sends the
            // item's text less its four-character suffix.
            if (c.Kind >= 0 && c.Kind <= 2) ComboBox1->addItem(Q(c.Name + suffix[c.Kind]));
        }
        ToolButton5->setEnabled(true);
    }
    if (ComboBox1->count() == 0) ComboBox1->addItem(Q("(" + Srv("None competition") + ")"));
    ComboBox1->setCurrentIndex(0);

    connectWhenOptionsClose_ = false;
    if (AccountAccepted) {
        if (!showingOptions()) {
            ToolButton5Click();
            Minimize();
        } else {
            // The owner is in the options: the robot waits for them, and says so.
            connectWhenOptionsClose_ = true;
            StatusBar1->showMessage(Q(" " + Srv("The robot connects when the options window closes.")));
        }
    } else if (TForm8* options = AppForms().Form8) {
        // A window on screen is left alone: its owner may be typing in it.
        if (!options->isVisible()) options->ShowNetwork();
    }
}

bool TForm1::OptionsClosed(bool modified) {
    if (ToolButton6->isEnabled()) return false;
    // The account may have changed: check it again; the check's reply connects.
    lobby::AppCounters().LobbyRequestCounter += 1;
    if (LoginChecked && modified) {
        connectWhenOptionsClose_ = false;
        const ServerSettings& s = AppSettings();
        sendLobby(0, lobby::LoginCheckRequest(WebBaseUrl, s.Surname, s.NetPassword,
                                              lobby::AppCounters().LobbyRequestCounter));
        return true;
    }
    if (connectWhenOptionsClose_) {
        connectWhenOptionsClose_ = false;
        if (!inSessionOrGame()) ToolButton5Click();
    }
    return false;
}

bool TForm1::inSessionOrGame() const {
    return CurrentGame || Session->IsOpen() || WSocketServer1->IsListening();
}

bool TForm1::showingOptions() const {
    return AppForms().Form8 && AppForms().Form8->isVisible();
}

void TForm1::setOptionsNetworkEnabled(bool on) {
    if (TForm8* options = AppForms().Form8) options->SetNetworkEnabled(on);
}

} // namespace server
