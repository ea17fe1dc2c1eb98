// The server's options window.
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Latin1.h"
#include "sharedwin/TypingLimit.h"
#include "settings/ProfileCard.h"
#include "settings/Settings.h"
#include "lobby/Requests.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/SiteUrl.h"
#include "server/Autostart.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"

namespace server {

using platform::Q;
using platform::S;

namespace {

// The port fields' range; a stored value outside it is shown as it is (see showNumber).
constexpr int LowestPort = 0;
// The spin fields created here start with the range LowestPort to HighestPort; showNumber may
// widen it.
constexpr int HighestPort = 65535;
// Typing limits of the account and the proxy texts.
constexpr int NameLimit = 12;
// NameLimit applies to the nickname and its password; AddressLimit to the proxy addresses and the
// SOCKS user and password.
constexpr int AddressLimit = 15;

// A number field shows the stored value whole: its range takes in a stored value beyond the
// ports rather than clamping it.
void showNumber(QSpinBox* spin, int value) {
    // For a stored 70000 the range becomes 0..70000 and 70000 is shown; for -1 it becomes
    // -1..65535. Values are never clamped to the port range.
    spin->setRange(std::min(LowestPort, value), std::max(HighestPort, value));
    spin->setValue(value);
}

} // namespace

TForm8::TForm8(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName("TForm8");
    setWindowTitle("Options");
    auto* outer = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    outer->addWidget(PageControl1);

    // Each text field marks itself edited on any change made outside filling, and Return closes
    // the window through EditKeyPress(13), so the close stores the edits.
    const auto edit = [this](const char* name, int limit, bool secret) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        client::LimitTyping(e, limit);
        if (secret) e->setEchoMode(QLineEdit::Password);
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (!filling_) markEdited(e);
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { EditKeyPress(13); });
        return e;
    };
    // Value changes go through SpinEditChange, which ignores those made while filling, including
    // the ones setRange may cause inside showNumber.
    const auto spin = [this](const char* name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(LowestPort, HighestPort);
        connect(s, &QSpinBox::valueChanged, this, [this, s] { SpinEditChange(s); });
        return s;
    };
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };

    // "The Ring": the account, and the game port.
    auto* ring = new QWidget(PageControl1);
    auto* ringLayout = new QVBoxLayout(ring);
    GroupBoxNetwork = new QGroupBox("Parameters", ring);
    GroupBoxNetwork->setObjectName("GroupBoxNetwork");
    auto* account = new QFormLayout(GroupBoxNetwork);
    // The nickname and the password, the password masked; both are limited to NameLimit
    // characters.
    Edit114 = edit("Edit114", NameLimit, false);
    Edit114->setToolTip("Enter your surname");
    Edit111 = edit("Edit111", NameLimit, true);
    Edit111->setToolTip("Enter your password");
    Button112 = new QPushButton("Click here...", this);
    Button112->setObjectName("Button112");
    Button112->setToolTip("to create an new account in MVT Competitions");
    LabelNickname = label("LabelNickname", "Nickname :");
    LabelPassword = label("LabelPassword", "Password :");
    account->addRow(LabelNickname, Edit114);
    account->addRow(LabelPassword, Edit111);
    account->addRow(Button112);
    ringLayout->addWidget(GroupBoxNetwork);
    PageControl1->addTab(ring, "The Ring");

    // "Configuration": the game port, and the HTTP proxy.
    auto* config = new QWidget(PageControl1);
    auto* configLayout = new QVBoxLayout(config);
    GroupBoxServer = new QGroupBox("Server", config);
    GroupBoxServer->setObjectName("GroupBoxServer");
    auto* server = new QFormLayout(GroupBoxServer);
    SpinEdit112 = spin("SpinEdit112");
    LabelServerPort = label("LabelServerPort", "Server Port :");
    server->addRow(LabelServerPort, SpinEdit112);
    configLayout->addWidget(GroupBoxServer);
    GroupBoxProxy = new QGroupBox("Proxy server", config);
    GroupBoxProxy->setObjectName("GroupBoxProxy");
    auto* proxy = new QGridLayout(GroupBoxProxy);
    CheckBox114 = new QCheckBox("Utiliser un serveur Proxy", this);
    CheckBox114->setObjectName("CheckBox114");
    Label120 = label("Label120", "Adresse :");
    Edit120 = edit("Edit120", AddressLimit, false);
    Label121 = label("Label121", "Port :");
    SpinEdit121 = spin("SpinEdit121");
    proxy->addWidget(CheckBox114, 0, 0, 1, 2);
    proxy->addWidget(Label120, 1, 0);
    proxy->addWidget(Edit120, 1, 1);
    proxy->addWidget(Label121, 2, 0);
    proxy->addWidget(SpinEdit121, 2, 1);
    configLayout->addWidget(GroupBoxProxy);
    PageControl1->addTab(config, "Configuration");

    // "Firewall": SOCKS 5 and its authentication.
    auto* firewall = new QWidget(PageControl1);
    auto* fwLayout = new QVBoxLayout(firewall);
    GroupBox111 = new QGroupBox("Serveur Proxy SOCKS5", firewall);
    GroupBox111->setObjectName("GroupBox111");
    auto* socks = new QGridLayout(GroupBox111);
    CheckBox112 = new QCheckBox("Utiliser un serveur Proxy SOCKS5", this);
    CheckBox112->setObjectName("CheckBox112");
    Label115 = label("Label115", "Adresse :");
    Edit113 = edit("Edit113", AddressLimit, false);
    Label116 = label("Label116", "Port :");
    SpinEdit111 = spin("SpinEdit111");
    socks->addWidget(CheckBox112, 0, 0, 1, 2);
    socks->addWidget(Label115, 1, 0);
    socks->addWidget(Edit113, 1, 1);
    socks->addWidget(Label116, 2, 0);
    socks->addWidget(SpinEdit111, 2, 1);
    GroupBox112 = new QGroupBox("Authentification SOCKS5", firewall);
    GroupBox112->setObjectName("GroupBox112");
    auto* auth = new QGridLayout(GroupBox112);
    CheckBox113 = new QCheckBox("Utiliser l'authentification SOCKS5", this);
    CheckBox113->setObjectName("CheckBox113");
    Label118 = label("Label118", "Utilisateur :");
    Edit115 = edit("Edit115", AddressLimit, false);
    Label119 = label("Label119", "Mot de passe :");
    Edit116 = edit("Edit116", AddressLimit, true);
    auth->addWidget(CheckBox113, 0, 0, 1, 2);
    auth->addWidget(Label118, 1, 0);
    auth->addWidget(Edit115, 1, 1);
    auth->addWidget(Label119, 2, 0);
    auth->addWidget(Edit116, 2, 1);
    fwLayout->addWidget(GroupBox111);
    fwLayout->addWidget(GroupBox112);
    PageControl1->addTab(firewall, "Firewall");

    // "Players": the seats' profiles, in the group "Game options".
    auto* players = new QWidget(PageControl1);
    auto* plOuter = new QVBoxLayout(players);
    GroupBoxGame = new QGroupBox("Game options", players);
    GroupBoxGame->setObjectName("GroupBoxGame");
    plOuter->addWidget(GroupBoxGame);
    auto* plLayout = new QGridLayout(GroupBoxGame);
    LabelPosition = new QLabel("Position", GroupBoxGame);
    LabelPosition->setObjectName("LabelPosition");
    ListBox1 = new QListWidget(GroupBoxGame);
    ListBox1->setObjectName("ListBox1");
    // Rows 0, 1 and 2 are the positions SeatFile and Position use: left, me, right.
    ListBox1->addItems({"Player on the left", "Me", "Player on the right"});
    ListBox1->setMaximumWidth(150);
    LabelPosition->setBuddy(ListBox1);
    BitBtn1 = new QPushButton("Changer...", GroupBoxGame);
    BitBtn1->setObjectName("BitBtn1");
    // The profile view's own labels are kept under the window's names, and its stars are hidden
    // until a profile is shown.
    SeatDetails = new client::ProfileView(GroupBoxGame, "", false);
    Label3 = SeatDetails->Name;
    Label4 = SeatDetails->Origin;
    Label5 = SeatDetails->Editor;
    Image1 = SeatDetails->Picture;
    Stars = SeatDetails->Stars;
    for (QLabel* star : Stars) star->hide();
    plLayout->addWidget(LabelPosition, 0, 0);
    plLayout->addWidget(ListBox1, 1, 0);
    plLayout->addWidget(SeatDetails, 0, 1, 2, 1, Qt::AlignTop);
    plLayout->addWidget(BitBtn1, 2, 0);
    plLayout->setColumnStretch(1, 1);
    PageControl1->addTab(players, "Players");

    // "General".
    auto* general = new QWidget(PageControl1);
    auto* genLayout = new QVBoxLayout(general);
    CheckBox1 = new QCheckBox("Launch MVT Server at Windows startup", general);
    CheckBox1->setObjectName("CheckBox1");
    genLayout->addWidget(CheckBox1);
    genLayout->addStretch();
    PageControl1->addTab(general, "General");

    // This button only closes the window; closing runs FormClose through closeEvent, so edited
    // fields are stored as with any other close.
    Button1 = new QPushButton("Annuler", this);
    Button1->setObjectName("Button1");
    outer->addWidget(Button1);

    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(Button112, &QPushButton::clicked, this, &TForm8::Button112Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    // The change button does the same as a double-click on a position.
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::ListBox1DblClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm8::CheckBox1Click);
    connect(CheckBox112, &QCheckBox::clicked, this, &TForm8::CheckBox112Click);
    connect(CheckBox113, &QCheckBox::clicked, this, &TForm8::CheckBox113Click);
    connect(CheckBox114, &QCheckBox::clicked, this, &TForm8::CheckBox114Click);
    FormCreate();
}

