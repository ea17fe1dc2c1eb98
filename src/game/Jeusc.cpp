/*
 * Runs one three-seat dominoes game: dealing, the first lead, each turn, the ends of rounds and of
 * the game, and the local player's statistics. A round goes Deal, then FirstLead, then TurnStep
 * until RoundOver; Deal clears TurnTaken, which FirstLead needs before it will lead a tile. A
 * round ends in EndRoundWith when a hand empties or every seat has passed, and that calls GameEnd
 * once a seat has three round wins. All drawing goes through the view, and each call is skipped
 * when the view is null, so the rules also run without a window.
 */
#include "game/Jeusc.h"

#include "game/JeuMessages.h"

// Built on first use and shared by every game.
JeuMessages& GameTexts() {
    static JeuMessages texts;
    return texts;
}

namespace {
// Seat 1 is the human and seats 0 and 2 are computer players, each loading its profile from
// "players/" plus its file name.
std::array<Joueur, 3> localSeats(const GameSetup& setup) {
    return {Joueur::CreateComputer("players/" + setup.ProfileFiles[0], 0, setup.UseRules),
            Joueur::CreateHuman("players/" + setup.ProfileFiles[1], 1, setup.UseRules),
            Joueur::CreateComputer("players/" + setup.ProfileFiles[2], 2, setup.UseRules)};
}
} // namespace

Jeu::Jeu(std::unique_ptr<JeuView> view, const GameSetup& setup)
    : Jeu(std::move(view), setup, localSeats(setup)) {}

Jeu::Jeu(std::unique_ptr<JeuView> view, const GameSetup& setup, std::array<Joueur, 3> seats)
    : View_(std::move(view)) {
    // Seats must be in place before Init, which copies their names into SeatNames.
    Seats = std::move(seats);
    Init(setup);
    if (View_) View_->GameCreated(*this);
}

void Jeu::Init(const GameSetup& setup) {
    IsNetworkGame = 0;
    BackgroundTexturePath = setup.BackgroundTexturePath;
    DominoesTexturePath = setup.DominoesTexturePath;
    BackDominoesTexturePath = setup.BackDominoesTexturePath;
    // Pack is already constructed as a member by now, so its tile size can be read.
    TileSize = Pack.TileSize;
    ModelTileSize = 500;
    ChainOriginX = 0;
    ChainOriginY = 60;
    LeftArmX = LeftArmY = RightArmX = RightArmY = LeftDirection = RightDirection = 0;
    LeftEnd = RightEnd = -1;
    Played.clear();
    Theme[ThemeTable] = setup.TableColor;
    Theme[ThemeDominoes] = setup.DominoesColor;
    Theme[ThemeDots] = setup.DominoesDotsColor;
    Theme[ThemeDominoesBack] = setup.DominoesBackColor;
    Theme[ThemeDominoesBorder] = setup.DominoesBorderColor;
    Theme[ThemeBackBorder] = setup.BackDominoesBorder;
    Theme[ThemeNormalText] = setup.NormalTextColor;
    Theme[ThemeLightedText] = setup.LightedTextColor;
    Theme[ThemeSelectedDomino] = setup.SelectedDominoColor;
    for (int i = 0; i < 3; ++i) SeatNames[i] = Seats[i].Name;
    GameOver = false;
    CameraPosition = {setup.CameraX, setup.CameraY, setup.CameraZ};
    CameraAngleX = setup.CameraAngleX;
    CameraAngleY = setup.CameraAngleY;
}

void Jeu::NewPack() {
    Pack = Paquet();
    // The chain starts at the middle of the view, or at 0 when there is no view.
    ChainOriginX = WindowWidth() / 2;
    ChainOriginY = 40;
    LeftArmX = LeftArmY = RightArmX = RightArmY = LeftDirection = RightDirection = 0;
    LeftEnd = RightEnd = -1;
    Played.clear();
    GameOver = false;
    // The opponents' hands are hidden again; seat 1's flag is left unchanged.
    HandView[0] = HandView[2] = false;
}

void Jeu::ResetScores() {
    RoundsDealt = 0;
    LastWinner = -1;
    RoundWins = {0, 0, 0};
}

void Jeu::SetStatistics(int played, int pigsGiven, int won, int lost) {
    Stats = Statistics{played, pigsGiven, won, lost};
}

void Jeu::PaintHands(bool s0, bool s1, bool s2) {
    if (View_) View_->PaintHands(*this, s0, s1, s2);
}

void Jeu::DrawText(const std::string& text, int x, int y) {
    if (View_) View_->DrawGameText(*this, text, x, y);
}

