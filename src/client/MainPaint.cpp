// Painting of the main window: the table, the hands, the picked tile with its drop boxes
// and the round's result.
#include "settings/Settings.h"
#include "client/Vuesc.h"
#include "game/JeuMessages.h"

namespace client {

// Every paint lays out the whole picture in this order: the chat button is placed 250 pixels above
// the bottom edge, the background is filled, then the table, the hands, the picked tile with its
// boxes and the round's result are drawn, and SurfaceChanged publishes the surface once at the
// end.
void TForm1::FormPaint() {
    BitBtn1->move(BitBtn1->x(), H() - 250);
    fillClientArea(CurrentTableColor);
    // With no game, only the table colour is shown.
    if (!CurrentGame) return;
    CurrentGame->RedrawTable();
    CurrentGame->PaintHands();
    // When no tile is picked, SelectedHandIndex is negative and paintPickedTileAndDropBoxes
    // returns before it uses this x.
    paintPickedTileAndDropBoxes(HandSlotCentreX(SelectedHandIndex));
    // The result texts are drawn over the game's own table colour from its theme.
    drawRoundTexts(CurrentGame->Theme[Jeu::ThemeTable]);
    SurfaceChanged();
}

void TForm1::FormResize() {
    BitBtn1->move(BitBtn1->x(), H() - 188);
    Button1->move(W() / 2 - 52, H() - 130);
    // The surface is resized before it is filled, so the fill covers the new area.
    resizeSurface();
    if (!CurrentGame) {
        fillClientArea(CurrentTableColor);
        return;
    }
    // The game is given the new size before it redraws, so the table is laid out for the resized
    // window.
    CurrentGame->SetViewWidth(W());
    CurrentGame->SetViewHeight(H());
    fillClientArea(CurrentTableColor);
    CurrentGame->RedrawTable();
    CurrentGame->PaintHands();
    paintPickedTileAndDropBoxes(HandSlotCentreX(SelectedHandIndex));
    drawRoundTexts(CurrentTableColor);
    SurfaceChanged();
}

// The picked tile at window x (x < 0: already painted) and a dash-dot-dot box around each
// drop marker the tile fits, left first.
void TForm1::paintPickedTileAndDropBoxes(int x) {
    Jeu& g = *CurrentGame;
    const Joueur& seat = g.Seats[g.SeatToMove];
    // Nothing is drawn when nothing is picked (-1, or -2 after a double-click) or when the index
    // is past the hand.
    if (SelectedHandIndex < 0 || SelectedHandIndex >= seat.HandCount) return;
    const Domino& tile = seat.Hand[SelectedHandIndex];
    // PaintDominoAt takes positions from the chain's origin. For example, a slot centre at x 300
    // with ChainOriginX 100 paints at 200.
    if (x >= 0) g.PaintDominoAt(tile, x - g.ChainOriginX, H() - 175 - g.ChainOriginY, 1);
    platform::Canvas& c = Surface().GetCanvas();
    c.SetPenStyle(platform::PenStyle::DashDotDot);
    c.SetPenColor(AppSettings().SelectedDominoColor);
    for (bool left : {true, false}) {
        if (!tile.Fits(left ? g.LeftEnd : g.RightEnd)) continue;
        int cx = 0, cy = 0;
        // An end whose marker has no centre yet, or a game with no view, gets no box.
        if (!g.View() || !g.View()->MarkerCentre(left, cx, cy)) continue;
        // The box is 80 by 80 around the marker. For a centre of (200,150), the corners are
        // (240,190), (240,110), (160,110) and (160,190).
        c.MoveTo(cx + 40, cy + 40);
        c.LineTo(cx + 40, cy - 40);
        c.LineTo(cx - 40, cy - 40);
        c.LineTo(cx - 40, cy + 40);
        c.LineTo(cx + 40, cy + 40);
    }
    // The solid pen is restored so later drawing is not dashed.
    c.SetPenStyle(platform::PenStyle::Solid);
}

void TForm1::drawRoundTexts(int brushColour) {
    Jeu& g = *CurrentGame;
    // Texts are drawn only once the round is over and has at least one winner.
    if (!g.RoundOver || g.Winners.empty()) return;
    platform::Canvas& c = Surface().GetCanvas();
    const auto previous = c.GetTextBackground();
    c.SetFontSize(15);
    c.SetBrushColor(brushColour);
    c.SetTextBackground(platform::TextBackground::Transparent);
    c.SetFontColor(0);  // black, as the names were last drawn: the results set no colour
    const JeuMessages& t = GameTexts();
    const std::string winners = g.JoinNames(g.Winners) + " " +
                                (g.Winners.size() == 1 ? t.HasWonTheRound : t.HaveWonTheRound);
    // Each character is reckoned as 10 pixels wide. A 30-character line in an 800-pixel window
    // starts at 400 - 150 = 250.
    c.TextOut(static_cast<int>(W() / 2.0 - 10.0 * winners.size() / 2.0), 130, winners);
    if (!g.Pigs.empty()) {
        const std::string pigs =
            g.JoinNames(g.Pigs) + " " + (g.Pigs.size() == 1 ? t.IsThePig : t.AreThePigs);
        // The pigs' line is centred on the chain's origin rather than on the window.
        c.TextOut(g.ChainOriginX - static_cast<int>(10.0 * pigs.size() / 2.0), 160, pigs);
    }
    // The earlier text background, the size-10 font and black are put back for the next drawing.
    c.SetTextBackground(previous);
    c.SetFontSize(10);
    c.SetFontColor(0);
}

} // namespace client