void TForm8::FormCreate() {
    // Placed 40 pixels right of and below the main window's corner.
    if (QWidget* main = parentWidget()) move(main->x() + 40, main->y() + 40);
}

// Replaces the constructor's fixed texts with the language in force; tabs other than 1 and 2 keep
// their texts.
void TForm8::ApplyLanguage() {
    PageControl1->setTabText(1, Q(Srv("Configuration")));
    PageControl1->setTabText(2, Q(Srv("Firewall")));
    CheckBox114->setText(Q(Srv("Use a proxy server")));
    CheckBox112->setText(Q(Srv("Use a proxy server SOCKS5")));
    CheckBox113->setText(Q(Srv("Use SOCKS5 Authentification")));
    GroupBox111->setTitle(Q(Srv("Proxy Server SOCKS5")));
    GroupBox112->setTitle(Q(Srv("Authentification")));
    for (QLabel* l : {Label120, Label115}) l->setText(Q(Srv("Address") + " :"));
    for (QLabel* l : {Label121, Label116}) l->setText(Q(Srv("Port") + " :"));
    Label118->setText(Q(Srv("User") + " :"));
    Label119->setText(Q(Srv("Password") + " :"));
    LabelNickname->setText(Q(Srv("Nickname") + " :"));
    LabelPassword->setText(Q(Srv("Password") + " :"));
    LabelServerPort->setText(Q(Srv("Server Port") + " :"));
    GroupBoxServer->setTitle(Q(Srv("Server")));
    BitBtn1->setText(Q(Srv("Change the player") + "..."));
    GroupBoxGame->setTitle(Q(Srv("Game options")));
    LabelPosition->setText(Q(Srv("Position")));
    Button1->setText(Q(Srv("Close")));
}

