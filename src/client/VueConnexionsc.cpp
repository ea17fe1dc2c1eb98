// The lobby window: its controls, their looks logged in and out, its texts in the language in
// force, and its close. The session and its polling are in LobbySession.cpp, the received
// messages in LobbyMessages.cpp, the user grid in LobbyUserGrid.cpp, and the handshake that
// turns an invitation into a game in LobbyHandshake.cpp.
#include "client/VueConnexionsc.h"

#include <QCloseEvent>
#include <QHeaderView>

#include "sharedwin/CopyKey.h"
#include "sharedwin/Captions.h"
#include "client/Forms.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "client/UiText.h"
#include "client/WindowHooks.h"
#include "client/Vuesc.h"

namespace client {

namespace {

template <class W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* c = new W(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const std::string& caption, int x, int y, int w,
                    const std::string& suffix = {}) {
    auto* b = make<QPushButton>(parent, name, x, y, w, 25);
    SetCaption(b, caption, suffix);
    return b;
}

} // namespace

TForm14::TForm14(TForm1* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint), main_(mainWindow) {
    setObjectName("TForm14");
    SetCaption(this, "Connection Form");
    resize(620, 430);

    ComboBox1 = make<QComboBox>(this, "ComboBox1", 8, 8, 220, 24);
    radioType = make<QComboBox>(this, "radioType", 236, 8, 100, 24);
    SetItems(radioType, {"Server", "Client"});
    ToolButton5 = make<QToolButton>(this, "ToolButton5", 344, 8, 110, 24);
    SetCaption(ToolButton5, "Connect");
    ToolButton6 = make<QToolButton>(this, "ToolButton6", 460, 8, 130, 24);
    SetCaption(ToolButton6, "Disconnect");
    SetHint(ComboBox1, "Choose the competition");
    SetHint(radioType, "Choose your status");
    SetHint(ToolButton5, "Connect");
    SetHint(ToolButton6, "Disconnect");

    GridUsers = make<QTableWidget>(this, "GridUsers", 8, 40, 420, 200);
    GridUsers->setColumnCount(6);
    GridUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    GridUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridUsers->verticalHeader()->hide();
    GridUsers->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {96, 62, 52, 56, 112, 40};
    for (int c = 0; c < 6; ++c) GridUsers->setColumnWidth(c, widths[c]);
    setHeaders();

    EditSearch = make<QLineEdit>(this, "EditSearch", 8, 248, 140, 24);
    BitBtn4 = button(this, "BitBtn4", "Search", 152, 248, 84);
    SetHint(BitBtn4, "Search");
    ButtonInvite = button(this, "ButtonInvite", "Invite", 240, 248, 90);
    ButtonSend = button(this, "ButtonSend", "Send", 336, 248, 90, "...");

    GroupBox2 = make<QGroupBox>(this, "GroupBox2", 436, 40, 176, 208);
    SetCaption(GroupBox2, "Opponents");
    ListBox2 = make<QListWidget>(GroupBox2, "ListBox2", 8, 22, 160, 178);

    GroupBox1 = make<QGroupBox>(this, "GroupBox1", 8, 280, 604, 142);
    SetCaption(GroupBox1, "Received messages");
    MemoReceived = make<QPlainTextEdit>(GroupBox1, "MemoReceived", 8, 22, 420, 80);
    MemoReceived->setReadOnly(true);
    CopyKeyCopies(MemoReceived);
    BitBtn6 = button(GroupBox1, "BitBtn6", "Previous", 8, 108, 80);
    BitBtn5 = button(GroupBox1, "BitBtn5", "Next", 94, 108, 80);
    Label7 = make<QLabel>(GroupBox1, "Label7", 184, 108, 240, 25);
    ButtonAnswer = button(GroupBox1, "ButtonAnswer", "Answer", 436, 22, 160);
    Button3 = button(GroupBox1, "Button3", "Accept", 436, 52, 160);
    Button4 = button(GroupBox1, "Button4", "Refuse", 436, 82, 160);
    SetHint(Button3, "Accept");
    SetHint(Button4, "Refuse");

    Timer4 = new QTimer(this);
    Timer4->setObjectName("Timer4");
    Timer4->setInterval(1000);

    // The process's one set of lobby senders; this window reads their replies through its
    // session, which drops those of any other session than the one open.
    Http = &lobby::AppSenders();
    session_ = new lobby::Session(*Http, this);

    connect(radioType, &QComboBox::currentIndexChanged, this, &TForm14::radioTypeChange);
    connect(ToolButton5, &QToolButton::clicked, this, &TForm14::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TForm14::ToolButton6Click);
    connect(Timer4, &QTimer::timeout, this, &TForm14::Timer4Timer);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm14::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm14::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm14::BitBtn6Click);
    connect(ButtonSend, &QPushButton::clicked, this, &TForm14::ButtonSendClick);
    connect(ButtonAnswer, &QPushButton::clicked, this, &TForm14::ButtonAnswerClick);
    connect(ButtonInvite, &QPushButton::clicked, this, &TForm14::ButtonInviteClick);
    connect(Button3, &QPushButton::clicked, this, &TForm14::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm14::Button4Click);
    connect(session_, &lobby::Session::Replied, this, &TForm14::replied);
    connect(session_, &lobby::Session::Failed, this, [this](int code, const QString&) {
        if (quiet_.erase(code)) return;
        // The account checks of the banner, a page and the options window (00) fail
        // silently; only the check that a Connect waits for tells the user.
        if (code == 0 && !connectAfterCheck_) return;
        NMHTTP1Failure(code);
    });
    // A page's "Logging " title logs in only while Connect can be pressed (not logged in).
    SetLobbyLoggedInQuery([this] { return !ToolButton5->isEnabled(); });
    FormCreate();
}