void Jeu::Deal() {
    Message.clear();
    RoundOver = false;
    LeftEnd = RightEnd = -1;
    ++RoundsDealt;
    for (Joueur& seat : Seats) seat.ClearHand();
    Pack.Shuffle();
    // Seven passes round the seats, seat 0 first in each, so 21 tiles leave the pack and each hand
    // holds seven.
    for (int n = 0; n < 7; ++n)
        for (Joueur& seat : Seats) seat.AddDomino(Pack.DrawDomino());
    PaintHands(HandView[0], true, HandView[2]);
    Message = GameTexts().AllTaken;
    StatusText = GameTexts().AllReceiving;
    // Cleared so that FirstLead will lead this round.
    TurnTaken = false;
}

void Jeu::FirstLead() {
    Message.clear();
    StatusText.clear();
    ChainOriginX = WindowWidth() / 2;
    ChainOriginY = 60;
    Passed = {false, false, false};
    // A turn already played this round means the lead is done.
    if (TurnTaken) return;

    // After the first round no tile is led: the previous round's first winner moves first, or seat
    // 0 when LastWinner is still -1.
    if (RoundsDealt != 1) {
        SeatToMove = LastWinner >= 0 && LastWinner <= 2 ? LastWinner : 0;
        HandView[0] = HandView[2] = false;
        return;
    }

    // The holder of the highest double leads it.
    int leadSeat = -1, leadIndex = -1;
    // Doubles are tried from 6-6 downward, across seats 0 to 2 for each value; the inner break and
    // the leadSeat test in both outer loops stop at the first one found. Example: if nobody holds
    // 6-6 and seat 2 holds 5-5, seat 2 leads 5-5 and seat 0 moves next.
    for (int v = 6; v >= 0 && leadSeat < 0; --v)
        for (int s = 0; s < 3 && leadSeat < 0; ++s)
            for (int i = 0; i < Seats[s].HandCount; ++i)
                if (Seats[s].Hand[i].Value1 == v && Seats[s].Hand[i].Value2 == v) {
                    leadSeat = s;
                    leadIndex = i;
                    break;
                }

    const JeuMessages& t = GameTexts();
    if (leadSeat >= 0) {
        // The message is built while the tile is still at leadIndex in the hand; TakeDomino below
        // takes it out.
        Message = Seats[leadSeat].Name + " " + t.PlaysDouble + " " +
                  std::to_string(Seats[leadSeat].Hand[leadIndex].Value1);
    } else {
        // No double in any hand (all seven are among the unused tiles): the heaviest tile
        // leads, the first found in seat and hand order on a tie.
        int best = -1;
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < Seats[s].HandCount; ++i)
                if (Seats[s].Hand[i].PipSum() > best) {
                    best = Seats[s].Hand[i].PipSum();
                    leadSeat = s;
                    leadIndex = i;
                }
        const Domino& d = Seats[leadSeat].Hand[leadIndex];
        Message = Seats[leadSeat].Name + " " + t.Plays + " " + std::to_string(d.Value1) + " " +
                  t.Of + " " + std::to_string(d.Value2);
    }
    PlaceDomino(Seats[leadSeat].TakeDomino(leadIndex));
    PaintHands(HandView[0], true, HandView[2]);
    if (View_) View_->PauseAfterFirstLead(*this);
    SeatToMove = (leadSeat + 1) % 3;
}

void Jeu::TurnStep() {
    Message.clear();
    StatusText.clear();
    // Marks the round as under way, so a later FirstLead leads nothing.
    TurnTaken = true;
    SeatPassed = false;
    if (RoundOver || GameOver) return;

    Joueur& seat = Seats[SeatToMove];
    const DominoJoue move = seat.Play(LeftEnd, RightEnd, Played);
    const JeuMessages& t = GameTexts();
    if (move.IsTile()) {
        PlaceDomino(move);
        Message = seat.Name + " " + t.Plays + " " + std::to_string(move.Tile.Value1) + " " + t.Of +
                  " " + std::to_string(move.Tile.Value2);
        TilePlayed = true;
    }
    // A seat that plays clears its pass flag, so the round is blocked only when each seat's latest
    // move was a pass.
    Passed[SeatToMove] = false;
    if (move.Passed) {
        Passed[SeatToMove] = true;
        Message = seat.Name + " " + t.Sulks;
        TilePlayed = false;
        SeatPassed = true;
    }
    // No repaint while the seat is waiting and has made no move yet.
    if (!(seat.Waiting && move.NoMoveYet)) PaintHands(HandView[0], true, HandView[2]);

    // The empty hand is checked before the blocked test, so a seat that plays its last tile wins
    // alone.
    if (seat.HandCount == 0) {
        EndRoundWith({SeatToMove});
        return;
    }
    if (Passed[0] && Passed[1] && Passed[2]) {
        ScoreBlockedRound();
        return;
    }
    // A seat that has made no move yet keeps the turn, and the next TurnStep asks it again.
    if (!move.NoMoveYet) SeatToMove = (SeatToMove + 1) % 3;
}