// While filling_ is set, the fields' change signals mark nothing. edited_ is cleared afterwards,
// so a later close stores only what was typed after this call.
void TForm8::UpdateComponent2() {
    const ServerSettings& s = AppSettings();
    // Filling the controls is no change by the owner: the fields show the settings whole,
    // and only what is typed afterwards is stored back.
    filling_ = true;
    client::SetStoredText(Edit114, Q(s.Surname));
    client::SetStoredText(Edit111, Q(s.NetPassword));
    showNumber(SpinEdit112, s.ServerPort);
    CheckBox114->setChecked(s.IsProxy);
    client::SetStoredText(Edit120, Q(s.ProxyAddress));
    showNumber(SpinEdit121, s.ProxyPort);
    CheckBox112->setChecked(s.IsSocksProxy);
    client::SetStoredText(Edit113, Q(s.ProxySocksAddress));
    showNumber(SpinEdit111, s.ProxySocksPort);
    CheckBox113->setChecked(s.IsAuthentificationSocks);
    client::SetStoredText(Edit115, Q(s.ProxySocksLogin));
    client::SetStoredText(Edit116, Q(s.ProxySocksPassword));
    CheckBox1->setChecked(s.LaunchAtStartup);
    filling_ = false;
    edited_.clear();
    TForm1* main = AppForms().Form1;
    // While the account is not accepted, the first page, with the account fields, is shown.
    if (main && !main->AccountAccepted) PageControl1->setCurrentIndex(0);
    enableByChecks();
    // PlayWithCpu is set to 1 on every fill, as FormClose also does.
    AppSettings().PlayWithCpu = 1;
}

