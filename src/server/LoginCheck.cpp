// The account check (request 00): at start, again every five minutes until answered, and
// after the options window changed the account.
#include "platform/Latin1.h"
#include "lobby/Replies.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"

namespace server {

using platform::Q;

void TForm1::Timer2Timer() {
    Timer2->setInterval(300000);
    PageControl1->show();
    setConnectEnabled(true);
    setDisconnectEnabled(false);
    VOREKGAMESHomePage1->setEnabled(true);
    sendLobby(0, requests().LoginCheck());
}

void TForm1::NMHTTP0Success(const std::string& body) {
    Timer2->stop();
    Timer4->stop();
    LoginChecked = true;
    PollingStopped = true;
    LobbyReply = body;
    ComboBox1->clear();
    AccountAccepted = !lobby::AccountRefused(LobbyReply);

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

    if (AccountAccepted) {
        if (!showingOptions()) {
            ToolButton5Click();
            Minimize();
        }
    } else if (TForm8* options = AppForms().Form8) {
        // A window on screen is left alone: its owner may be typing in it.
        if (!options->isVisible()) options->ShowNetwork();
    }
}

bool TForm1::showingOptions() const {
    return AppForms().Form8 && AppForms().Form8->isVisible();
}

void TForm1::setOptionsNetworkEnabled(bool on) {
    if (TForm8* options = AppForms().Form8) options->SetNetworkEnabled(on);
}

} // namespace server
