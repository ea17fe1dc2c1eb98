// The main window's controls: its menus, tool bars and pages, and the looks of the lobby
// controls (connected or not, the user grid, the message controls) in the language in force.
#include <QHeaderView>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/Latin1.h"
#include "platform/MessageBox.h"
#include "platform/SiteUrl.h"
#include "server/ServerLanguage.h"
#include "server/Vuesc.h"

namespace server {

using platform::Q;

namespace {
// The status bar's waiting text as last shown, kept on the bar.
constexpr const char* WaitingTextProperty = "waitingText";
} // namespace

// The captions set here show until ApplyLanguage replaces them. Shortcuts, the checkable
// information view and the disabled site entry are set only here. setConnectEnabled,
// setDisconnectEnabled and ApplyLanguage also use Actions1, Disconnect2 and Halt1, which must
// exist before those run.
void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    PartieMenu = bar->addMenu("Partie");
    Partie1 = PartieMenu->menuAction();
    Partie1->setObjectName("Partie1");
    CompetitionsMenu = PartieMenu->addMenu("WEB Competitions");
    Competitions1 = CompetitionsMenu->menuAction();
    Connect1 = CompetitionsMenu->addAction("Connect");
    Connect1->setObjectName("Connect1");
    Connect1->setShortcut(QKeySequence("Ctrl+C"));
    Disconnect1 = CompetitionsMenu->addAction("Disconnect");
    Disconnect1->setObjectName("Disconnect1");
    Disconnect1->setShortcut(QKeySequence("Ctrl+D"));
    Vuedesinformations1 = PartieMenu->addAction("Vue des informations");
    Vuedesinformations1->setObjectName("Vuedesinformations1");
    Vuedesinformations1->setShortcut(QKeySequence("Ctrl+I"));
    Vuedesinformations1->setCheckable(true);
    PartieMenu->addSeparator();
    Quitter1 = PartieMenu->addAction("Quitter");
    Quitter1->setObjectName("Quitter1");

    OptionsMenu = bar->addMenu("Options");
    Options1 = OptionsMenu->addAction("Preferences...");
    Options1->setObjectName("Options1");
    Options1->setShortcut(QKeySequence("Ctrl+P"));
    Statistiques1 = OptionsMenu->addAction("Statistiques...");
    Statistiques1->setObjectName("Statistiques1");

    HelpMenu = bar->addMenu("&?");
    VOREKGAMESHomePage1 = HelpMenu->addAction(platform::SiteCaption);
    VOREKGAMESHomePage1->setObjectName("VOREKGAMESHomePage1");
    // The site entry starts disabled, and nothing in this file enables it.
    VOREKGAMESHomePage1->setEnabled(false);
    VOREKDomino1 = HelpMenu->addAction("A propos de MORVATEL");
    VOREKDomino1->setObjectName("VOREKDomino1");

    connect(Connect1, &QAction::triggered, this, &TForm1::Connect1Click);
    connect(Disconnect1, &QAction::triggered, this, &TForm1::Disconnect1Click);
    connect(Vuedesinformations1, &QAction::triggered, this, &TForm1::Vuedesinformations1Click);
    connect(Quitter1, &QAction::triggered, this, &TForm1::Quitter1Click);
    connect(Options1, &QAction::triggered, this, &TForm1::Options1Click);
    connect(Statistiques1, &QAction::triggered, this, &TForm1::Statistiques1Click);
    connect(VOREKGAMESHomePage1, &QAction::triggered, this, &TForm1::VOREKGAMESHomePage1Click);
    connect(VOREKDomino1, &QAction::triggered, this, &TForm1::VOREKDomino1Click);

    QToolBar* tools = addToolBar("ToolBar1");
    tools->setObjectName("ToolBar1");
    tools->setMovable(false);
    // The connect button starts disabled, while the disconnect button stays enabled until
    // notConnectedState turns it off.
    ToolButton5 = new QToolButton(tools);
    ToolButton5->setObjectName("ToolButton5");
    ToolButton5->setText("Connect");
    ToolButton5->setToolTip("Connect the server");
    ToolButton5->setEnabled(false);
    ToolButton6 = new QToolButton(tools);
    ToolButton6->setObjectName("ToolButton6");
    ToolButton6->setText("Disconnect");
    ToolButton6->setToolTip("Disconnect the server");
    ComboBox1 = new QComboBox(tools);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setToolTip("Choose the MVT Competition in which the server will play");
    ComboBox1->setMinimumWidth(150);
    tools->addWidget(ToolButton5);
    tools->addWidget(ToolButton6);
    tools->addWidget(ComboBox1);
    connect(ToolButton5, &QToolButton::clicked, this, &TForm1::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TForm1::ToolButton6Click);