// A proxy's fields are enabled only when its box is ticked and its group is enabled; for example,
// with the proxy ticked but the network disabled, its fields stay disabled. The authentication
// fields also need SOCKS on and their own box ticked.
void TForm8::enableByChecks() {
    const bool proxy = CheckBox114->isChecked() && GroupBoxProxy->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{Label120, Label121, Edit120, SpinEdit121})
        w->setEnabled(proxy);
    const bool socks = CheckBox112->isChecked() && GroupBox111->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{Label115, Label116, Edit113, SpinEdit111})
        w->setEnabled(socks);
    GroupBox112->setEnabled(socks);
    CheckBox113->setEnabled(socks);
    const bool auth = socks && CheckBox113->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Edit115, Edit116, Label118, Label119})
        w->setEnabled(auth);
}

// Disabling the groups disables their children; enableByChecks then sets the inner widgets again,
// so enabling a group does not enable fields whose box is unticked.
void TForm8::SetNetworkEnabled(bool on) {
    GroupBoxNetwork->setEnabled(on);
    GroupBoxServer->setEnabled(on);
    GroupBoxProxy->setEnabled(on);
    GroupBox111->setEnabled(on);
    enableByChecks();
}

// Refreshes the fields and the seat's profile before showing. show() returns at once, so the
// server's timers go on running.
void TForm8::ShowNetwork() {
    UpdateComponent2();
    UpdateComponent();
    PageControl1->setCurrentIndex(0);
    setModal(true);
    show();
}

// Only the file-name part of the seat's setting is kept; UpdateComponent reads it after moving to
// the program folder.
std::string TForm8::SeatFile(int position) const {
    return platform::FileNamePart(SeatProfileSetting(AppSettings(), position));
}

// The program folder is made current first, because the profile is read by its bare file name. An
// unreadable profile is reported, the details are cleared and the stars are hidden, so nothing of
// the previous seat remains.
void TForm8::UpdateComponent() {
    platform::ChangeToProgramFolder();
    client::SetProgramDir(platform::ProgramFolder());
    ListBox1->setCurrentRow(Position);
    const std::optional<client::ProfileCard> card = client::ReadProfileCard(SeatFile(Position));
    if (!card) {
        platform::ShowMessage(Srv("This player is not valid. You should delete him"), platform::SiteCaption);
        SeatDetails->ClearDetails();
        // No stars of the profile shown before.
        for (QLabel* star : Stars) star->hide();
        return;
    }
    SeatDetails->Show(*card);
}

void TForm8::ListBox1DblClick() {
    // No selected row gives -1, which the clamp turns into position 0, the left seat.
    Position = std::clamp(ListBox1->currentRow(), 0, 2);
    auto* list = AppForms().Form9;
    // Without the list window, the seat's profile is only shown again.
    if (!list) {
        UpdateComponent();
        return;
    }
    // The list is given Mode 1, the seat and that seat's current profile before it opens.
    list->Mode = 1;
    list->Seat = Position;
    list->CurrentProfile = SeatFile(Position);
    // Modal without a nested event loop, so the server's timers keep running; the seat's
    // profile is shown again when the list is done.
    connect(list, &QDialog::finished, this, [this] { UpdateComponent(); }, Qt::SingleShotConnection);
    list->open();
}