TForm14::~TForm14() {
    SetLobbyLoggedInQuery({});
    // Nothing a request of this window started reaches a later window.
    for (int code : lobby::Senders::Codes) Http->Component(code).Abort();
}

TForm1& TForm14::main() { return *main_; }

std::string TForm14::webBase() const { return main_->WebBaseUrl; }

void TForm14::FormCreate() {
    noCompetitions();
    ToolButton5->setEnabled(true);
    ToolButton6->setEnabled(false);
    Timer4->stop();
    disconnectedLook();
    radioType->setCurrentIndex(AppSettings().BeServer == 1 ? 0 : 1);
    IsHost = radioType->currentIndex() == 0;
    hide();
}

void TForm14::radioTypeChange() { IsHost = radioType->currentIndex() == 0; }

void TForm14::noCompetitions() {
    ComboBox1->clear();
    ComboBox1->addItem(Q("(" + Ui("None competition") + ")"));
    ComboBox1->setCurrentIndex(0);
    noCompetition_ = true;
}

void TForm14::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    // The texts the window writes itself, besides its captions.
    if (noCompetition_ && ComboBox1->count() == 1) ComboBox1->setItemText(0, Q("(" + Ui("None competition") + ")"));
    if (firstCellKey_) setCell(1, 0, Ui(firstCellKey_));
}

void TForm14::setHeaders() {
    SetHeaders(GridUsers, {"Nickname", "Country", "Kind", "State", "Connected since", "Port"});
}

void TForm14::disconnectedLook() {
    setHeaders();
    radioType->setEnabled(true);
    ComboBox1->setEnabled(true);
    GridUsers->setEnabled(false);
    GridUsers->clearContents();
    GridUsers->setRowCount(1);
    firstCell(NotConnected);
    for (QWidget* c : std::initializer_list<QWidget*>{EditSearch, BitBtn4, ButtonInvite, ButtonSend, GroupBox2,
                                                      ListBox2, GroupBox1, MemoReceived, Label7, BitBtn6,
                                                      BitBtn5, Button3, Button4, ButtonAnswer})
        c->setEnabled(false);
    MemoReceived->clear();
    OpponentCount = 0;
    ListBox2->clear();
}

void TForm14::loggedInLook() {
    setHeaders();
    ToolButton5->setEnabled(false);
    main().Connect1->setEnabled(false);
    main().UpdateNetOptionsForm(false);
    ToolButton6->setEnabled(true);
    main().Disconnect1->setEnabled(true);
    radioType->setEnabled(false);
    ComboBox1->setEnabled(false);
    for (QWidget* c : std::initializer_list<QWidget*>{GridUsers, EditSearch, BitBtn4, GroupBox2, ListBox2, MemoReceived})
        c->setEnabled(true);
    for (QWidget* c : std::initializer_list<QWidget*>{ButtonInvite, GroupBox1, Label7, BitBtn6, BitBtn5, Button3,
                                                      Button4, ButtonAnswer, ButtonSend})
        c->setEnabled(false);
}

void TForm14::enableConnect(bool connectEnabled) {
    ToolButton5->setEnabled(connectEnabled);
    main().Connect1->setEnabled(connectEnabled);
}

void TForm14::FormCloseQuery() {
    // Closing the window leaves the lobby, also while the log-in is on its way (the site may
    // list the player already); nothing is sent when not logged in. A check that a Connect
    // waits for no longer connects.
    connectAfterCheck_ = false;
    if (LoggedIn() || LoggingIn()) ToolButton6Click();
    main().Seconnecter1->setChecked(false);
}

void TForm14::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    QWidget::closeEvent(event);
}

} // namespace client
