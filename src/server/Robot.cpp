// The robot in the web lobby: connect, disconnect, polling, the user list and the failures of
// its requests.
#include <QDateTime>
#include <cctype>
#include <QUrl>

#include "platform/Latin1.h"
#include "game/ValidName.h"

#include "lobby/Handshake.h"
#include "lobby/Polling.h"
#include "lobby/Replies.h"
#include "lobby/Stamps.h"
#include "lobby/UserRows.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"
#include "sharedwin/NicknameCheck.h"
#include "sharedwin/UserGrid.h"

namespace server {

using platform::Q;
using platform::S;

namespace {

// The computer seat's name: the fourth line of its profile from the sixth character.
std::string profileName(const std::string& file, bool& ok) {
    ok = false;
    if (!platform::IsSafeFileName(file)) return {};
    platform::ChangeToProgramFolder();
    auto lines = platform::ReadLines("players/" + file);
    if (!lines || lines->size() < 4) return {};
    ok = true;
    return (*lines)[3].size() > 5 ? (*lines)[3].substr(5) : std::string();
}

} // namespace

void TForm1::ToolButton5Click() {
    // 1. A game that still runs is stopped first.
    if (CurrentGame && !CurrentGame->GameOver) {
        const int setup = gameSetups_;
        if (platform::ShowMessage(Srv("Do you really want to stop the game ?"), platform::SiteCaption,
                                  platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
            return;
        // The question ran the event loop. A game dropped meanwhile has already taken the
        // robot back (its tick ran Connect), and a later game was never asked about.
        if (!CurrentGame || gameSetups_ != setup) return;
        // Reported (unless its result went first) and dropped here: the driver's next tick
        // would run Connect a second time.
        if (!CurrentGame->GameOver) {
            CurrentGame->GameOver = true;
            ReportAbandon();
        }
        dropGame();
    }
    TimerRetry->stop();
    // 2. Back to the not-connected state; a set-up of the last session is given up, and
    // what that session still has on its way acts on nothing from now on.
    endSetUp();
    Session->End();
    WSocketServer1->Close();
    TimeUp->stop();
    TimerError->stop();
    setOptionsNetworkEnabled(true);
    setConnectEnabled(true);
    ToolButton5->setEnabled(true);
    setDisconnectEnabled(false);
    ToolButton6->setEnabled(false);
    Timer4->stop();
    ComboBox1->setEnabled(true);
    resetUserGrid("");
    clearMessageControls();
    OpponentCount = 0;
    if (TForm4* info = AppForms().Form4) info->Memo1->clear();
    if (TForm12* chat = AppForms().Form12) chat->Memo1->clear();
    if (TForm2* about = AppForms().Form2) about->hide();
    hideCompetition();

    // 3. The lobby would take a nickname holding one of these apart.
    const ServerSettings& s = AppSettings();
    if (client::RefusedNickname(s.Surname)) return;
    // A game port nobody can listen on: the lobby would list the robot at a port no guest
    // reaches (and the site refuses port 0 on every try). Told with the port to choose.
    if (s.ServerPort <= 0 || s.ServerPort > 65535) {
        const std::string why = cannotListenText(s.ServerPort, std::string());
        AddHistory(why);
        StatusBar1->showMessage(Q(" " + why));
        return;
    }

    // 4 to 7.
    setConnectEnabled(false);
    ToolButton5->setEnabled(false);
    StatusBar1->clearMessage();
    setOptionsNetworkEnabled(false);
    PollingStopped = false;
    LocalIPAddress = Http->Component(0).LocalAddress();
    if (LocalIPAddress.empty()) {
        // No login check has gone out yet: the address toward the site.
        const QUrl site(Q(WebBaseUrl));
        LocalIPAddress = platform::LocalAddressToward(S(site.host()), site.port(80));
    }
    HostSeatName = s.Surname;
    HostSeatAddress = LocalIPAddress;
    ConnectDateTime = lobby::StampA(QDateTime::currentDateTime());
    PollPhase = 0;
    OpponentCount = 0;
    CurrentMessage = 0;
    counter() = CounterRestart;
    lobby::AppCounters().SavedRequestCounter = CounterRestart;
    CompetitionName = lobby::CompetitionNameOf(S(ComboBox1->currentText()));
    const std::string url = requests().Login(IsHost, QDateTime::currentDateTime());
    // The log-in opens the session.
    Session->Begin();
    if (!sendLobby(1, url)) {
        Session->End();
        notConnectedState();
        setConnectEnabled(true);
        ToolButton5->setEnabled(true);
        resetUserGrid(Srv("Not connected"));
        LobbyFailed(1, "not sent");
    }
}

void TForm1::refusedLogin() {
    setConnectEnabled(true);
    ToolButton5->setEnabled(true);
    setOptionsNetworkEnabled(true);
    // Polls go on after a refusal: the window opens once for it, and never refills the
    // fields the owner may be typing in.
    if (lobby::RefusalReason(LobbyReply) == "id" && !refusalShown_) {
        refusalShown_ = true;
        if (TForm8* options = AppForms().Form8)
            if (!options->isVisible()) options->ShowNetwork();
    }
    CounterRestart = counter();
    PollingStopped = false;
    Timer4->stop();
}

void TForm1::NMHTTP1Success(const std::string& body) {
    if (!lobbyReply(1, body)) return;
    LobbyReply = body;
    if (lobby::IsRefusal(LobbyReply)) {
        const std::string reason = refusalText(LobbyReply);
        // A refused log-in ends the session; it listed nobody, so nothing is left.
        endSession(false);
        refusedLogin();
        // A refused account waits for its owner; a full lobby, or an address and port the
        // site still holds, clears by itself: the robot tries again as after a failure.
        if (reason != "id") lobbyTrouble(1, Srv("The web site refused the log-in") + " (" + reason + ")");
        return;
    }
    AddHistory("Robot connexion (" + AppSettings().Surname + ")");
    refusalShown_ = false;
    siteDownSaid_ = false;
    OpponentCount = 0;
    ListBox2->clear();
    const ServerSettings& s = AppSettings();
    if (s.PlayWithCpu == 1 && IsHost) {
        OpponentCount = 1;
        bool ok = false;
        // The computer sits on the right (Opponents[0]): its name and its play both come
        // from the right seat's profile.
        std::string name = profileName(s.RightPlayerFile, ok);
        Opponent& cpu = Opponents[0];
        cpu = Opponent{};
        cpu.State = 3;
        if (ok) {
            cpu.Name = validName(name);
            ListBox2->addItem(Q(cpu.Name + " (CPU)"));
        } else {
            cpu.Name = "Net CPU";
        }
    }
    setConnectEnabled(false);
    ToolButton5->setEnabled(false);
    setOptionsNetworkEnabled(false);
    setDisconnectEnabled(true);
    ToolButton6->setEnabled(true);
    ComboBox1->setEnabled(false);
    GridUsers->setEnabled(true);
    GroupBox2->setEnabled(true);
    ListBox2->setEnabled(true);
    MemoReceived->setEnabled(true);
    GroupBox1->setEnabled(false);
    Label7->setEnabled(false);
    BitBtn5->setEnabled(false);
    BitBtn6->setEnabled(false);
    UnreadCount = 0;
    fillUsers(LobbyReply, false);
    Messages.clear();
    Timer4->start();
}

void TForm1::fillUsers(const std::string& reply, bool keepSelection) {
    const std::string selected = keepSelection ? client::SelectedUserName(GridUsers) : std::string();
    auto list = lobby::ReadUserList(reply);
    // Names beyond the limit, or records the reader had to drop, leave users unlisted.
    usersCut_ = list.Records.size() > static_cast<size_t>(LobbyUserLimit) || list.Damaged();
    if (list.Records.size() > static_cast<size_t>(LobbyUserLimit)) list.Records.resize(LobbyUserLimit);
    LobbyUsers = std::move(list.Records);
    if (LobbyUsers.empty()) {
        resetUserGrid(Srv("None connected player"));
        return;
    }
    const bool firstField = lobby::NamesByFirstField(S(ComboBox1->currentText()));
    client::FillUserGrid(GridUsers, lobby::UserRows(LobbyUsers, firstField),
                         {.TranslatedKind = true, .PortColumn = false});
    client::SelectUserRow(GridUsers, selected);
}

void TForm1::refusedPoll(int code) {
    const std::string reason = refusalText(LobbyReply);
    // A refused poll ends the session (and leaves the list the site may still hold it on).
    endSession(true);
    refusedLogin();
    if (reason == "id") {
        // The account waits for its owner (the options window is open for it).
        NMHTTP1Failure();
        return;
    }
    // The site has ended the session (a restarted site has forgotten its players, "ar"):
    // the robot logs in again on its retry schedule instead of polling a lobby that does
    // not list it.
    lobbyTrouble(code, Srv("The web site refused the log-in") + " (" + reason + ")");
}

void TForm1::NMHTTP3Success(const std::string& body) {
    if (!lobbyReply(3, body)) return;
    LobbyReply = body;
    if (lobby::IsRefusal(LobbyReply)) {
        refusedPoll(3);
        return;
    } else if (lobby::KindOf(LobbyReply) == lobby::ReplyKind::UserList) {
        fillUsers(LobbyReply, true);
    }
    if (!PollingStopped) Timer4->start();
}

void TForm1::NMHTTP2Success(const std::string&) {
    PollingStopped = true;
    Timer4->stop();
    // Also the leave sent on a guest's join: Connect is then offered, and asks whether to
    // stop the game.
    setConnectEnabled(true);
    ToolButton5->setEnabled(true);
    setDisconnectEnabled(false);
    ToolButton6->setEnabled(false);
    setOptionsNetworkEnabled(true);
}

void TForm1::NMHTTP1Failure() {
    // The site may still list the robot whose poll failed: the session leaves. A log-in that
    // failed is not followed by a leave: against a site that is down, each try on the retry
    // schedule is one request, not two.
    endSession(ToolButton6->isEnabled());
    setConnectEnabled(true);
    // Out of the lobby: nothing to disconnect from.
    setDisconnectEnabled(false);
    ToolButton6->setEnabled(false);
    ToolButton5->setEnabled(true);
    setOptionsNetworkEnabled(true);
    PollingStopped = true;
    Timer4->stop();
    ComboBox1->setEnabled(true);
    resetUserGrid(Srv("Not connected"));
    clearMessageControls();
    OpponentCount = 0;
}

bool TForm1::lobbyReply(int code, const std::string& body) {
    static constexpr struct {
        int Code;
        lobby::ReplyKind Kind;
    } expected[] = {{0, lobby::ReplyKind::Competitions}, {1, lobby::ReplyKind::Login},
                    {3, lobby::ReplyKind::UserList},     {5, lobby::ReplyKind::Messages}};
    const lobby::ReplyKind kind = lobby::KindOf(body);
    for (const auto& e : expected)
        if (e.Code == code && kind != e.Kind && kind != lobby::ReplyKind::Refusal) {
            // A proxy's page, a maintenance page, another request's reply: the request failed.
            LobbyFailed(code, "not a lobby reply");
            return false;
        }
    return true;
}

std::string TForm1::refusalText(const std::string& reply) {
    std::string reason = lobby::RefusalReason(reply);
    for (char& c : reason)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '?';
    return reason;
}

void TForm1::LobbyFailed(int code, const std::string& reason) {
    const std::string request = code == 8 ? Srv("The result report") : Srv("Request") + " " + std::to_string(code);
    lobbyTrouble(code, Srv("The web site does not answer") + " (" + request + ": " + Srv(reason) + ")");
}

void TForm1::lobbyTrouble(int code, std::string text) {
    const bool lostLobby = code == 1 || code == 3 || code == 5;
    const bool checkNeeded = code == 0 && !inSessionOrGame();
    // A leave that fails outside a game leaves the robot out of the lobby all the same.
    const bool leaveFailed = code == 2 && !CurrentGame;
    // The account is the session's to answer for: a check that fails meanwhile is not told.
    if (code == 0 && !checkNeeded) return;
    if (checkNeeded || (lostLobby && !gameRunning()))
        text += "; " + Srv("trying again in") + " " + std::to_string(RetryDelayMs / 1000) + " s";
    // A site that stays down or refusing is told once in the history, and on every try in
    // the status bar. A request that leaves the robot where it is goes to the history only.
    if (!siteDownSaid_) AddHistory(text);
    siteDownSaid_ = true;
    // A leave that fails after the session was lost leaves the retry's text standing.
    if (checkNeeded || lostLobby || (leaveFailed && !TimerRetry->isActive())) StatusBar1->showMessage(Q(" " + text));
    if (code == 0) {
        Timer2->start(RetryDelayMs);
        return;
    }
    if (leaveFailed) {
        NMHTTP1Failure();
        return;
    }
    if (!lostLobby || gameRunning()) return;
    NMHTTP1Failure();
    TimerRetry->start(RetryDelayMs);
}

void TForm1::TimerRetryTimer() {
    // A game, or a log-in of the owner's, came first.
    if (gameRunning() || CurrentGame || Session->IsOpen()) return;
    ToolButton5Click();
}

void TForm1::Timer4Timer() {
    Timer4->stop();
    lobby::RequestMaker make = requests();
    lobby::PollTick(PollPhase, make, [this](int code, const std::string& url) { sendLobby(code, url); });
}

void TForm1::ToolButton6Click() {
    AddHistory("Robot deconnexion (" + AppSettings().Surname + ")");
    Timer4->stop();
    TimerError->stop();
    TimerRetry->stop();
    setDisconnectEnabled(false);
    ToolButton6->setEnabled(false);
    // The session ends with its leave; a set-up under way is given up before it: the game
    // port closes and each seated guest hears that the game is off.
    endSession(true);
    CounterRestart = counter() + 1;
    ComboBox1->setEnabled(true);
    resetUserGrid(Srv("Not connected"));
    clearMessageControls();
    OpponentCount = 0;
}

} // namespace server
