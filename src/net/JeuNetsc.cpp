/*
 * Plays the network variant of the game. The constructor builds the three seats from the link
 * setup: the computer player for each seat this program moves, and a remote seat for each of the
 * others. PlayTurnNet moves a seat this program plays and sends the move over Send.
 * ApplyRemoteTile places a move received for another seat once CanApplyRemoteTile has accepted it.
 * ScoreHandNet ends each move: it ends the hand when a hand is empty or all three seats have
 * passed, and on the host it advances the seat to move. When any seat reaches three hand wins,
 * endHand makes PostGameResult count the result, report it through PostResult and write the
 * statistics file.
 */
#include "net/JeuNetsc.h"

#include "game/JeuMessages.h"
#include "net/NetSeat.h"
#include "platform/ProgramFolder.h"

namespace net {

namespace {

// The computer seat as this program numbers it; -1 when none. A program's own seat is never
// the computer's, whatever the host wrote.
int localComputerSeat(const NetGameSetup& setup) {
    // Only host seats 0 and 2 can be the computer, so any other value means none. After
    // conversion, a computer seat that lands on this program's own seat 1 is dropped as well.
    if (setup.ComputerSeat != 0 && setup.ComputerSeat != 2) return -1;
    const int local = HostToLocal(setup.ComputerSeat, setup.OwnSeat);
    return local == 1 ? -1 : local;
}

std::array<Joueur, 3> netSeats(const NetGameSetup& setup) {
    // Runs before the profile paths below, which are relative ("players/...").
    platform::ChangeToProgramFolder();
    const int computer = localComputerSeat(setup);
    std::array<Joueur, 3> seats;
    for (int i = 0; i < 3; ++i) {
        const std::string path = "players/" + setup.ProfileFiles[i];
        // A seat gets the local computer player when it is the computer seat, or when it is seat 1
        // and OwnSeatPlaysItself is set. Every other seat is remote and waits for lines.
        const bool playsItself = i == computer || (i == 1 && setup.OwnSeatPlaysItself);
        seats[i] = playsItself ? Joueur::CreateNetLocal(path, setup.Names[i], setup.Addresses[i],
                                                          i, setup.UseRules)
                                 : Joueur::CreateRemote(path, setup.Names[i], setup.Addresses[i], i,
                                                        setup.UseRules);
    }
    return seats;
}

} // namespace

JeuNet::JeuNet(std::unique_ptr<JeuView> view, const NetGameSetup& setup)
    : Jeu(std::move(view), setup, netSeats(setup)) {
    IsNetworkGame = 1;
    // Any OwnSeat other than 0 and 2 is taken as 1, which makes this program the host: OwnSeat 5
    // gives NetSeat 1 and IsHost true.
    NetSeat = setup.OwnSeat == 0 || setup.OwnSeat == 2 ? setup.OwnSeat : 1;
    IsHost = NetSeat == 1;
    ComputerSeat = localComputerSeat(setup);
    SeatAddresses = setup.Addresses;
    GameOver = false;
    FrenchMoveLog = setup.FrenchMoveLog;
}

int JeuNet::ToLocal(int hostSeat) const { return HostToLocal(hostSeat, NetSeat); }
int JeuNet::ToHost(int localSeat) const { return LocalToHost(localSeat, NetSeat); }

std::string JeuNet::PassText(const Joueur& seat) const {
    // The French form ends without a space, while the translated form ends with one.
    return FrenchMoveLog ? seat.Name + " boude" : seat.Name + " " + GameTexts().Sulks + " ";
}

bool JeuNet::PlaysHere(int localSeat) const {
    // On a guest only seat 1 moves here. On the host the computer seat moves here too, so a guest
    // never plays the computer.
    return localSeat == 1 || (IsHost && localSeat == ComputerSeat);
}

std::string JeuNet::moveText(const Joueur& seat, const Domino& tile) const {
    if (FrenchMoveLog)
        return seat.Name + " joue le " + std::to_string(tile.Value1) + " de " + std::to_string(tile.Value2);
    const JeuMessages& t = GameTexts();
    return seat.Name + " " + t.Plays + " " + std::to_string(tile.Value1) + " " + t.Of + " " +
           std::to_string(tile.Value2);
}

// The flags are reset before the round checks, so a step that does nothing leaves no stale message
// or pass behind.
void JeuNet::PlayTurnNet() {
    Message.clear();
    StatusText.clear();
    TurnTaken = true;
    SeatPassed = false;
    if (RoundOver || GameOver) return;
    // The other seats move over the link; asking them here would pass for them.
    if (!PlaysHere(SeatToMove)) return;

    const int mover = SeatToMove;
    Joueur& seat = Seats[mover];
    const DominoJoue move = seat.Play(LeftEnd, RightEnd, Played);

    // The host advances SeatToMove inside ScoreHandNet. A move that is neither a tile nor a pass
    // (NoMoveYet) sends nothing and leaves the same seat to move.
    if (IsHost) {
        if (move.IsTile()) {
            PlaceDomino(move);
            Message = moveText(seat, move.Tile);
            TilePlayed = true;
            send(TilePlayedLine(mover, seat.ChosenIndex, move.End));
            Passed[mover] = false;
        } else if (move.Passed) {
            Passed[mover] = true;
            // The host's own pass is worded in French in either program.
            Message = seat.Name + " boude";
            TilePlayed = false;
            SeatPassed = true;
            send(HostPassLine(mover));
        }
        ScoreHandNet(move.NoMoveYet, move.Passed);
        return;
    }

    // With no move yet, the guest only repaints and leaves SeatToMove unchanged, so the same seat
    // is asked again at the next step.
    if (move.NoMoveYet) {
        ScoreHandNet(true, false);
        return;
    }
    if (move.Passed) {
        Message = PassText(seat);
        // On a guest the mover can only be seat 1, because PlaysHere allows no other seat there.
        Passed[1] = true;
        send(GuestPassLine());
        ScoreHandNet(false, true);
    } else {
        PlaceDomino(move);
        Message = moveText(seat, move.Tile);
        TilePlayed = true;
        // The guest names itself by NetSeat, which is its seat in the host's numbering.
        send(TilePlayedLine(NetSeat, seat.ChosenIndex, move.End));
        Passed[mover] = false;
        ScoreHandNet(false, false);
    }
    // The guest advances the turn itself, because ScoreHandNet advances it only on the host.
    SeatToMove = (SeatToMove + 1) % 3;
}

bool JeuNet::CanApplyRemoteTile(int localSeat, int handIndex, int end) const {
    if (RoundOver || GameOver) return false;
    // A seat this program plays is refused here, because its moves come from the turn step and not
    // from the link.
    if (localSeat < 0 || localSeat > 2 || localSeat != SeatToMove || PlaysHere(localSeat))
        return false;
    const Joueur& seat = Seats[localSeat];
    // The index is checked against both HandCount and the hand's size, so it can exceed neither.
    if (handIndex < 0 || handIndex >= seat.HandCount ||
        handIndex >= static_cast<int>(seat.Hand.size()))
        return false;
    // On an empty table any tile is accepted. Otherwise the tile must fit the chosen end, and any
    // end value other than RightEndSide means the left end.
    if (IsEmptyTable()) return true;
    return seat.Hand[handIndex].Fits(end == RightEndSide ? RightEnd : LeftEnd);
}

// CanApplyRemoteTile must have accepted this move first. That makes localSeat equal to SeatToMove,
// which the message and the Passed entry below rely on.
void JeuNet::ApplyRemoteTile(int localSeat, int handIndex, int end) {
    Joueur& seat = Seats[localSeat];
    DominoJoue move = seat.TakeDomino(handIndex);
    move.End = end == RightEndSide ? RightEndSide : LeftEndSide;
    seat.ChosenIndex = handIndex;
    seat.ChosenEnd = move.End;
    PlaceDomino(move);
    TilePlayed = true;
    Message = moveText(Seats[SeatToMove], move.Tile);
    Passed[SeatToMove] = false;
}

// deal[h] holds the hand of host seat h, with at most 7 tiles; a shorter hand leaves the remaining
// entries default.
DealTiles JeuNet::HandsByHostSeat() const {
    DealTiles deal{};
    for (int h = 0; h < 3; ++h) {
        const Joueur& seat = Seats[ToLocal(h)];
        for (int i = 0; i < 7 && i < seat.HandCount; ++i) deal[h][i] = seat.Hand[i];
    }
    return deal;
}

void JeuNet::TakeDeal(const DealTiles& deal) {
    for (int h = 0; h < 3; ++h) {
        Joueur& seat = Seats[ToLocal(h)];
        seat.ClearHand();
        // Only the two values are copied into fresh tiles, so no other state of the received tiles
        // is carried over.
        for (const Domino& d : deal[h]) {
            Domino tile;
            tile.Value1 = d.Value1;
            tile.Value2 = d.Value2;
            seat.AddDomino(tile);
        }
    }
}

// The names are joined with " et " whatever the language: seats {0, 2} give "<name0> et <name2>".
std::string JeuNet::joinNet(const std::vector<int>& seats) const {
    std::string text;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (i > 0) text += " et ";
        text += Seats[seats[i]].Name;
    }
    return text;
}

