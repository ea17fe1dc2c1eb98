#pragma once
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "client/MainGameLink.h"
#include "client/QtClipPlayer.h"
#include "client/Voices.h"
#include "game/Jeusc.h"
#include "game/Statistics.h"
#include "tableview/TableView.h"
#include "net/GameLinkGuest.h"
#include "net/GameLinkHost.h"
#include "platform/HttpComponent.h"

class QToolBar;

namespace client {

class TForm1;

// The drawing area of the main window: shows the window surface and hands the mouse to the
// main window's handlers. Window coordinates in the game are this widget's coordinates.
class TableArea : public QWidget {
    Q_OBJECT
public:
    explicit TableArea(TForm1& owner);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    TForm1& owner_;
};

// "MORVATEL Dominoes 3D": the main window. It owns the current game, the game loop's timers,
// the menus and tool buttons, the seats' voices and the surface the table is drawn on.
class TForm1 : public QMainWindow, public TableSurface {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Start-up and close.
    void FormCreate();
    void FormShow();
    void Timer2Timer();
    void Timer3Timer();
    void Quitter1Click();
    void SaveStaFile();

    // The game loop.
    void NouvellePartieLocal();
    void Timer1Timer();
    // A game marked over outside the tick (a time-out, a lost link, the user's stop): the
    // tick runs once more, also between two hands where it rests, and drops or keeps it.
    void GameEnded();
    // What the turn clock TimeUp waits for in a network game: the local player's move (its
    // seat to move in a running hand, no move handed over yet), or a guest's request for the
    // next hand (the hand over, the game not, nothing asked yet).
    bool LocalMoveAwaited() const;
    bool NextHandAwaited() const;
    void Button1Click();
    void Ecriremessage(std::string& text);

    // Mouse play, in drawing-area coordinates.
    void FormMouseDown(int x, int y);
    void FormMouseUp(int x, int y);
    void FormDblClick(int x, int y);
    // The hand slot of the local player's hand under a point, or -1.
    int HandSlotAt(int x, int y) const;
    // The window x at the centre of hand slot i.
    int HandSlotCentreX(int i) const;

    // Painting.
    void FormPaint();
    void FormResize();

    // Network games over the game link. The host listens on "Server port" for its
    // opponents (the lobby's accepted players); a guest connects to its host.
    bool ServerEntameJeu(const std::array<net::LobbySlot, 2>& opponents, const std::string& ownAddress);
    void ClientEntameJeu(const std::string& hostAddress, int hostPort, const std::string& ownAddress);
    void CloseGameSockets();
    // The local seat's chat line to the other side of the link.
    void SendChat(const std::string& text);
    GameSetup CurrentGameSetup() const;
    std::unique_ptr<JeuView> MakeTableView();
    void FillTable() { fillClientArea(CurrentTableColor); }
    void PlaceNetworkButtons();

    // Network controls: the two time-outs, the lobby's menu items, the opponents' pictures
    // and the network page of the options window.
    void TimeUpTimer();
    void TimerErrorTimer();
    void Connect1Click();
    void Disconnect1Click();
    void UpdateNetOptionsForm(bool enable);
    void OpenNetworkOptions();
    void HideCompetitionPictures();
    void ApplyPictureProxy();
    // Asks NMHTTPA and NMHTTPB for the pictures of local seats 0 and 2.
    void FetchNetPictures(Jeu& game);
    // Shows on seats 0 and 2 the opponents' pictures as they were decoded when they arrived.
    void ReloadNetPictures(Jeu& game);
    // The network game the pictures were asked for is gone: the requests still on their way
    // are aborted and the pictures forgotten.
    void ForgetNetPictures();
    void NMHTTPASuccess(const QByteArray& body);
    void NMHTTPBSuccess(const QByteArray& body);
    void NMHTTPAFailure();
    void NMHTTPBFailure();
    // Mouse and keyboard of the main window off while a modal tool window is open.
    void SetInputEnabled(bool enabled);

    // Menus.
    void UpdateToolBar();
    void ChangeTheme(int index);
    void ChangeLanguage(int index);
    // After a language is applied: every caption and hint of every window, and the status.
    void LanguageApplied();
    void RglesCommandes1Click();
    void Editiondesjoueurs1Click();
    void Statistiques1Click();
    void Vuedesinformations1Click();
    void NouvellePartie1Click();
    void Controleduson1Click();

