// The robot's received messages: the "*05:" reply, the seats its acceptances and invitations
// fill, the automatic accept, and the browsing of the messages.
#include <QDateTime>

#include "platform/Latin1.h"
#include "game/ValidName.h"
#include "lobby/Handshake.h"
#include "lobby/Replies.h"
#include "lobby/SenderName.h"
#include "lobby/UserRows.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/Vuesc.h"

namespace server {

using platform::Q;
using platform::S;

int TForm1::setUpSlotOf(const std::string& address, int port) const {
    if (!WSocketServer1->IsListening() || OpponentCount < 2) return -1;
    for (int slot = 0; slot < 2; ++slot) {
        const Opponent& o = Opponents[slot];
        if (o.State != 3 && o.IP == address && o.Port == port) return slot;
    }
    return -1;
}

int TForm1::ReturnIndexIP(const std::string& address, int port) const {
    return lobby::ReturnIndexIP(LobbyUsers, address, port);
}

void TForm1::fillOpponent(int slot, int userIndex) {
    Opponent& o = Opponents[slot];
    o = Opponent{};
    const lobby::cJoueur& u = LobbyUsers[userIndex];
    o.Name = validName(userName(userIndex));
    o.State = u.IsHost() ? 0 : 1;
    o.IP = u.IP;
    o.Port = u.Port;
    ListBox2->addItem(Q(o.Name + " (" + u.Country + ")" + (o.State == 0 ? " SE" : "")));
}

void TForm1::NMHTTP5Success(const std::string& body) {
    if (!lobbyReply(5, body)) return;
    LobbyReply = body;
    if (lobby::IsRefusal(LobbyReply)) {
        refusedPoll(5);
        return;
    }
    int records = 0;
    int invitation = -1;
    int acceptance = -1;
    if (lobby::KindOf(LobbyReply) == lobby::ReplyKind::Messages) {
        const std::string reply = LobbyReply;  // the notices below replace LobbyReply
        for (lobby::aMessage& m : lobby::ReadMessages(reply).Records) {
            // A record signed by another listed player than the one at its address and port
            // was not sent by the player it would act for: it does nothing.
            if (lobby::SpeaksForAnother(m, LobbyUsers)) continue;
            if (m.Kind == 6) {
                // The guest acknowledged the game start: tell it to connect now. Only a
                // player of the set-up is answered, once: a flood of notices costs nothing.
                const int slot = setUpSlotOf(m.SenderIP, m.SenderPort);
                if (slot >= 0 && !acked_[slot]) {
                    acked_[slot] = true;
                    ServerACK(m.SenderIP, std::to_string(Opponents[slot].Port));
                }
                continue;
            }
            if (static_cast<int>(Messages.size()) >= MessageLimit) {
                // The oldest messages go: a server that runs for days keeps the latest.
                const int drop = static_cast<int>(Messages.size()) - MessageLimit + 1;
                Messages.erase(Messages.begin(), Messages.begin() + drop);
                CurrentMessage = std::max(0, CurrentMessage - drop);
                if (acceptance >= 0) acceptance = std::max(-1, acceptance - drop);
            }
            Messages.push_back(m);
            ++records;
            const int index = static_cast<int>(Messages.size()) - 1;
            if (m.Kind == 4) acceptance = index;
            if (m.Kind == 2) invitation = index;
            if (m.Kind == 2 || m.Kind == 5 || m.Kind == 7) break;
        }
        LobbyReply = reply;
    }

    if (acceptance >= 0 && OpponentCount < 2) {
        const lobby::aMessage& m = Messages[acceptance];
        const int u = ReturnIndexIP(m.SenderIP, m.SenderPort);
        // The robot invites nobody, so an acceptance never comes from a player it asked: the
        // handshake's table seats no such sender, and the message is only shown. (An
        // acceptance from a user who is not listed has no name, address or port to seat.)
        const lobby::SetUp state = WSocketServer1->IsListening() ? lobby::SetUp::Listening
                                   : OpponentCount > 0           ? lobby::SetUp::Accepted
                                                                 : lobby::SetUp::Idle;
        const lobby::Party from =
            setUpSlotOf(m.SenderIP, m.SenderPort) >= 0 ? lobby::Party::SetUpGuest : lobby::Party::Stranger;
        if (u >= 0 && lobby::HandshakeStep(lobby::Role::Host, state, 4, from) == lobby::Step::TakeSeat) {
            OpponentCount += 1;
            fillOpponent(OpponentCount - 1, u);
            if (OpponentCount == 2) ServerEntameJeu();
        }
    }
    if (invitation >= 0) {
        CurrentMessage = invitation;
        const lobby::aMessage& m = Messages[invitation];
        const int u = ReturnIndexIP(m.SenderIP, m.SenderPort);
        MemoReceived->appendPlainText(Q(Srv("Invitation from") + " " + (u >= 0 ? userName(u) : m.SenderIP)));
        // Nobody is turned away unsaid: a sender the robot cannot seat is named in the history.
        if (u < 0)
            AddHistory("Invitation of " + m.SenderIP + ":" + std::to_string(m.SenderPort) + " not accepted: " +
                       (usersCut_ ? "the sender is not among the " + std::to_string(LobbyUserLimit) +
                                        " players the robot keeps of the list"
                                  : "the sender is not in the list of connected players"));
        Button3Click();
    }

    UnreadCount += records;
    if (records > 0) {
        GroupBox1->setEnabled(true);
        Label7->setEnabled(true);
        Label7->setText(Q(Srv(records == 1 ? "Received message" : "Received messages") + " " +
                          std::to_string(records)));
        if (records == 1 || CurrentMessage >= static_cast<int>(Messages.size()))
            CurrentMessage = static_cast<int>(Messages.size()) - 1;
        showMessage(CurrentMessage);
        BitBtn5->setEnabled(Messages.size() > 1);
        BitBtn6->setEnabled(Messages.size() > 1);
    }
    if (!PollingStopped) Timer4->start();
}

std::string TForm1::userName(int userIndex) const {
    if (userIndex < 0 || userIndex >= static_cast<int>(LobbyUsers.size())) return {};
    return lobby::ShownName(LobbyUsers[userIndex], lobby::NamesByFirstField(S(ComboBox1->currentText())));
}

void TForm1::showMessage(int index) {
    if (index < 0 || index >= static_cast<int>(Messages.size())) return;
    lobby::aMessage& m = Messages[index];
    const int u = ReturnIndexIP(m.SenderIP, m.SenderPort);
    const std::string sender = u >= 0 ? userName(u) : m.SenderIP;
    MemoReceived->clear();
    switch (m.Kind) {
    case 1: {
        const std::string kind = u < 0 ? std::string() : LobbyUsers[u].IsHost() ? Srv("Server") : Srv("Client");
        MemoReceived->appendPlainText(Q(sender + " (" + kind + ") " + m.DateTime));
        MemoReceived->appendPlainText(Q(m.Data));
        break;
    }
    case 2:
        MemoReceived->appendPlainText(Q(Srv("Invitation from") + " " + sender));
        if (!m.Seen) AddHistory("Invitation of " + sender);
        break;
    case 3:
        MemoReceived->appendPlainText(
            Q(Srv("Refusal of") + " " + sender + " " + Srv("to play with you") + "."));
        break;
    case 4:
        MemoReceived->appendPlainText(
            Q(Srv("Acceptance of") + " " + sender + " " + Srv("to play with you") + "."));
        break;
    default:
        break;
    }
    if (!m.Seen) {
        m.Seen = true;
        if (UnreadCount > 0) --UnreadCount;
    }
}

void TForm1::BitBtn5Click() {
    if (CurrentMessage + 1 < static_cast<int>(Messages.size())) showMessage(++CurrentMessage);
    Label7->setText(UnreadCount == 0 ? QString()
                                     : Q(Srv(UnreadCount == 1 ? "Received message" : "Received messages") +
                                         " " + std::to_string(UnreadCount)));
}

void TForm1::BitBtn6Click() {
    if (CurrentMessage > 0) showMessage(--CurrentMessage);
    Label7->setText(UnreadCount == 0 ? QString()
                                     : Q(Srv(UnreadCount == 1 ? "Received message" : "Received messages") +
                                         " " + std::to_string(UnreadCount)));
}

void TForm1::Button3Click() {
    if (CurrentMessage < 0 || CurrentMessage >= static_cast<int>(Messages.size())) return;
    const bool room = IsHost ? OpponentCount < 2 : OpponentCount == 0;
    if (!room) return;
    lobby::aMessage& m = Messages[CurrentMessage];
    const int u = ReturnIndexIP(m.SenderIP, m.SenderPort);
    if (u < 0) return;
    // One seat per player: a second invitation of a seated player takes no other seat.
    for (int slot = 0; slot < OpponentCount && slot < 2; ++slot)
        if (Opponents[slot].State != 3 && Opponents[slot].IP == LobbyUsers[u].IP &&
            Opponents[slot].Port == LobbyUsers[u].Port)
            return;
    m.Answered = true;
    OpponentCount += 1;
    fillOpponent(OpponentCount - 1, u);
    if (OpponentCount == 2) {
        ServerEntameJeu();
    } else if (OpponentCount == 1) {
        // Without a computer seat the first accepted guest is told so; the second opens.
        sendLobby(4, requests().Notice(lobby::MessageKind::Acceptance, Opponents[0].IP,
                                       Opponents[0].Port, QDateTime::currentDateTime()));
    }
}

} // namespace server