void JeuNet::ScoreHandNet(bool noMoveYet, bool passed) {
    const Joueur& seat = Seats[SeatToMove];
    // The repaint is skipped only when the seat is waiting and has made no move yet.
    if (!(seat.Waiting && noMoveYet)) PaintHands(false, true, false);

    // A seat whose hand is empty wins the hand alone.
    if (seat.HandCount == 0) {
        endHand({SeatToMove});
        return;
    }
    if (Passed[0] && Passed[1] && Passed[2]) {
        // Seats are compared in the host's order on every side, so that a shared hand lists
        // its winners, and so picks the next leader, the same way everywhere.
        endHand(BlockedWinners({ToLocal(0), ToLocal(1), ToLocal(2)}));
        return;
    }
    if (IsHost && !noMoveYet) {
        SeatToMove = (SeatToMove + 1) % 3;
        // No TurnLine follows a pass; the host's pass line is the only line sent for that move.
        if (!passed) send(TurnLine(SeatToMove));
    }
}

void JeuNet::endHand(std::vector<int> winners) {
    Winners = std::move(winners);
    // Each winner of a shared hand is credited with a round.
    for (int w : Winners) RoundWins[w] += 1;
    const JeuMessages& t = GameTexts();
    RoundText_ = joinNet(Winners) + " " +
                 (Winners.size() == 1 ? t.HasWonTheRound : t.HaveWonTheRound);
    RoundOver = true;
    PaintHands(true, true, true);
    // The first winner listed becomes LastWinner.
    LastWinner = Winners.front();
    // The game ends when any seat has three hand wins, and every seat with no win is a pig.
    if (RoundWins[0] >= 3 || RoundWins[1] >= 3 || RoundWins[2] >= 3) {
        // In this program's own seat order, as every list of names on its table.
        Pigs.clear();
        for (int s = 0; s < 3; ++s)
            if (RoundWins[s] == 0) Pigs.push_back(s);
        PostGameResult();
        PigText_.clear();
        if (!Pigs.empty()) {
            PigText_ = joinNet(Pigs) + " " + (Pigs.size() == 1 ? t.IsThePig : t.AreThePigs);
            const int len = static_cast<int>(PigText_.size());
            // The text is centred on ChainOriginX at 10 units per character: 20 characters start
            // 100 to its left.
            DrawText(PigText_, ChainOriginX - static_cast<int>(len * 10 / 2.0), 160);
        }
        GameOver = true;
    }
    // After the hand panels, which are cleared as they are painted: the line stays whole.
    const int len = static_cast<int>(RoundText_.size());
    DrawText(RoundText_, ChainOriginX - static_cast<int>(len * 10 / 2.0), 130);
    AllSeatsWon = RoundWins[0] > 0 && RoundWins[1] > 0 && RoundWins[2] > 0;
}

