// The lobby window's session: Connect (the account check first when the competitions are not
// known yet), Disconnect, the log-in's and the checks' replies, refusals, and the polling that
// each user-list reply re-arms.
#include "client/VueConnexionsc.h"

#include "client/Forms.h"
#include "client/UiText.h"
#include "client/Vuesc.h"
#include "platform/MessageBox.h"
#include "client/VueInfoJeu.h"
#include "client/VueInfoMessage.h"
#include "client/VueOptions.h"
#include "lobby/Counter.h"
#include "lobby/Polling.h"
#include "lobby/UserRows.h"
#include "sharedwin/NicknameCheck.h"
#include "sharedwin/QtColors.h"
#include "sharedwin/UserGrid.h"
#include "settings/Settings.h"

namespace client {

bool TForm14::send(int code, const std::string& url, bool quiet) {
    if (quiet) quiet_.insert(code);
    else quiet_.erase(code);
    return session_->Send(code, url);
}

void TForm14::replied(int code, const QByteArray& body) {
    quiet_.erase(code);
    const std::string text(body.constData(), static_cast<std::size_t>(body.size()));
    switch (code) {
    case 0: NMHTTP0Success(text); break;
    case 1: NMHTTP1Success(text); break;
    case 2: NMHTTP2Success(text); break;
    case 3: NMHTTP3Success(text); break;
    case 4: NMHTTP4Success(text); break;
    case 5: NMHTTP5Success(text); break;
    case 7: NMHTTP7Success(text); break;
    default: break;
    }
}

lobby::LobbyIdentity TForm14::CurrentIdentity() const {
    const Settings& s = AppSettings();
    if (sessionAccount_)
        return {webBase(), sessionAccount_->first, sessionAccount_->second, CompetitionName, LocalIPAddress, s.ServerPort};
    return {webBase(), s.Surname, s.NetPassword, CompetitionName, LocalIPAddress, s.ServerPort};
}

lobby::RequestMaker TForm14::Requests() {
    identity_ = CurrentIdentity();
    return lobby::RequestMaker(identity_, lobby::AppCounters());
}

std::string TForm14::CompetitionSuffix() const { return lobby::CompetitionSuffixOf(S(ComboBox1->currentText())); }

bool TForm14::stopOnGameRunning() {
    TForm1& w = main();
    if (!w.CurrentGame || w.CurrentGame->GameOver) return true;
    if (platform::ShowMessage(Ui("Do you really want to stop the game ?"), platform::SiteCaption,
                              platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return false;
    // The question ran the event loop: the game may have ended (its result posted) or been
    // dropped meanwhile; then there is nothing left to stop.
    if (!w.CurrentGame || w.CurrentGame->GameOver) return true;
    if (w.CurrentGame->IsNetworkGame) {
        PostAbandon();
        w.LocalAbandon = true;
    }
    w.CurrentGame->GameOver = true;
    w.GameAborted = true;
    w.GameEnded();
    w.FillTable();
    return true;
}

void TForm14::ToolButton5Click() {
    TForm1& w = main();
    Settings& s = AppSettings();
    // 1. A running game is stopped only on the user's Yes.
    if (!stopOnGameRunning()) return;

    // 2. Back to a clean, disconnected state.
    w.CloseGameSockets();
    w.TimeUp->stop();
    w.UpdateNetOptionsForm(true);
    enableConnect(true);
    w.TimerError->stop();
    ToolButton6->setEnabled(false);
    w.Disconnect1->setEnabled(false);
    w.NewGame1->setEnabled(false);
    w.Button1->hide();
    w.BitBtn1->hide();
    Timer4->stop();
    disconnectedLook();
    if (AppForms().Form4) AppForms().Form4->Clear();
    if (auto* chat = static_cast<TForm12*>(AppForms().Form12)) chat->Memo1->clear();
    if (AppForms().Form2) AppForms().Form2->hide();
    w.HideCompetitionPictures();

    // 3. A nickname that would break the requests is refused before any is sent; the menu's
    // New Game comes back, as nothing else will enable it.
    if (RefusedNickname(s.Surname)) {
        w.NewGame1->setEnabled(true);
        return;
    }
    // The competitions come with the account check: without them the log in could only be
    // refused, so the check goes first and its reply connects.
    sessionAccount_.reset();
    if (!competitionsRead_) {
        connectAfterCheck_ = true;
        w.NewGame1->setEnabled(true);
        const Settings& s = AppSettings();
        Http->ApplyProxy(0, s.IsProxy, s.ProxyAddress, s.ProxyPort);
        if (!send(0, Requests().LoginCheck())) NMHTTP1Failure(0);
        return;
    }

    // 4-8. A check still on its way answers for no session: it is dropped.
    Http->Component(0).Abort();
    quiet_.erase(0);
    enableConnect(false);
    w.setStatus("");
    w.UpdateNetOptionsForm(false);
    StopPolling = false;
    lobby::Counters& n = lobby::AppCounters();
    LocalIPAddress = Http->LocalIPAddress(webBase());
    CurrentMessage = 0;
    OpponentCount = 0;
    PollPhase = 0;
    n.Connecting();
    s.CpuDelayTicks = 18;
    Http->ApplyProxy(s.IsProxy, s.ProxyAddress, s.ProxyPort);
    w.ApplyPictureProxy();
    CompetitionName = lobby::CompetitionNameOf(S(ComboBox1->currentText()));

    // 9. The log in opens the session, under the account the whole session keeps.
    sessionAccount_.emplace(s.Surname, s.NetPassword);
    session_->Begin();
    if (!send(1, Requests().Login(IsHost, QDateTime::currentDateTime()))) {
        session_->End();
        disconnectedLook();
        enableConnect(true);
        w.NewGame1->setEnabled(true);
        w.UpdateNetOptionsForm(true);
        Timer4->stop();
        platform::ShowMessage(Ui("Impossible to connect the server"), platform::SiteCaption);
    }
}

void TForm14::ToolButton6Click() {
    TForm1& w = main();
    Timer4->stop();
    // The session ends here: what its requests would still answer is not waited for.
    StopPolling = true;
    session_->End();
    w.NewGame1->setEnabled(false);
    w.NewGame1->setEnabled(true);
    ToolButton6->setEnabled(false);
    w.Disconnect1->setEnabled(false);
    w.TimerError->stop();
    endSetUp();
    send(2, Requests().Leave());
    lobby::AppCounters().Disconnected();
    disconnectedLook();
}

void TForm14::NMHTTP2Success(const std::string& body) {
    LobbyReply = body;
    StopPolling = true;
    disconnectedLook();
    enableConnect(true);
    main().NewGame1->setEnabled(true);
    main().UpdateNetOptionsForm(true);
    ToolButton6->setEnabled(false);
    main().Disconnect1->setEnabled(false);
}

void TForm14::NMHTTP0Success(const std::string& body) {
    LobbyReply = body;
    AccountAccepted = !lobby::AccountRefused(LobbyReply);
    if (TForm8* options = AppForms().Form8) options->UpdateSubmitButton();
    // A check sent during a session (the options window closed, the banner's) checks the
    // account of the next Connect: the session, its competition and its polling stay.
    if (LoggedIn() || LoggingIn()) {
        if (!AccountAccepted && AppSettings().DoNotAskParameters == 0) main().OpenNetworkOptions();
        return;
    }
    ComboBox1->clear();
    noCompetition_ = false;
    for (const std::string& name : lobby::CompetitionsOfKind(lobby::ReadCompetitions(LobbyReply), 0))
        ComboBox1->addItem(Q(name + " (C)"));
    if (ComboBox1->count() == 0) noCompetitions();
    ComboBox1->setCurrentIndex(0);
    competitionsRead_ = lobby::KindOf(LobbyReply) == lobby::ReplyKind::Competitions;
    if (!AccountAccepted && AppSettings().DoNotAskParameters == 0) main().OpenNetworkOptions();
    if (!std::exchange(connectAfterCheck_, false)) return;
    // The check a Connect waits for: a refusal tells its reason as a refused log in does,
    // a reply without competitions is a failed connection.
    if (lobby::IsRefusal(LobbyReply)) refused(lobby::RefusalReason(LobbyReply));
    else if (!competitionsRead_) NMHTTP1Failure(0);
    else ToolButton5Click();
}

void TForm14::refused(const std::string& reason) {
    TForm1& w = main();
    enableConnect(true);
    w.NewGame1->setEnabled(true);
    w.UpdateNetOptionsForm(true);
    lobby::AppCounters().Refused();
    // A refused log-in or poll ends the session; a poll the site refuses ends one it no
    // longer holds: the window looks and acts logged out, a game being set up is given up
    // as Disconnect gives it up, and a logged-in player leaves (a refused log-in listed
    // nobody). All of it before the box, whose event loop would otherwise run a session
    // that is over.
    const bool inLobby = LoggedIn();
    endSession(inLobby);
    StopPolling = false;
    if (inLobby) {
        ToolButton6->setEnabled(false);
        w.Disconnect1->setEnabled(false);
        disconnectedLook();
    }
    if (reason == "tm") {
        platform::ShowMessage(Ui("This competition is not opened now."), platform::SiteCaption);
    } else if (reason == "ar") {
        platform::ShowMessage(Ui("Wait one minute before reconnecting."), platform::SiteCaption);
    } else if (reason == "id") {
        if (platform::ShowMessage(Ui("Please enter your Morvatel nickname and password or if you don't get "
                                     "ones, join Morvatel Community."),
                                  platform::SiteCaption) == platform::MsgAnswer::Ok)
            w.OpenNetworkOptions();
    }
}

void TForm14::NMHTTP1Success(const std::string& body) {
    LobbyReply = body;
    if (lobby::IsRefusal(LobbyReply)) {
        refused(lobby::RefusalReason(LobbyReply));
        return;
    }
    if (lobby::KindOf(LobbyReply) != lobby::ReplyKind::Login) {
        // A page (a proxy's, a site's maintenance) is no log in: the request failed.
        NMHTTP1Failure(1);
        return;
    }
    OpponentCount = 0;
    ListBox2->clear();
    if (IsHost && AppSettings().PlayWithCpu == 1) addComputerSeat();
    loggedInLook();
    UnreadCount = 0;
    rebuildUserList(LobbyReply);
    if (Cell(1, 0).empty()) {
        firstCell(NoneConnected);
        ButtonSend->setEnabled(false);
    } else {
        selectRow(1);
    }
    LobbyMessages.clear();
    handshake_.Start(IsHost ? lobby::Role::Host : lobby::Role::Guest);
    Timer4->start();
}

void TForm14::Timer4Timer() {
    Timer4->stop();
    lobby::RequestMaker make = Requests();
    lobby::PollTick(PollPhase, make, [this](int code, const std::string& url) { send(code, url); });
}

void TForm14::NMHTTP3Success(const std::string& body) {
    LobbyReply = body;
    if (lobby::IsRefusal(LobbyReply)) {
        refused(lobby::RefusalReason(LobbyReply));
        return;
    }
    if (lobby::KindOf(LobbyReply) == lobby::ReplyKind::UserList) {
        const std::string remembered = SelectedUserName(GridUsers);
        rebuildUserList(LobbyReply);
        ButtonSend->setEnabled(true);
        if (!LobbyUsers.empty()) {
            ButtonInvite->setEnabled(true);
        } else {
            firstCell(NoneConnected);
            ButtonSend->setEnabled(false);
            ButtonInvite->setEnabled(false);
        }
        SelectUserRow(GridUsers, remembered);
    }
    const bool c = CompetitionSuffix() == " (C)";
    ButtonAnswer->setVisible(c);
    ButtonSend->setVisible(c);
    if (!StopPolling) Timer4->start();
}

void TForm14::endSession(bool leave) {
    const bool open = session_->IsOpen();
    Timer4->stop();
    StopPolling = true;
    session_->End();
    if (!open) return;
    main().TimerError->stop();
    endSetUp();
    if (leave) send(2, Requests().Leave(), true);
}

void TForm14::NMHTTP1Failure(int) {
    TForm1& w = main();
    connectAfterCheck_ = false;
    enableConnect(true);
    // The session is over: Disconnect has nothing left to end. All of it before the box,
    // whose event loop would otherwise let the session's late replies poll on. The site may
    // list the player whose log-in or poll failed.
    endSession(true);
    ToolButton6->setEnabled(false);
    w.Disconnect1->setEnabled(false);
    w.NewGame1->setEnabled(true);
    w.UpdateNetOptionsForm(true);
    disconnectedLook();
    platform::ShowMessage(Ui("Impossible to connect the server"), platform::SiteCaption);
}

} // namespace client