    // The break puts the title bar on its own row, below the tool bar.
    addToolBarBreak();
    QToolBar* title = addToolBar("ToolBar2");
    title->setObjectName("ToolBar2");
    title->setMovable(false);
    // In a box of its own: a widget put straight on a tool bar cannot be hidden by itself.
    auto* box = new QWidget(title);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 0, 2, 0);
    // Creates a named label in the title box's row and returns it, so the image members keep
    // pointers to it.
    const auto image = [&](const char* name, const char* text) {
        auto* l = new QLabel(text, box);
        l->setObjectName(name);
        row->addWidget(l);
        return l;
    };
    imgComp0 = image("imgComp0", "(C)");
    imgComp1 = image("imgComp1", "(T)");
    imgComp2 = image("imgComp2", "(W)");
    titreJeu = image("titreJeu", "");
    // The stretch keeps the labels packed to the left of the bar.
    row->addStretch();
    title->addWidget(box);
}

// The tabs are added in the order connection, messages, history. ApplyLanguage renames tabs 0 and
// 1 by index, so inserting a tab ahead of them would rename the wrong ones. The history tab's
// title is not translated.
void TForm1::buildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(PageControl1);

    TabConnexion = new QWidget(PageControl1);
    TabConnexion->setObjectName("TabConnexion");
    auto* c = new QVBoxLayout(TabConnexion);
    c->setContentsMargins(2, 2, 2, 2);
    // One row and five columns, matching the five header labels ApplyLanguage sets.
    GridUsers = new QTableWidget(1, 5, TabConnexion);
    GridUsers->setObjectName("GridUsers");
    GridUsers->setToolTip("Detailed list of connected players");
    GridUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    GridUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridUsers->verticalHeader()->hide();
    GridUsers->verticalHeader()->setDefaultSectionSize(18);
    // Titles and nicknames show whole; a list wider than the window scrolls sideways.
    GridUsers->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GridUsers->setWordWrap(false);
    c->addWidget(GridUsers);
    PageControl1->addTab(TabConnexion, "Connexion");

    TabMessages = new QWidget(PageControl1);
    TabMessages->setObjectName("TabMessages");
    auto* m = new QVBoxLayout(TabMessages);
    m->setContentsMargins(2, 2, 2, 2);
    GroupBox1 = new QGroupBox("Messages reçus", TabMessages);
    GroupBox1->setObjectName("GroupBox1");
    auto* g1 = new QGridLayout(GroupBox1);
    MemoReceived = new QPlainTextEdit(GroupBox1);
    MemoReceived->setObjectName("MemoReceived");
    MemoReceived->setReadOnly(true);
    // Past HistoryLineLimit lines, the oldest blocks are dropped from the top.
    MemoReceived->setMaximumBlockCount(HistoryLineLimit);
    Label7 = new QLabel(GroupBox1);
    Label7->setObjectName("Label7");
    BitBtn6 = new QPushButton("<", GroupBox1);
    BitBtn6->setObjectName("BitBtn6");
    BitBtn5 = new QPushButton(">", GroupBox1);
    BitBtn5->setObjectName("BitBtn5");
    g1->addWidget(MemoReceived, 0, 0, 1, 3);
    g1->addWidget(Label7, 1, 0);
    g1->addWidget(BitBtn6, 1, 1);
    g1->addWidget(BitBtn5, 1, 2);
    GroupBox2 = new QGroupBox("Adversaires", TabMessages);
    GroupBox2->setObjectName("GroupBox2");
    auto* g2 = new QVBoxLayout(GroupBox2);
    ListBox2 = new QListWidget(GroupBox2);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setMaximumHeight(48);
    g2->addWidget(ListBox2);
    // Stretch factors of 3 and 1 give the received messages three quarters of any spare height.
    m->addWidget(GroupBox1, 3);
    m->addWidget(GroupBox2, 1);
    PageControl1->addTab(TabMessages, "Messages");
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm1::BitBtn6Click);

    TabHistory = new QWidget(PageControl1);
    TabHistory->setObjectName("TabHistory");
    auto* h = new QVBoxLayout(TabHistory);
    h->setContentsMargins(2, 2, 2, 2);
    Memo2 = new QPlainTextEdit(TabHistory);
    Memo2->setObjectName("Memo2");
    Memo2->setReadOnly(true);
    Memo2->setToolTip("History messages");
    Memo2->setMaximumBlockCount(HistoryLineLimit);
    h->addWidget(Memo2);
    PageControl1->addTab(TabHistory, "History");
}

