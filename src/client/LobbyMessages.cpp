// The lobby window's received messages: the message polls' replies, the message shown with
// the buttons that answer it, and moving through the kept messages.
#include "client/VueConnexionsc.h"

#include "client/Forms.h"
#include "client/UiText.h"
#include "client/Vuesc.h"
#include "platform/MessageBox.h"
#include "client/VueInfoMessage.h"
#include "client/VueMessage.h"
#include "sharedwin/QtColors.h"

namespace client {

// Handles the reply on component 4, which carries invitations, their answers and private messages.
// Invite and Send stay off afterwards. Accept and Refuse open again only while the shown message
// is an unanswered invitation whose sender is not already seated and the handshake still allows
// accepting.
void TForm14::NMHTTP4Success(const std::string& body) {
    LobbyReply = body;
    ButtonInvite->setEnabled(false);
    ButtonSend->setEnabled(false);
    const bool open = ShownInvitation() && !LobbyMessages[CurrentMessage].Answered && handshake_.MayAccept() &&
                      !handshake_.Seated(senderOf(LobbyMessages[CurrentMessage]));
    Button3->setEnabled(open);
    Button4->setEnabled(open);
    ButtonAnswer->setEnabled(false);
}

void TForm14::NMHTTP5Success(const std::string& body) {
    LobbyReply = body;
    // A refused poll ends the session through refused(), and polling is not re-armed.
    if (lobby::IsRefusal(LobbyReply)) {
        refused(lobby::RefusalReason(LobbyReply));
        return;
    }
    if (lobby::KindOf(LobbyReply) == lobby::ReplyKind::Messages) {
        int j = 0;
        // j receives the number of records kept for reading; kind 6 answers, skipped records and
        // records after an obeyed start or go are not counted.
        dispatchMessages(lobby::ReadMessages(LobbyReply).Records, j);
        // A guest that obeyed its host's go has left the lobby: its window stays logged out.
        if (StopPolling) return;
        // Capped at the kept count, since keepMessage drops the oldest once MaxLobbyMessages is
        // passed.
        UnreadCount = std::min(UnreadCount + j, int(LobbyMessages.size()));
        if (j > 0) {
            GroupBox1->setEnabled(true);
            const int count = int(LobbyMessages.size());
            // The label appears only while an older message is shown. For example, with three kept
            // and message 0 shown, two new ones read "2 Received messages".
            if (CurrentMessage < count - 1 && count >= 2) unreadLabel(j);
            Label7->setEnabled(true);
            // The very first message is shown at once and so is no longer counted as unread.
            if (count == 1) {
                CurrentMessage = 0;
                --UnreadCount;
            }
            showMessage();
        }
    }
    // One reply arms one next tick; Timer4Timer stops the timer before polling again.
    if (!StopPolling) Timer4->start();
}

bool TForm14::ShownInvitation() const {
    return CurrentMessage >= 0 && CurrentMessage < int(LobbyMessages.size()) &&
           LobbyMessages[CurrentMessage].Kind == int(lobby::MessageKind::Invitation);
}

void TForm14::unreadLabel(int count) {
    if (count <= 0) Label7->clear();
    else
        Label7->setText(Q(std::to_string(count) + " " +
                          (count == 1 ? Ui("Received message") : Ui("Received messages"))));
}

void TForm14::showMessage() {
    MemoReceived->clear();
    const int count = int(LobbyMessages.size());
    // With nothing kept, or an index out of range, the memo stays empty and the buttons keep their
    // state.
    if (CurrentMessage < 0 || CurrentMessage >= count) return;
    const lobby::aMessage& m = LobbyMessages[CurrentMessage];
    const int who = ReturnIndexIP(m.SenderIP, m.SenderPort);
    std::string words;
    switch (m.Kind) {
    case 1: words = Ui("from"); break;
    case 2: words = Ui("Invitation from"); break;
    case 3: words = Ui("Refusal of"); break;
    case 4: words = Ui("Acceptance of"); break;
    default: break;
    }
    std::string line = words + " ";
    // Grid rows are user index plus one, so row 0 is not a user.
    if (who >= 0) line += Cell(who + 1, 0) + " (" + Cell(who + 1, 2) + ") " + m.DateTime;
    else line = words + " (" + Ui("Not connected") + ") " + m.DateTime;
    if (m.Kind == 3 || m.Kind == 4) line += " " + Ui("to play with you") + ".";
    MemoReceived->appendPlainText(Q(line));
    // Accept and Refuse answer an invitation only; the message shown before may have been one.
    Button3->setEnabled(false);
    Button4->setEnabled(false);
    switch (m.Kind) {
    case 1:
        MemoReceived->appendPlainText(Q(m.Data));
        ButtonAnswer->setEnabled(who >= 0);
        break;
    case 2: {
        // An invitation of a player already seated in this set-up is neither accepted again
        // nor refused (a refusal would free her from it).
        const bool open = !m.Answered && who >= 0 && !handshake_.Seated(senderOf(m));
        // A guest that already has its host accepts no second invitation; a host may seat up to
        // two.
        Button3->setEnabled(open && handshake_.MayAccept() && !(!IsHost && OpponentCount > 0));
        Button4->setEnabled(open);
        break;
    }
    case 3:
        Button3->setEnabled(false);
        Button4->setEnabled(false);
        ButtonAnswer->setEnabled(false);
        break;
    case 4:
        ButtonAnswer->setEnabled(false);
        if (!IsHost) ButtonInvite->setEnabled(false);
        break;
    default: break;
    }
    // Previous and Next follow the position in the kept list.
    BitBtn6->setEnabled(CurrentMessage > 0);
    BitBtn5->setEnabled(CurrentMessage < count - 1);
}

void TForm14::BitBtn6Click() {
    // Going back never changes the unread count; only a first forward visit does.
    if (CurrentMessage <= 0) return;
    --CurrentMessage;
    unreadLabel(UnreadCount);
    showMessage();
}

void TForm14::BitBtn5Click() {
    if (CurrentMessage >= int(LobbyMessages.size()) - 1) return;
    ++CurrentMessage;
    lobby::aMessage& m = LobbyMessages[CurrentMessage];
    // Seen keeps a message from lowering the count twice when it is passed again.
    if (!m.Seen) {
        m.Seen = true;
        UnreadCount = std::max(0, UnreadCount - 1);
    }
    unreadLabel(UnreadCount);
    showMessage();
}

void TForm14::ButtonSendClick() {
    const int r = selectedRow();
    // Row r shows user r-1, so a row past the list does nothing.
    if (r - 1 >= int(LobbyUsers.size())) return;
    if (auto* composer = static_cast<TForm11*>(AppForms().Form11))
        composer->OpenFor("Send", LobbyUsers[r - 1].IP, LobbyUsers[r - 1].Port);
}

void TForm14::ButtonAnswerClick() {
    if (CurrentMessage < 0 || CurrentMessage >= int(LobbyMessages.size())) return;
    const lobby::aMessage& m = LobbyMessages[CurrentMessage];
    // An answer is only composed to a sender still in the last user list, found by address and
    // port.
    if (ReturnIndexIP(m.SenderIP, m.SenderPort) < 0) {
        platform::ShowMessage(Ui("This player is not connected any more"), "MORVATEL");
        return;
    }
    ButtonAnswer->setEnabled(false);
    if (auto* composer = static_cast<TForm11*>(AppForms().Form11))
        composer->OpenFor("Answer", m.SenderIP, m.SenderPort);
}

} // namespace client
