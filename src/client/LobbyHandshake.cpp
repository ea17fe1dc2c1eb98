// The lobby window's side of agreeing on a game: the computer seat, invitations and their
// answers, the game-start messages 7, 6 and 5, and the requests other windows send.
#include <QDir>

#include "client/Forms.h"
#include "client/LobbySenders.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "client/UiText.h"
#include "client/VueConnexionsc.h"
#include "client/Vuesc.h"
#include "lobby/Counter.h"
#include "lobby/GetInetFile.h"
#include "lobby/SenderName.h"
#include "platform/HttpComponent.h"
#include "platform/MessageBox.h"
#include "platform/TextFile.h"

namespace client {

std::string TForm14::OpponentLine(const aJoueur& slot, int row) const {
    if (slot.State == 3) return slot.Name + " (CPU)";
    return slot.Name + " (" + (row >= 1 ? Cell(row, 1) : std::string()) + (slot.State == 1 ? ")" : ") SE");
}

void TForm14::addComputerSeat() {
    const Settings& s = AppSettings();
    std::string name = "Net CPU";
    if (s.LeftPlayerFile.find_first_of("/\\") == std::string::npos && s.LeftPlayerFile.find("..") == std::string::npos) {
        if (auto lines = platform::ReadLines(InProgramDir("players/" + s.LeftPlayerFile));
            lines && lines->size() >= 4)
            name = (*lines)[3].size() > 5 ? (*lines)[3].substr(5) : std::string();
    }
    Opponents[0] = aJoueur{name, "", 3, "", 0};
    OpponentCount = 1;
    ListBox2->clear();
    ListBox2->addItem(Q(OpponentLine(Opponents[0], 0)));
}

void TForm14::fillSlot(int slot, int userIndex, const std::string& ip, int port) {
    const int row = userIndex + 1;
    aJoueur& o = Opponents[slot];
    o.Name = Cell(row, 0);
    o.Other.clear();
    o.State = Cell(row, 2) == "Server" ? 0 : 1;
    o.IP = ip.substr(0, 20);
    o.Port = port;
    ListBox2->addItem(Q(OpponentLine(o, row)));
}

void TForm14::ButtonInviteClick() {
    const int r = selectedRow();
    if (r - 1 >= int(LobbyUsers.size())) return;
    const std::string kind = Cell(r, 2);
    if ((kind == "Server" && IsHost) || (kind == "Client" && !IsHost)) {
        platform::ShowMessage(Ui("You can't invite a same kind as yours player (client or server)"), Ui("Error"));
        return;
    }
    if (Cell(r, 3) == Ui("Linked")) {
        platform::ShowMessage(Ui("Player already linked"), Ui("Error"));
        return;
    }
    const lobby::cJoueur& u = LobbyUsers[r - 1];
    handshake_.Invite(peerOf(r - 1));
    send(4, Requests().Notice(lobby::MessageKind::Invitation, u.IP, u.Port, QDateTime::currentDateTime()));
    for (QWidget* c : std::initializer_list<QWidget*>{ButtonInvite, ButtonSend, Button3, Button4, ButtonAnswer})
        c->setEnabled(false);
}

void TForm14::Button3Click() {
    if (!handshake_.MayAccept() || !((!IsHost && OpponentCount == 0) || (IsHost && OpponentCount <= 1))) return;
    if (!ShownInvitation() || LobbyMessages[CurrentMessage].Answered) return;
    lobby::aMessage& m = LobbyMessages[CurrentMessage];
    const int who = ReturnIndexIP(m.SenderIP, m.SenderPort);
    // A player already seated (her acceptance came first) takes no second slot.
    if (who < 0 || handshake_.Seated(peerOf(who))) return;
    m.Answered = true;
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    ++OpponentCount;
    const int slot = OpponentCount - 1;
    const lobby::cJoueur u = LobbyUsers[who];
    seat(peerOf(who));
    if (!IsHost) {
        send(4, Requests().Notice(lobby::MessageKind::Acceptance, u.IP, u.Port, QDateTime::currentDateTime()));
        ButtonInvite->setEnabled(false);
        main().TimerError->start();  // the host has its minute to start the game
    }
    fillSlot(slot, who, u.IP, u.Port);
    if (IsHost) {
        if (OpponentCount == 2) {
            for (QWidget* c : std::initializer_list<QWidget*>{ButtonInvite, ButtonSend, Button3, Button4, ButtonAnswer})
                c->setEnabled(false);
            ServerEntameJeu();
        } else {
            send(4, Requests().Notice(lobby::MessageKind::Acceptance, u.IP, u.Port, QDateTime::currentDateTime()));
        }
    }
}

void TForm14::Button4Click() {
    // Only a shown invitation is refused, and the refusal goes to its sender.
    if (!ShownInvitation() || LobbyMessages[CurrentMessage].Answered) return;
    lobby::aMessage& m = LobbyMessages[CurrentMessage];
    // A refusal to a player of this side's own set-up would free her from it, and a host's
    // to a player it invited itself would read as the host giving up: the invitation is
    // answered unsent and this side's own invitation stands.
    if (!handshake_.MayRefuse(senderOf(m))) {
        m.Answered = true;
        showMessage();
        return;
    }
    send(4, Requests().Notice(lobby::MessageKind::Refusal, m.SenderIP, m.SenderPort, QDateTime::currentDateTime()));
    for (QWidget* c : std::initializer_list<QWidget*>{ButtonInvite, ButtonSend, Button3, Button4, ButtonAnswer})
        c->setEnabled(false);
    m.Answered = true;
}

lobby::Handshake::Peer TForm14::peerOf(int who) const {
    const lobby::cJoueur& u = LobbyUsers[who];
    // Both names the site lists for the player (";" never occurs inside a field).
    return {u.IP, u.Port, u.NameC + ";" + u.NameOther};
}

lobby::Handshake::Peer TForm14::senderOf(const lobby::aMessage& m) const {
    const int who = ReturnIndexIP(m.SenderIP, m.SenderPort);
    if (who >= 0) return peerOf(who);
    // Not in the last list: no other nickname stands at that address and port either, so a
    // seated player there is still that player (a host briefly missing from a list still
    // sends its go).
    for (const lobby::Handshake::Peer& p : handshake_.SeatedPeers())
        if (p.IP == m.SenderIP && p.Port == m.SenderPort) return p;
    return {m.SenderIP, m.SenderPort, {}};
}

void TForm14::seat(const lobby::Handshake::Peer& p) {
    handshake_.Seat(p);
    // Her invitations still to be answered are answered by the seat itself.
    for (lobby::aMessage& kept : LobbyMessages)
        if (kept.Kind == int(lobby::MessageKind::Invitation) && senderOf(kept) == p) kept.Answered = true;
}

void TForm14::keepMessage(const lobby::aMessage& m) {
    // The newest messages are kept: a flood of them drops the oldest, never what comes next.
    LobbyMessages.push_back(m);
    // An invitation of a player already seated in this set-up has nothing left to answer.
    if (m.Kind == int(lobby::MessageKind::Invitation) && handshake_.Seated(senderOf(m)))
        LobbyMessages.back().Answered = true;
    if (LobbyMessages.size() > MaxLobbyMessages) {
        LobbyMessages.erase(LobbyMessages.begin());
        CurrentMessage = std::max(0, CurrentMessage - 1);
    }
}

bool TForm14::takeSeat(const lobby::aMessage& m) {
    const int who = ReturnIndexIP(m.SenderIP, m.SenderPort);
    if (who < 0 || OpponentCount >= 2) return false;
    ++OpponentCount;
    seat(peerOf(who));
    fillSlot(OpponentCount - 1, who, m.SenderIP, m.SenderPort);
    if (!IsHost) main().TimerError->start();  // the host has its minute to start the game
    if (IsHost && OpponentCount == 2) {
        for (QWidget* c : std::initializer_list<QWidget*>{ButtonInvite, ButtonSend, Button3, Button4, ButtonAnswer})
            c->setEnabled(false);
        ServerEntameJeu();
    }
    return true;
}

bool TForm14::answerStart(const lobby::aMessage& m) {
    const int who = ReturnIndexIP(m.SenderIP, m.SenderPort);
    if (who < 0 || !LobbyUsers[who].IsHost()) return false;
    CurrentMessage = int(LobbyMessages.size()) - 1;
    if (OpponentCount == 0) {
        // A host this guest invited accepted by starting the game at once.
        OpponentCount = 1;
        seat(peerOf(who));
        fillSlot(0, who, m.SenderIP, m.SenderPort);
    }
    handshake_.Acknowledge();
    main().TimerError->start();
    ClientACK(m.SenderIP, std::to_string(LobbyUsers[who].Port));
    return true;
}

void TForm14::answerGo(const lobby::aMessage& m) {
    const int who = ReturnIndexIP(m.SenderIP, m.SenderPort);
    if (who < 0 || !handshake_.FirstGo(peerOf(who))) return;
    ServerACK(m.SenderIP, std::to_string(LobbyUsers[who].Port));
}

void TForm14::dispatchMessages(const std::vector<lobby::aMessage>& records, int& kept) {
    // What each message does is the handshake table's: by this side's state and by who sent
    // it; anything else does nothing. Kind 6 is an answer, never kept to be read.
    kept = 0;
    for (const lobby::aMessage& m : records) {
        // A record may end the session (a seat that starts a game the host cannot listen
        // for leaves the lobby and tells it in a box): the rest of the reply is of a session
        // that is over, and nothing of it is read.
        if (!session_->IsOpen()) return;
        // A record signed by another listed player than the one at its address and port
        // speaks for someone who did not send it: nothing of it is kept or acted on.
        if (lobby::SpeaksForAnother(m, LobbyUsers)) continue;
        if (m.Kind != int(lobby::MessageKind::GuestAck)) {
            keepMessage(m);
            ++kept;
        }
        switch (handshake_.StepFor(m.Kind, senderOf(m))) {
        case lobby::Step::Ignore: break;
        case lobby::Step::TakeSeat: takeSeat(m); break;
        case lobby::Step::AnswerGo: answerGo(m); break;
        case lobby::Step::HostGaveUp: hostGaveUp(); break;
        case lobby::Step::AnswerStart:
            // Nothing after an obeyed start or go is read.
            if (answerStart(m)) return;
            break;
        case lobby::Step::Connect: ClientEntameJeu(); return;
        }
    }
}

void TForm14::hostGaveUp() {
    // The host this guest waited for cannot start the game: the guest is free again.
    OpponentCount = 0;
    ListBox2->clear();
    handshake_.Unseat();
    main().TimerError->stop();
    main().setStatus("");
    ButtonInvite->setEnabled(!LobbyUsers.empty());
}

void TForm14::competitionPictures() {
    TForm1& w = main();
    const std::string suffix = CompetitionSuffix();
    w.titreJeu->setText(Q(CompetitionName));
    w.imgComp0->setVisible(suffix == " (C)");
    w.imgComp1->setVisible(suffix == " (T)");
    w.imgComp2->setVisible(suffix == " (W)");
    w.imgCompx->hide();
    IsHost = radioType->currentIndex() == 0;
}

void TForm14::sendStartMessage(lobby::MessageKind kind, const std::string& ip, int port) {
    PostLobbyNotice(this, Requests().Notice(kind, ip, port, QDateTime::currentDateTime()));
}

int TForm14::NoticesOnTheirWay() const {
    int n = 0;
    for (const auto* http : findChildren<platform::HttpComponent*>(QStringLiteral("Notice"), Qt::FindDirectChildrenOnly))
        n += http->Busy();
    return n;
}

void TForm14::endSetUp() {
    const lobby::SetUp state = handshake_.State();
    // The waiting text of a listening host or of a guest that answered its host's start.
    if (state == lobby::SetUp::Listening || state == lobby::SetUp::Acknowledged) main().setStatus("");
    // A host that agreed on a game with a guest or two, or listens for them, gives it up:
    // its game socket no longer listens, and each seated guest hears that it is off (a
    // guest that hears nothing would wait for a game that never comes).
    if (handshake_.Side() != lobby::Role::Host) return;
    if (state != lobby::SetUp::Accepted && state != lobby::SetUp::Listening) return;
    main().CloseGameSockets();
    main().TimerError->stop();
    for (const lobby::Handshake::Peer& guest : handshake_.SeatedPeers())
        sendStartMessage(lobby::MessageKind::Refusal, guest.IP, guest.Port);
    handshake_.Start(lobby::Role::Host);
}

void TForm14::ServerEntameJeu() {
    const std::array<aJoueur, 2> chosen = Opponents;
    disconnectedLook();
    competitionPictures();
    std::array<net::LobbySlot, 2> seats;
    for (int i = 0; i < 2; ++i) seats[i] = net::LobbySlot{chosen[i].Name, chosen[i].State, chosen[i].IP};
    if (!main().ServerEntameJeu(seats, LocalIPAddress)) {
        // Nothing can be hosted: the player leaves the lobby with the reason, instead of
        // staying logged in behind a logged-out look; leaving tells the guests it is off.
        ToolButton6Click();
        platform::ShowMessage(S(Q(main().StatusLine()).trimmed()), platform::SiteCaption);
        return;
    }
    handshake_.Listen();
    if (AppSettings().PlayWithCpu == 0) sendStartMessage(lobby::MessageKind::GameStart, chosen[0].IP, chosen[0].Port);
    sendStartMessage(lobby::MessageKind::GameStart, chosen[1].IP, chosen[1].Port);
    main().setStatus(" " + Ui("Waiting for connection") + "...");
}

void TForm14::ClientACK(const std::string& ip, const std::string& port) {
    main().setStatus(" " + Ui("Waiting for connection") + "...");
    sendStartMessage(lobby::MessageKind::GuestAck, ip, std::atoi(port.c_str()));
}

void TForm14::ServerACK(const std::string& ip, const std::string& port) {
    main().setStatus(" " + Ui("Waiting for connection") + "...");
    sendStartMessage(lobby::MessageKind::HostAck, ip, std::atoi(port.c_str()));
}

void TForm14::ClientEntameJeu() {
    handshake_.Connect();
    Timer4->stop();
    StopPolling = true;
    // The guest leaves the lobby: its session ends, the leave is its last word.
    session_->End();
    send(2, Requests().LeaveCompetition());
    lobby::AppCounters().GuestLeftForGame();
    const aJoueur host = Opponents[0];
    disconnectedLook();
    competitionPictures();
    main().ClientEntameJeu(host.IP, host.Port, LocalIPAddress);
}

void TForm14::PostAbandon() { send(8, Requests().Abandon(), true); }

void TForm14::PostTimeOutAbandon() { send(8, Requests().TimeOutAbandon(), true); }

void TForm14::PostResult(int wres) { send(8, Requests().Result(wres), true); }

void TForm14::PostLeave() { send(2, Requests().Leave(), true); }

void TForm14::PostHostLeavesList() {
    handshake_.Play();
    Timer4->stop();
    StopPolling = true;
    session_->End();
    send(2, Requests().LeaveCompetition(), true);
    lobby::AppCounters().GuestJoined();
}

void TForm14::PostPrivateMessage(const std::string& toIP, int toPort, const std::string& stamp,
                                 const std::string& text) {
    send(4, Requests().PrivateMessage(toIP, toPort, stamp, text), true);
}

void TForm14::SendClosingRequests(bool abandon) {
    std::string ignored;
    lobby::InetOptions quick;
    quick.Budget = std::chrono::milliseconds(3000);
    // Through the options' HTTP proxy, as every other lobby request goes.
    const Settings& s = AppSettings();
    if (s.IsProxy) quick.Proxy = platform::HttpProxyAddress{s.ProxyAddress, s.ProxyPort, {}, {}};
    if (abandon) lobby::GetInetFile(Requests().Abandon(), ignored, quick);
    // A log-in on its way may still list the player: it is left as well.
    if (LoggedIn() || LoggingIn()) lobby::GetInetFile(Requests().Leave(), ignored, quick);
}

} // namespace client