// Puts the lobby controls back to their disconnected state. The connect and disconnect entries are
// disabled, and the competition list is enabled for a new choice. The grid is emptied and
// disabled, the message controls are cleared, the opponent count is zeroed, the poll timer is
// stopped and the listening socket is closed.
void TForm1::notConnectedState() {
    ToolButton6->setEnabled(false);
    setConnectEnabled(false);
    setDisconnectEnabled(false);
    Timer4->stop();
    ComboBox1->setEnabled(true);
    resetUserGrid("");
    GridUsers->setEnabled(false);
    clearMessageControls();
    OpponentCount = 0;
    WSocketServer1->Close();
}

void TForm1::setConnectEnabled(bool on) {
    Connect1->setEnabled(on);
    Actions1->setEnabled(on);
}

void TForm1::setDisconnectEnabled(bool on) {
    Disconnect1->setEnabled(on);
    Disconnect2->setEnabled(on);
}

// clearContents keeps the header labels. The grid is left with a single row whose first cell holds
// the text, so an empty text shows one blank row.
void TForm1::resetUserGrid(const std::string& text) {
    GridUsers->clearContents();
    GridUsers->setRowCount(1);
    GridUsers->setItem(0, 0, new QTableWidgetItem(Q(text)));
}

// Empties and disables every message control, so none of them keeps text from a previous session.
void TForm1::clearMessageControls() {
    BitBtn6->setEnabled(false);
    BitBtn5->setEnabled(false);
    GroupBox2->setEnabled(false);
    ListBox2->setEnabled(false);
    ListBox2->clear();
    GroupBox1->setEnabled(false);
    MemoReceived->clear();
    MemoReceived->setEnabled(false);
    Label7->clear();
    Label7->setEnabled(false);
}

// Every caption comes through Srv, so before any language is applied the English keys show. The
// grid's "Country" header is not translated.
void TForm1::ApplyLanguage() {
    PartieMenu->setTitle(Q(Srv("Game")));
    Vuedesinformations1->setText(Q(Srv("Information View")));
    Quitter1->setText(Q(Srv("Exit")));
    OptionsMenu->setTitle(Q(Srv("Options")));
    // The dots are added after translation, so the file's text for "Preferences" carries none.
    Options1->setText(Q(Srv("Preferences") + "..."));
    Statistiques1->setText(Q(Srv("Statistics") + "..."));
    VOREKDomino1->setText(Q(Srv("About") + "..."));
    for (QAction* a : {Connect1, Actions1}) a->setText(Q(Srv("Connect")));
    for (QAction* a : {Disconnect1, Disconnect2}) a->setText(Q(Srv("Disconnect")));
    Halt1->setText(Q(Srv("Exit")));
    ToolButton5->setText(Q(Srv("Connect")));
    ToolButton6->setText(Q(Srv("Disconnect")));
    PageControl1->setTabText(0, Q(Srv("Connection")));
    PageControl1->setTabText(1, Q(Srv("Messages")));
    GroupBox1->setTitle(Q(Srv("Received messages")));
    GroupBox2->setTitle(Q(Srv("Opponents")));
    BitBtn1->setText(Q(Srv("Send a message")));
    BitBtn1->setToolTip(Q(Srv("Send a message")));
    Button1->setText(Q(Srv("Next round")));
    Button1->setToolTip(Q(Srv("Begin the next round")));
    GridUsers->setHorizontalHeaderLabels({Q(Srv("Nickname")), "Country", Q(Srv("Kind")),
                                          Q(Srv("State")), Q(Srv("Connected since"))});
    // The waiting text, in the new language, where no other status (a port that cannot be
    // listened on, say) shows.
    const QString status = StatusBar1->currentMessage();
    // The status is replaced only with no game running, and only while the bar shows nothing or
    // exactly the waiting text it last set. Switching languages while waiting matches the stored
    // property, so the text is replaced and the property updated. A port error shown instead
    // differs from the property and stays.
    if (!CurrentGame && (status.isEmpty() || status == StatusBar1->property(WaitingTextProperty).toString())) {
        // The leading space is part of the stored text, so later comparisons with the property
        // match it.
        const QString waiting = Q(" " + Srv("Click on New Game to begin..."));
        StatusBar1->showMessage(waiting);
        StatusBar1->setProperty(WaitingTextProperty, waiting);
    }
    // The competitions list's single item follows the language too.
    if (ComboBox1->count() == 1 && ComboBox1->itemText(0).startsWith('('))
        ComboBox1->setItemText(0, Q("(" + Srv("None competition") + ")"));
}

} // namespace server
