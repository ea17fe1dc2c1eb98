// The robot's lobby requests: its identity, the request counter, the senders, and which
// replies still count.
#include "platform/Latin1.h"
#include "lobby/Replies.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/Vuesc.h"

namespace server {

void TForm1::routeLobbyReplies() {
    connect(Session, &lobby::Session::Replied, this, [this](int code, const QByteArray& body) {
        const std::string text = platform::Bytes(body);
        if (closing_) {
            // The program is ending: a log-in answered now only means a leave is due.
            if (code == 1 && lobby::KindOf(text) == lobby::ReplyKind::Login) loggedInWhileClosing_ = true;
            return;
        }
        switch (code) {
        case 0: NMHTTP0Success(text); break;
        case 1: NMHTTP1Success(text); break;
        case 2: NMHTTP2Success(text); break;
        case 3: NMHTTP3Success(text); break;
        case 5: NMHTTP5Success(text); break;
        case 8:
            // A result the site refuses is lost for the competition: told as a failed one.
            if (lobby::IsRefusal(text))
                lobbyTrouble(8, Srv("The web site refused the result report") + " (" + refusalText(text) + ")");
            break;
        default: break;  // replies to 04 and 07 are not used
        }
    });
    connect(Session, &lobby::Session::Failed, this, [this](int code, const QString& reason) {
        if (!closing_) LobbyFailed(code, platform::S(reason));
    });
}

int& TForm1::counter() { return lobby::AppCounters().LobbyRequestCounter; }

lobby::LobbyIdentity TForm1::identity() const {
    const ServerSettings& s = AppSettings();
    lobby::LobbyIdentity id;
    id.WebBaseUrl = WebBaseUrl;
    id.Surname = s.Surname;
    id.NetPassword = s.NetPassword;
    id.CompetitionName = CompetitionName;
    id.LocalIPAddress = LocalIPAddress;
    id.ServerPort = s.ServerPort;
    return id;
}

lobby::RequestMaker TForm1::requests() {
    identity_ = identity();
    return lobby::RequestMaker(identity_, lobby::AppCounters());
}

void TForm1::PostPrivateMessage(const std::string& toIP, int toPort, const std::string& stamp,
                                const std::string& text) {
    sendLobby(4, requests().PrivateMessage(toIP, toPort, stamp, text));
}

bool TForm1::sendLobby(int code, const std::string& url) {
    const ServerSettings& s = AppSettings();
    Http->ApplyProxy(s.IsProxy, s.ProxyAddress, s.ProxyPort);
    // A result goes after the robot has left the lobby for its game: it belongs to no
    // session, and its refusal or failure is told whenever it comes.
    return code == 8 ? Session->Send(code, url, lobby::Reach::Unbound) : Session->Send(code, url);
}

void TForm1::endSession(bool leave) {
    const bool open = Session->IsOpen();
    Timer4->stop();
    PollingStopped = true;
    Session->End();
    if (!open) return;
    endSetUp();
    if (leave) sendLobby(2, requests().Leave());
}

} // namespace server