    // The web banner: made after the first paint; its page's arrival enables the online
    // controls once (Banner.cpp).
    static constexpr int BannerWidth = 468, BannerHeight = 60;
    void GoPub(const std::string& address);
    // Gives the native window the maximised state the window had, when it lost it (a new
    // native window, made for the browser engine's views, starts in its normal state).
    void RestoreNativeState(Qt::WindowStates before);
    void PUBProgressChange(const std::string& title);
    void AreaPainted();

    // TableSurface
    platform::Bitmap& Surface() override { return Surface_; }
    void SurfaceChanged() override;
    void PauseBriefly() override;
    void TellFailure(const std::string& message) override;

    int W() const;
    int H() const;

    std::unique_ptr<Jeu> CurrentGame;
    int SelectedHandIndex = -1;
    Statistics Stats;
    int CurrentTableColor = 0x005500;
    int CpuDelayCountdown = 0;
    bool GameAborted = false;
    bool LocalAbandon = false;
    bool FinalResultShown = false;  // the result of a game's last round has been shown
    std::string WebPagesBaseUrl, BannerUrl, WebBaseUrl, FilesBaseUrl, BrowserHomeUrl;
    bool BannerDone = false;
    std::string CurrentBackgroundTexture;

    // Controls, named as the tests find them.
    TableArea* Area;
    QTimer *Timer1, *Timer2, *Timer3, *TimeUp, *TimerError;
    QPushButton* Button1;
    QPushButton* BitBtn1;
    QLabel* Image1;
    QLabel *imgComp0, *imgComp1, *imgComp2, *imgCompx;
    QLabel* titreJeu;
    QStatusBar* StatusBar1;
    QMenu *Partie1, *Vue1, *Plug1, *Aproposdenous1, *thmes1, *Language1;
    QAction *NewGame1, *Connect1, *Disconnect1, *Vuedesinformations1, *Quitter1;
    QAction *Seconnecter1, *Web1, *NouvellePartie1, *Controleduson1, *Statistiques1, *Options1;
    QAction *hmes1, *lchargerdesjoueurs1, *Downloadlanguages1, *heOnlineGuide1;
    QAction *VOREKGAMESHomePage1, *Community1, *Editiondesjoueurs1, *RglesCommandes1, *VOREKDomino1;
    QToolButton *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton7;
    platform::HttpComponent *NMHTTPA, *NMHTTPB;
    std::array<std::string, 2> NetPictureFile;  // the pictures of local seats 0 and 2 in players/net
    // Those pictures, decoded once when they arrived (none before, or when they were not real).
    std::array<std::optional<platform::Bitmap>, 2> NetPicture;
    QWidget* PubArea = nullptr;  // the banner's place on the top panel
    QLabel* Panel4 = nullptr;    // covers the banner until its page has arrived
    QWidget* PUB = nullptr;      // the banner view; none without the browser engine

    Voices Voice;
    QtClipPlayer MP0, MP1, MP2, MP4;
    ClipPlayer* Music = &MP4;  // the music player (tests put a recording one here)

    MainGameLink Link{*this};
    std::unique_ptr<net::GameLinkHost> GameHost;
    std::unique_ptr<net::GameLinkGuest> GameGuest;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildBannerPanel(QToolBar* panel);
    void EnableOnlineControls();
    void OfferUpdate(const std::string& version);
    std::unique_ptr<Jeu> newLocalGame();
    void fillClientArea(int colour);
    void drawSeatNames();
    void paintPickedTileAndDropBoxes(int x);
    void drawRoundTexts(int brushColour);
    void handOver(int end);
    void followTurnClock();
public:
    // The one writer of the status line; the line keeps its text until the program writes
    // another (the pointer over a menu does not replace it).
    void setStatus(const std::string& text);
    // The text the status line shows.
    const std::string& StatusLine() const { return statusLine_; }

private:
    void logResult();
    void resizeSurface();
    void placeInformationWindow(bool itMoved);
    void netPictureArrived(int slot, const QByteArray& body);
    void netPictureFailed(int slot);

    platform::Bitmap Surface_;
    std::string statusLine_;
    // The status line asks for the next-round button, and nothing has been written since.
    bool askingForNextRound_ = false;
    bool shownOnce_ = false;
    bool bannerStarted_ = false;
    // The information window keeps its place by the main window (placed again as the frames
    // and the maximised size arrive) until the user moves it.
    bool infoFollows_ = true;
    bool infoPlacing_ = false;
    bool infoPlacePending_ = false;
    bool infoPlacedOnce_ = false;
    bool infoPlacedFramed_ = false;  // placed while both windows had their frames
    QPoint infoPlacedAt_;
};

// Opens a QMessageBox for platform::ShowMessage; installed by the program's main block.
void InstallMessageBoxes();

} // namespace client