// Check boxes write straight into the settings when clicked; FormClose does not store them.
void TForm8::CheckBox1Click() {
    Modified = true;
    AppSettings().LaunchAtStartup = CheckBox1->isChecked();
}

void TForm8::CheckBox112Click() {
    Modified = true;
    AppSettings().IsSocksProxy = CheckBox112->isChecked();
    enableByChecks();
}

void TForm8::CheckBox113Click() {
    Modified = true;
    AppSettings().IsAuthentificationSocks = CheckBox113->isChecked();
    enableByChecks();
}

void TForm8::CheckBox114Click() {
    Modified = true;
    AppSettings().IsProxy = CheckBox114->isChecked();
    enableByChecks();
}

// Each field is recorded once however often it changes; every change also sets Modified.
void TForm8::markEdited(QObject* field) {
    Modified = true;
    if (std::find(edited_.begin(), edited_.end(), field) == edited_.end()) edited_.push_back(field);
}

void TForm8::SpinEditChange(QObject* spin) {
    if (!filling_) markEdited(spin);
}

// 13 is the Return key; any other key only sets Modified.
void TForm8::EditKeyPress(int key) {
    Modified = true;
    if (key == 13) close();
}

// The address is built from the stored settings, not from the fields, so text typed since the last
// close is not used. Without a main window the address starts directly with "?lg=".
void TForm8::Button112Click() {
    const ServerSettings& s = AppSettings();
    TForm1* main = AppForms().Form1;
    const std::string home = main ? main->HomePageUrl : std::string();
    const std::string url = home + "?lg=" + s.Surname + "&pw=" + s.NetPassword + "&dwl=1&opt=9&lang=" +
                            s.UniversLanguage;
    // A missing opener and a browser that does not start give the same message.
    if (!OpenInBrowser || !OpenInBrowser(url))
        platform::ShowMessage("Problem in calling the help file.", platform::SiteCaption);
    // Closing here stores the edits through FormClose.
    close();
}

// Every way of closing the window (Close, Return, the account button, the frame) stores the
// settings before the base handling.
void TForm8::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

// BeServer and PlayWithCpu are set to 1 on every close, whatever was edited.
void TForm8::FormClose() {
    ServerSettings& s = AppSettings();
    s.BeServer = 1;
    s.PlayWithCpu = 1;
    // Only what the owner changed: a field shows its setting, and one untouched keeps the
    // value read from the file (the check boxes stored theirs when clicked).
    const std::pair<QLineEdit*, std::string ServerSettings::*> texts[] = {
        {Edit114, &ServerSettings::Surname},          {Edit111, &ServerSettings::NetPassword},
        {Edit113, &ServerSettings::ProxySocksAddress}, {Edit120, &ServerSettings::ProxyAddress},
        {Edit115, &ServerSettings::ProxySocksLogin},   {Edit116, &ServerSettings::ProxySocksPassword},
    };
    // Ports follow the same rule as texts: only the fields in edited_ are written back.
    const std::pair<QSpinBox*, int ServerSettings::*> numbers[] = {
        {SpinEdit111, &ServerSettings::ProxySocksPort},
        {SpinEdit112, &ServerSettings::ServerPort},
        {SpinEdit121, &ServerSettings::ProxyPort},
    };
    const auto edited = [this](QObject* field) {
        return std::find(edited_.begin(), edited_.end(), field) != edited_.end();
    };
    for (const auto& [edit, value] : texts)
        if (edited(edit)) s.*value = S(edit->text());
    for (const auto& [spin, value] : numbers)
        if (edited(spin)) s.*value = spin->value();
    // Cleared so that a second close without typing stores nothing again.
    edited_.clear();

    TForm1* main = AppForms().Form1;
    // Settings are saved only with a main window. The autostart entry is written or removed on
    // every close, following LaunchAtStartup, with "mvtserver" as the program when no main window
    // gives a path.
    if (main) main->SaveIniFile();
    if (s.LaunchAtStartup)
        WriteAutostart(main ? main->ProgramPath : std::string("mvtserver"), platform::SiteBaseUrl());
    else RemoveAutostart();

    // The robot's answer to the closing: the account checked again, or the log-in it waited for.
    if (main && main->OptionsClosed(Modified)) Modified = false;
}

} // namespace server
