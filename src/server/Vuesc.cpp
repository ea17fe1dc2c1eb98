/*
 * The dedicated server's main window and its window registry. The constructor builds the timers,
 * the lobby senders and session, the game-link host, the menus, pages, buttons, status bar and
 * tray menu. CreateServerWindows creates the other windows as its children and then calls
 * FormCreate, which sets the file paths, reads the statistics and settings, writes the settings
 * back and sets the start state. Both file saves report through WriteResult, which keeps one error
 * text per file. DestroyServerWindows deletes the main window and, with it, every child window,
 * then empties the registry.
 */
#include "platform/Latin1.h"
#include "server/Vuesc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTime>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "lobby/Replies.h"
#include "lobby/Stamps.h"
#include "lobby/UrlEncode.h"
#include "platform/MessageBox.h"
#include "platform/QtMessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SiteUrl.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "sharedwin/Captions.h"
#include "sharedwin/Latin1Input.h"
#include "sharedwin/QtColors.h"
#include "sharedwin/StatusLine.h"

namespace server {

using platform::Q;
using platform::S;

// A function-local static, built on first call and shared by every window. Handlers read its
// pointers and do nothing when one is still null, before creation or after DestroyServerWindows.
Forms& AppForms() {
    static Forms forms;
    return forms;
}

TForm1::TForm1() : QMainWindow(nullptr) {
    setObjectName("TForm1");
    setWindowTitle("MVT Server 1.6");
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(350, 340);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Centres the fixed 350×340 window by subtracting half its size from the screen centre.
        // For example, a centre of (960, 520) puts the top-left corner at (785, 350). Without a
        // primary screen the window stays where Qt places it.
        move(r.center() - QPoint(175, 170));
    }

    // Each timer is parented to the window, so Qt deletes it with the window. It runs from the
    // start only when `on` is set.
    const auto timer = [this](const char* name, int ms, bool on) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(ms);
        if (on) t->start();
        return t;
    };
    Timer1 = timer("Timer1", 100, true);
    Timer2 = timer("Timer2", 1000, false);
    Timer4 = timer("Timer4", 1000, false);
    TimeUp = timer("TimeUp", 60000, false);
    TimerError = timer("TimerError", 60000, false);
    // The interval is read from RetryDelayMs as it stands at construction. Because the timer is
    // single-shot, each failure schedules one retry, not a repeating series.
    TimerRetry = timer("TimerRetry", RetryDelayMs, false);
    TimerRetry->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(Timer4, &QTimer::timeout, this, &TForm1::Timer4Timer);
    connect(TimeUp, &QTimer::timeout, this, &TForm1::TimeUpTimer);
    connect(TimerError, &QTimer::timeout, this, &TForm1::TimerErrorTimer);
    connect(TimerRetry, &QTimer::timeout, this, &TForm1::TimerRetryTimer);

    Http = new lobby::Senders(this);
    Http->setObjectName("Http");
    // The session sends through the Http senders, so it must be created after them.
    // routeLobbyReplies needs both to exist.
    Session = new lobby::Session(*Http, this);
    Session->setObjectName("Session");
    routeLobbyReplies();

    WSocketServer1 = new net::GameLinkHost(*this, this);
    WSocketServer1->setObjectName("WSocketServer1");
    WSocketServer1->Banner = "Welcome to TcpSrv";
    WSocketServer1->OwnSeatPlaysItself = true;
    WSocketServer1->FrenchMoveLog = true;
    // Holds only the bare file name until FormCreate replaces it with the full path under the
    // program folder.
    WSocketServer1->StatisticsFile = StatsFileName;

    // Default handshake poster: it hands the URL to PostNotice and does not wait. TrayAvailable
    // asks Qt again on each call.
    GetInetFile = [this](const std::string& url) { PostNotice(this, url); };
    TrayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

    buildMenus();
    buildPages();
    // BitBtn1 and Button1 stay hidden until a game runs.
    BitBtn1 = new QPushButton("Send a message", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setToolTip("Send a message");
    BitBtn1->resize(110, 25);
    BitBtn1->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    Button1 = new QPushButton("Next round", this);
    Button1->setObjectName("Button1");
    Button1->setToolTip("Begin the next round");
    Button1->resize(105, 25);
    Button1->hide();
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    // A permanent status-bar widget, so later temporary status messages cannot cover the write
    // errors.
    WriteErrors = new QLabel(StatusBar1);
    WriteErrors->setObjectName("WriteErrors");
    WriteErrors->hide();
    StatusBar1->addPermanentWidget(WriteErrors);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Actions1 = PopupMenu1->addAction("Connect");
    Actions1->setObjectName("Actions1");
    Disconnect2 = PopupMenu1->addAction("Disconnect");
    Disconnect2->setObjectName("Disconnect2");
    PopupMenu1->addSeparator();
    Open1 = PopupMenu1->addAction("Open");
    Open1->setObjectName("Open1");
    PopupMenu1->addSeparator();
    Halt1 = PopupMenu1->addAction("Exit");
    Halt1->setObjectName("Halt1");
    // The tray's Connect and Disconnect entries start disabled.
    Actions1->setEnabled(false);
    Disconnect2->setEnabled(false);
    connect(Actions1, &QAction::triggered, this, &TForm1::Actions1Click);
    connect(Disconnect2, &QAction::triggered, this, &TForm1::Disconnect2Click);
    connect(Open1, &QAction::triggered, this, &TForm1::Open1Click);
    connect(Halt1, &QAction::triggered, this, &TForm1::Halt1Click);

    TrayIcon = new QSystemTrayIcon(this);
    TrayIcon->setObjectName("TrayIcon");
    TrayIcon->setToolTip("MVT Server - Running");
    TrayIcon->setIcon(AppIcon());
    setWindowIcon(AppIcon());
    TrayIcon->setContextMenu(PopupMenu1);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, &TForm1::TrayActivated);
}

