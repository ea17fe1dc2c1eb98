/*
 * Runs the host side of a three-seat network game. It accepts guest connections, admits each by
 * its first join line, binds seated connections to host seats when a game starts, and applies the
 * guests' tile, pass and chat lines to the current game, passing them on to the other guest.
 * Control enters through onClientConnected and each connection's DataAvailable handler, which
 * calls ReadText; ReadText parses lines and hands them to handleLine, which calls seat, startGame,
 * nextHand and the game's own methods. Connections share the Seated, Dropped, JoinOrder and
 * BoundSeat fields, and joins_ keeps counting joins across games.
 */
#include "net/GameLinkHost.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "game/JeuMessages.h"
#include "platform/Random.h"

namespace net {

namespace {
const char* const LeftTheGame = "One of the players have left the game.";
} // namespace

TClientConnection::TClientConnection(QTcpSocket* accepted, QObject* parent)
    : platform::LineSocket(accepted, parent) {
    SetLineEdit(true);
    SetLineLimit(HostLineLimit);
}

GameLinkHost::GameLinkHost(GameLinkWindow& window, QObject* parent)
    : QObject(parent), window_(window), server_(this) {
    server_.SetLineLimit(HostLineLimit);
    server_.SetLineEdit(true);
    // Every accepted socket is made a TClientConnection, which is what lets Connection() and the
    // event handlers static_cast the server's clients to that type.
    server_.SetClientFactory([](QTcpSocket* accepted, QObject* owner) -> platform::LineSocket* {
        return new TClientConnection(accepted, owner);
    });
    connect(&server_, &platform::LineServer::ClientConnected, this,
            &GameLinkHost::onClientConnected);
    connect(&server_, &platform::LineServer::ClientDisconnect, this,
            &GameLinkHost::onClientDisconnect);
    // A proxy error on the listening side ends a running game just as a lost seated guest does.
    connect(&server_, &platform::LineServer::SocksError, this, [this] { lostLink(); });
}

GameLinkHost::~GameLinkHost() = default;

bool GameLinkHost::Listen(int port, const std::string& address) {
    return server_.Listen(address, port);
}

void GameLinkHost::Close() { server_.CloseAll(); }

TClientConnection* GameLinkHost::Connection(int index) const {
    return static_cast<TClientConnection*>(server_.Client(index));
}

void GameLinkHost::serverSendText(int index, const std::string& text) {
    // An index for which the server gives no connection sends nothing.
    if (TClientConnection* c = Connection(index)) c->SendStr(text + "\r\n");
}

// Only Seated is checked, so a seated connection already marked Dropped still holds its place
// while the server lists it.
int GameLinkHost::seatedCount() const {
    int n = 0;
    for (int i = 0; i < server_.ClientCount(); ++i)
        if (Connection(i)->Seated) ++n;
    return n;
}

bool GameLinkHost::isCurrent(const TClientConnection& c) const {
    return server_.IndexOf(&c) >= 0;
}

// Only seated connections receive these lines, so a connection waiting for its join never sees the
// game's lines. This is also the send function handed to the game, so lines the game makes go to
// every guest.
void GameLinkHost::broadcast(const std::string& line) {
    for (int i = 0; i < server_.ClientCount(); ++i)
        if (Connection(i)->Seated) serverSendText(i, line);
}

void GameLinkHost::relay(const TClientConnection& from, const std::string& line) {
    // With the computer player there is only one guest, so there is no one to pass a line on to.
    if (PlayWithCpu) return;
    for (int i = 0; i < server_.ClientCount(); ++i) {
        TClientConnection* c = Connection(i);
        if (c != &from && c->Seated) serverSendText(i, line);
    }
}

void GameLinkHost::SendChat(const std::string& text) {
    JeuNet* g = window_.CurrentNetGame();
    if (!g) return;
    // The host speaks as seat 1, its own seat in host numbering. Nothing is sent while no game
    // exists.
    broadcast(ChatLine(1, text));
}

void GameLinkHost::onClientConnected(platform::LineSocket* client) {
    auto* c = static_cast<TClientConnection*>(client);
    c->SetSendLimit(SendLimit);
    // The banner goes out and the data handler is connected before the room check, so even a
    // connection refused just below gets the banner.
    if (!Banner.empty()) c->SendStr(Banner + "\r\n");
    connect(c, &platform::LineSocket::DataAvailable, this, [this, c] { ClientLineReceived(*c); });
    if (seatedCount() >= guestsWanted()) {
        // Every place of the game already has its guest.
        drop(*c);
        return;
    }
    // The timer is tied to the connection as its context, so it does not fire once that connection
    // has been destroyed.
    QTimer::singleShot(JoinTimeoutMs, c, [this, c] {
        if (!c->Seated) drop(*c);
    });
    std::vector<TClientConnection*> waiting;
    for (int i = 0; i < server_.ClientCount(); ++i) {
        TClientConnection* w = Connection(i);
        if (!w->Seated && !w->Dropped) waiting.push_back(w);
    }
    // The waiting connections are in accept order, so the oldest are dropped first until at most
    // `most` remain. For example, with 8 allowed and 10 waiting, i = 0 and i = 1 are dropped and i
    // = 2 stops, since 2 + 8 < 10 is false. A negative limit counts as 0 and drops every waiting
    // connection, including the new one.
    const auto most = static_cast<std::size_t>(std::max(MaxWaitingConnections, 0));
    for (std::size_t i = 0; i + most < waiting.size(); ++i) drop(*waiting[i]);
}

void GameLinkHost::onClientDisconnect(platform::LineSocket* client) {
    // A waiting connection may leave without effect; only the loss of a seated one ends the game.
    if (static_cast<TClientConnection*>(client)->Seated) lostLink();
}

// Closed from the event loop: the connection may be in the middle of handling its lines.
void GameLinkHost::drop(TClientConnection& c) {
    if (c.Dropped) return;
    // The flag is set at once, so a second drop queues no second abort and the waiting count skips
    // this connection before the abort has run.
    c.Dropped = true;
    QMetaObject::invokeMethod(&c, &platform::LineSocket::Abort, Qt::QueuedConnection);
}

void GameLinkHost::dropWaiting() {
    for (int i = 0; i < server_.ClientCount(); ++i)
        if (!Connection(i)->Seated) drop(*Connection(i));
}

bool GameLinkHost::expected(const TClientConnection& c, const std::string& nickname) const {
    const std::string from = c.PeerAddr();
    for (const LobbySlot& o : Opponents) {
        // A slot of state 3 is the host's computer and admits nobody. An empty peer address or an
        // empty nickname never matches, so an empty slot field lets no one in.
        if (o.State == 3) continue;
        if (!from.empty() && o.IP == from) return true;
        // Behind a proxy or a router the address is another's: the join line names the player.
        if (!nickname.empty() && o.Name == nickname) return true;
    }
    return false;
}

bool GameLinkHost::seat(TClientConnection& from, const std::string& nickname) {
    // A seated connection passes again on a repeated join line, which lets it start a fresh game
    // later.
    if (from.Seated) return true;
    if (from.Dropped) return false;
    if (seatedCount() >= guestsWanted() || !expected(from, nickname)) {
        drop(from);
        return false;
    }
    // Seated is set before the count below, so the count includes this connection.
    from.Seated = true;
    from.JoinOrder = ++joins_;
    from.JoinName = nickname;
    if (seatedCount() == guestsWanted()) dropWaiting();
    return true;
}

void GameLinkHost::lostLink() {
    JeuNet* g = window_.CurrentNetGame();
    if (!g || g->GameOver) return;
    g->GameOver = true;
    // The guests still here cannot play on: closing their links tells them the game ended.
    for (int i = 0; i < server_.ClientCount(); ++i) {
        TClientConnection* c = Connection(i);
        if (c->Seated && !c->Dropped) {
            // Marking them Dropped makes handleLine refuse their later lines and keeps drop() from
            // queuing a second close.
            c->Dropped = true;
            QMetaObject::invokeMethod(c, &platform::LineSocket::Close, Qt::QueuedConnection);
        }
    }
    window_.LinkLost();
    if (!window_.LocalAbandon()) window_.ShowStatus(window_.Translate(LeftTheGame));
    window_.Repaint();
}

void GameLinkHost::ClientLineReceived(TClientConnection& from) {
    ReadText(from, from.ReceiveStr());
}

void GameLinkHost::ReadText(TClientConnection& from, const std::string& text) {
    for (const std::string& raw : SplitLines(text)) {
        // The window may close the link while a line is handled; what follows is not read.
        if (!isCurrent(from)) return;
        GameLine line;
        switch (ParseGameLine(raw, LineFrom::Guest, line)) {
        case ReadResult::Ignored:
            ++counts_.Ignored;
            continue;
        case ReadResult::Malformed:
            ++counts_.Malformed;
            continue;
        case ReadResult::Handled:
            break;
        }
        // Only a handled line triggers a repaint; refused lines are just counted.
        if (handleLine(from, line)) {
            ++counts_.Handled;
            window_.Repaint();
        } else {
            ++counts_.Refused;
        }
    }
}

bool GameLinkHost::mayMoveFor(const TClientConnection& from, int hostSeat) const {
    // BoundSeat is -1 until bindSeats runs, so no connection may move before a game starts.
    return from.Seated && from.BoundSeat == hostSeat;
}

void GameLinkHost::bindSeats(const std::array<std::string, 3>& names,
                             const std::array<std::string, 3>& addresses, int computerSeat) {
    std::vector<TClientConnection*> joined;
    for (int i = 0; i < server_.ClientCount(); ++i) {
        TClientConnection* c = Connection(i);
        // Every binding is reset first, so a seat bound in an earlier game never carries over.
        c->BoundSeat = -1;
        if (c->Seated && !c->Dropped) joined.push_back(c);
    }
    // Sorting by JoinOrder makes the last pass give seat 0 to the earlier join.
    std::sort(joined.begin(), joined.end(),
              [](const TClientConnection* a, const TClientConnection* b) { return a->JoinOrder < b->JoinOrder; });
    // The guests' seats, in the order the last rule gives them out.
    std::vector<int> free;
    for (int s : {0, 2})
        if (s != computerSeat) free.push_back(s);
    auto take = [&free](TClientConnection* c, int s) {
        c->BoundSeat = s;
        free.erase(std::find(free.begin(), free.end(), s));
    };

    // An address names a seat when it is that seat's alone and one connection comes from it.
    for (int s : std::vector<int>(free)) {
        bool shared = false;
        for (int o : free)
            if (o != s && addresses[o] == addresses[s]) shared = true;
        if (shared || addresses[s].empty()) continue;
        TClientConnection* only = nullptr;
        int count = 0;
        for (TClientConnection* c : joined)
            if (c->BoundSeat < 0 && c->PeerAddr() == addresses[s]) {
                only = c;
                ++count;
            }
        if (count == 1) take(only, s);
    }
    for (TClientConnection* c : joined) {
        if (c->BoundSeat >= 0 || c->JoinName.empty()) continue;
        for (int s : free)
            if (names[s] == c->JoinName) {
                take(c, s);
                break;
            }
    }
    // Connections beyond the free seats keep BoundSeat -1 and can play no seat.
    for (TClientConnection* c : joined)
        if (c->BoundSeat < 0 && !free.empty()) take(c, free.front());
}

bool GameLinkHost::handleLine(TClientConnection& from, const GameLine& line) {
    // A dropped connection's lines are all refused, and before seating only a join line is
    // accepted.
    if (from.Dropped || (!from.Seated && line.Code != MsgJoin)) return false;
    JeuNet* g = window_.CurrentNetGame();
    switch (line.Code) {
    case MsgJoin:
        if (!seat(from, line.Text)) return false;
        if (!modeFits()) return true;  // seated; the game waits for the other guest
        // A join starts a game when none runs, after a game, or after a hand that every
        // seat has won (a fresh game); never in the middle of one.
        if (g && !g->GameOver && !(g->RoundOver && g->AllSeatsWon)) return false;
        // Nor over a game the window is dropping (lost by time, stopped): it is over for good.
        if (g && window_.GameDropped()) return false;
        startGame();
        return true;

    case MsgHand:
        // A request for the next hand is taken only with every guest seated, the hand over and the
        // game still running.
        if (!modeFits() || !g || !g->RoundOver || g->GameOver) return false;
        nextHand(*g);
        return true;

    case MsgTilePlayed: {
        if (!g || !mayMoveFor(from, line.Seat)) return false;
        if (!g->CanApplyRemoteTile(line.Seat, line.HandIndex, line.End)) return false;
        g->ApplyRemoteTile(line.Seat, line.HandIndex, line.End);
        // What is passed on is rebuilt from the parsed fields in host numbering, not the raw text.
        // The message is written twice: after the tile is applied and again after scoring.
        relay(from, TilePlayedLine(line.Seat, line.HandIndex, line.End));
        window_.Ecriremessage(g->Message);
        g->ScoreHandNet(false, false);
        window_.Ecriremessage(g->Message);
        return true;
    }

    case MsgPass: {
        if (!g || g->RoundOver || g->GameOver) return false;
        // The pass speaks for the seat whose turn it is, whatever the line says. It is refused
        // unless the sender is bound to that seat and that seat is not played here.
        const int seat = g->SeatToMove;
        if (g->PlaysHere(seat) || !mayMoveFor(from, seat)) return false;
        g->Passed[seat] = true;
        std::string logLine = g->PassText(g->Seats[seat]);
        window_.Ecriremessage(logLine);
        g->TilePlayed = false;
        g->SeatPassed = true;
        relay(from, HostPassLine(seat));
        g->ScoreHandNet(false, true);
        window_.Ecriremessage(g->Message);
        return true;
    }

    case MsgChat: {
        // A guest may speak only for its own bound seat, which keeps it from chatting in another
        // player's name.
        if (!g || g->PlaysHere(line.Seat) || from.BoundSeat != line.Seat) return false;
        window_.ShowChat(g->Seats[line.Seat].Name + ": " + line.Text);
        relay(from, ChatLine(line.Seat, line.Text));
        return true;
    }
    }
    return false;
}

void GameLinkHost::startGame() {
    window_.JoinAccepted();
    platform::Randomize();

    // In host numbering, seat 0 is the second opponent slot and seat 2 the first. The host's kind
    // is "0".
    const LobbySlot& left = Opponents[1];
    const LobbySlot& right = Opponents[0];
    const std::array<std::string, 3> names{left.Name, OwnName, right.Name};
    const std::array<std::string, 3> addresses{left.IP, OwnAddress, right.IP};
    const std::array<std::string, 3> kinds{std::to_string(left.State), "0",
                                           std::to_string(right.State)};
    int computerSeat = -1;
    if (kinds[0] == "3") computerSeat = 0;
    // If both slots were the computer, seat 2 wins, because it is checked last.
    if (kinds[2] == "3") computerSeat = 2;
    // Seats are bound before the game is built, so the first tile lines already find their
    // connection's seat.
    bindSeats(names, addresses, computerSeat);

    window_.FillTable();
    window_.ClearGameLog();

    NetGameSetup setup;
    static_cast<GameSetup&>(setup) = Setup;
    setup.Names = names;
    setup.Addresses = addresses;
    setup.ComputerSeat = computerSeat;
    setup.OwnSeat = 1;
    setup.OwnSeatPlaysItself = OwnSeatPlaysItself;
    setup.FrenchMoveLog = FrenchMoveLog;
    JeuNet* g = &InstallNetGame(window_, setup, StatisticsFile, this, &GameLinkHost::broadcast);
    g->Deal();

    // The start line carries the hands in host seat order and is sent before FirstLead.
    broadcast(StartGameLine(names, addresses, kinds, g->HandsByHostSeat()));
    window_.Ecriremessage(g->Message);
    window_.ShowStatus(g->StatusText);
    // The guests find the first seat themselves from the same deal: no MsgTurn.
    g->FirstLead();
    window_.ShowStatus(g->StatusText);
    g->Message.clear();
    window_.GameStarted(*g, true);
}

void GameLinkHost::nextHand(JeuNet& g) {
    window_.FillTable();
    g.NewPack();
    g.Deal();
    // Unlike a game start, the deal here is followed by a turn line naming the seat that leads.
    broadcast(DealLine(g.HandsByHostSeat()));
    window_.ClearGameLog();
    window_.Ecriremessage(g.Message);
    window_.ShowStatus(g.StatusText);
    g.FirstLead();
    broadcast(TurnLine(g.SeatToMove));
    std::string all = GameTexts().AllTaken;
    window_.Ecriremessage(all);
    window_.ShowStatus(g.StatusText);
    g.Message.clear();
    window_.HandDealt(g);
}

} // namespace net