void Jeu::ScoreBlockedRound() { EndRoundWith(BlockedWinners({0, 1, 2})); }

std::vector<int> Jeu::BlockedWinners(const std::array<int, 3>& order) const {
    std::array<int, 3> sums{};
    for (int s = 0; s < 3; ++s) sums[s] = Seats[s].HandSum();
    // Each seat is compared only with the current first winner; every listed winner ties with it,
    // so that is enough. Example with order {0,1,2}, sums {10,7,7} and tile counts {3,2,2}: seat 1
    // replaces seat 0, then seat 2 ties with it and joins, giving {1,2}.
    std::vector<int> winners{order[0]};
    for (int i = 1; i < 3; ++i) {
        const int s = order[i];
        const int w = winners.front();
        if (sums[s] < sums[w] ||
            (sums[s] == sums[w] && Seats[s].HandCount < Seats[w].HandCount))
            winners = {s};
        else if (sums[s] == sums[w] && Seats[s].HandCount == Seats[w].HandCount)
            winners.push_back(s);
    }
    return winners;
}

void Jeu::EndRoundWith(std::vector<int> winners) {
    Winners = std::move(winners);
    // A shared round counts one win for each of its winners.
    for (int w : Winners) RoundWins[w] += 1;
    const JeuMessages& t = GameTexts();
    RoundText_ = JoinNames(Winners) + " " +
                 (Winners.size() == 1 ? t.HasWonTheRound : t.HaveWonTheRound);
    RoundOver = true;
    // The hand panels are cleared as they are painted: the round's message comes after
    // them, so that it stays whole where it reaches over the side panels.
    PaintHands(true, true, true);
    // The first listed winner leads the next round.
    LastWinner = Winners.front();
    // Three round wins end the game; GameEnd draws the pig text and saves the statistics before
    // the round text is drawn below.
    if (RoundWins[0] == 3 || RoundWins[1] == 3 || RoundWins[2] == 3) GameEnd();
    const int len = static_cast<int>(RoundText_.size());
    // Centred at about 10 pixels a character: a 30-character text on an 800-pixel view starts at x
    // = 400 - 150 = 250.
    DrawText(RoundText_, static_cast<int>(WindowWidth() / 2.0 - 10.0 * len / 2.0), 130);
    AllSeatsWon = RoundWins[0] > 0 && RoundWins[1] > 0 && RoundWins[2] > 0;
}

std::string Jeu::JoinNames(const std::vector<int>& seats) const {
    std::string text;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // Example: seats {0,2} give seat 0's name, the And word, then seat 2's name, with a space
        // on each side of the word.
        if (i > 0) text += " " + GameTexts().And + " ";
        text += Seats[seats[i]].Name;
    }
    return text;
}

void Jeu::GameEnd() {
    Pigs.clear();
    // The pigs are the seats with no round win in the game.
    for (int s = 0; s < 3; ++s)
        if (RoundWins[s] == 0) Pigs.push_back(s);
    PigText_.clear();
    if (!Pigs.empty()) {
        PigText_ = JoinNames(Pigs) + " " +
                   (Pigs.size() == 1 ? GameTexts().IsThePig : GameTexts().AreThePigs);
        const int len = static_cast<int>(PigText_.size());
        // Centred on ChainOriginX, which FirstLead sets to half the view width.
        DrawText(PigText_, ChainOriginX - static_cast<int>(10.0 * len / 2.0), 160);
    }
    SaveStatistics();
    GameOver = true;
}

void Jeu::SaveStatistics() {
    bool localIsPig = false;
    for (int p : Pigs)
        if (Seats[p].SeatIndex == 1) localIsPig = true;
    AddToCounter(Stats.Played, 1);
    if (localIsPig) {
        AddToCounter(Stats.Lost, 1);
    } else if (RoundWins[1] == 3) {
        AddToCounter(Stats.Won, 1);
        // Two when Pigs holds two seats, else one.
        AddToCounter(Stats.PigsGiven, Pigs.size() == 2 ? 2 : 1);
    }
    // A failed write keeps the counters in memory and sets the flag for the window.
    StatisticsUnwritten = !WriteStatisticsFile(StatisticsFile, Stats);
}