TForm1::~TForm1() {
    // The game's lines go nowhere once the link is gone.
    CurrentGame.reset();
}

void TForm1::FormCreate() {
    // 1, 2: the minimise event (changeEvent), the start values.
    LoginChecked = false;
    IsHost = true;
    imgComp0->hide();
    imgComp1->hide();
    imgComp2->hide();
    titreJeu->clear();
    AccountAccepted = false;

    // 3: the program's folder.
    ProgramDir = platform::ProgramFolder() + "/";
    // Builds the program path from the folder plus ModelPath of the executable's file name. It
    // falls back to "mvtserver" when there is no application instance or ModelPath gives no value.
    ProgramPath = ProgramDir + (QCoreApplication::instance()
                                    ? platform::ModelPath(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                          .value_or("mvtserver")
                                    : std::string("mvtserver"));
    // Makes the program folder the working directory, so relative file operations resolve there.
    platform::ChangeToProgramFolder();
    IniFilePath = ProgramDir + IniFileName;
    StatsFilePath = ProgramDir + StatsFileName;
    WSocketServer1->StatisticsFile = StatsFilePath;

    // 4, 5: the login check's timer, then the statistics and settings files.
    Timer2->start();
    // If the statistics file cannot be read, it is written at once from the current statistics. On
    // a first run this creates the file.
    if (!ReadStaFile(StatsFilePath, AppStatistics())) SaveStaFile();
    ReadSettingsFile(IniFilePath, AppSettings());
    // Forced to 18 after the settings are read, whatever the file held. The save that follows
    // writes the settings back.
    CpuDelayTicks = 18;
    SaveIniFile();  // a failure is told by the save itself (history, status bar, one box)

    // 6, 7.
    Timer1->stop();
    Vuedesinformations1->setChecked(false);
    const std::string site = platform::SiteBaseUrl();
    HomePageUrl = site + "red/index.php";
    WebBaseUrl = site + "all/";

    // 8: the competitions list.
    ComboBox1->clear();
    // Entry 0 is the translated "(None competition)" and is selected at start.
    ComboBox1->addItem(Q("(" + Srv("None competition") + ")"));
    ComboBox1->setCurrentIndex(0);

    // 9, 10.
    AddHistory("MORVATEL Lauching");
    notConnectedState();
    PageControl1->setCurrentIndex(0);
}

void TForm1::AddHistory(const std::string& event) {
    Memo2->appendPlainText(Q(lobby::ShortDateText(QDate::currentDate()) + " - " +
                             lobby::ShortTimeText(QTime::currentTime()) + " : " + event));
}

bool TForm1::SaveIniFile() {
    platform::ChangeToProgramFolder();
    // The working directory is reset before each write, in case something changed it since
    // start-up.
    const bool written = WriteSettingsFile(IniFilePath, AppSettings());
    WriteResult(IniFileName, written);
    // The owner is told too, once the running handler has returned: the values stay in
    // force for this run only.
    if (!written)
        platform::ShowMessageOnceLater(
            this, IniFileName, [] { return Srv("Cannot write the file") + " " + IniFileName; }, platform::SiteCaption);
    return written;
}

void TForm1::SaveStaFile() {
    platform::ChangeToProgramFolder();
    WriteResult(StatsFileName, WriteStatisticsFile(StatsFilePath, AppStatistics()));
}

void TForm1::WriteResult(const std::string& file, bool written) {
    // The settings file gets one slot. Any other name counts as the statistics file.
    std::string& error = file == IniFileName ? iniWriteError_ : staWriteError_;
    if (written) {
        error.clear();
    } else {
        error = Srv("Cannot write the file") + " " + file;
        AddHistory(error);
    }
    // Beside the status text, so that no later status (Connect clears it) hides it.
    const std::string shown = iniWriteError_ + (iniWriteError_.empty() || staWriteError_.empty() ? "" : "; ") +
                              staWriteError_;
    WriteErrors->setText(Q(shown));
    WriteErrors->setVisible(!shown.empty());
}

// Menus ------------------------------------------------------------------------------------

void TForm1::Connect1Click() {
    // The pages are shown before Connect runs, so its results are visible. Disconnect1Click does
    // the same for Disconnect.
    PageControl1->show();
    ToolButton5Click();
}

void TForm1::Disconnect1Click() {
    PageControl1->show();
    ToolButton6Click();
}

void TForm1::Vuedesinformations1Click() {
    TForm4* info = AppForms().Form4;
    if (!info) return;
    // The information window's visibility follows the menu's check mark.
    info->setVisible(Vuedesinformations1->isChecked());
}

void TForm1::Quitter1Click() {
    // close() runs only on Yes, which leaves the rest of the shutdown to closeEvent.
    if (platform::ShowMessage(Srv("Do you really want to quit Morvatel ?"), platform::SiteCaption,
                              platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes)
        close();
}

void TForm1::Options1Click() {
    if (TForm8* options = AppForms().Form8) options->ShowNetwork();
}

void TForm1::Statistiques1Click() {
    if (TForm6* stats = AppForms().Form6) stats->OpenFromMenu();
}

void TForm1::VOREKGAMESHomePage1Click() {
    if (TForm2* about = AppForms().Form2) about->Label5Click();
}

void TForm1::VOREKDomino1Click() {
    if (TForm2* about = AppForms().Form2) about->ShowModal();
}

// The main block's windows ------------------------------------------------------------------

TForm1* CreateServerWindows() {
    // The windows built on the client's take their texts from the server's language.
    client::SetTextSource(Srv);
    Forms& f = AppForms();
    // The main window is created first because every later window takes it as parent.
    f.Form1 = new TForm1;
    f.Form2 = new TForm2(f.Form1);
    f.Form4 = new TForm4(f.Form1);
    f.Form8 = new TForm8(f.Form1);
    f.Form9 = new TForm9(f.Form1);
    f.Form12 = new TForm12(f.Form1);
    f.Form11 = new TForm11(f.Form1);
    f.Form6 = new TForm6(f.Form1);
    f.Form7 = new TForm7(f.Form1);
    // Runs after all windows exist, so every child's fields are covered.
    client::KeepLatin1(f.Form1);  // every field of every window: texts are Latin-1
    client::KeepStatusLine(f.Form1);  // the pointer over a menu leaves the status line alone
    // The main window reads its files once every window exists; the language window then
    // applies the language in force.
    f.Form1->FormCreate();
    // The language window's start-up follows the main window's, which has read the settings by
    // then.
    f.Form7->FormCreate();
    return f.Form1;
}

void DestroyServerWindows() {
    Forms& f = AppForms();
    delete f.Form1;  // the other windows are its children
    // Resets every pointer to null, so later lookups through AppForms find no dangling windows.
    f = Forms{};
    // Clears the text source set at creation.
    client::SetTextSource({});
}

void InstallMessageBoxes() { platform::InstallQtMessageBoxes(); }

} // namespace server