// Worked cases: Pigs {0, 2} with RoundWins[1] = 3 gives 0, and Pigs {0} gives 1. Pigs holding 1
// gives 3 before the wins are checked. Another seat winning while seat 1 is no pig gives 2.
int JeuNet::ResultCode() const {
    for (int p : Pigs)
        if (p == 1) return 3;
    if (RoundWins[1] >= 3) return Pigs.size() == 2 ? 0 : 1;
    return 2;
}

void JeuNet::PostGameResult() {
    const int wres = ResultCode();
    AddToCounter(Stats.Played, 1);
    if (wres == 0 || wres == 1) {
        AddToCounter(Stats.Won, 1);
        // Code 0 means two pigs were made, so two are counted; code 2 changes only Played.
        AddToCounter(Stats.PigsGiven, wres == 0 ? 2 : 1);
    } else if (wres == 3) {
        AddToCounter(Stats.Lost, 1);
    }
    LastResult = wres;
    // An unset PostResult is skipped, and no failure of the request reaches the game.
    if (PostResult) {
        try {
            PostResult(wres);
        } catch (...) {
            // The result request may fail in any way; the game goes on.
        }
    }
    platform::ChangeToProgramFolder();
    // The window that shows the game tells the failure once the game has ended; a window
    // that keeps a log of its own (the server) is told at once through Warn.
    StatisticsUnwritten = !WriteStatisticsFile(StatisticsFile, Stats);
    // StatisticsUnwritten stays set, so the window can read it later.
    if (StatisticsUnwritten && Warn) Warn("The statistics file " + StatisticsFile + " could not be written.");
}

} // namespace net
