// The options window: its structure, page switch, refresh, and the CPU, sound and univers
// pages.
#include "client/VueOptions.h"
#include "client/SoundFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include "sharedwin/Captions.h"
#include "sharedwin/Controls.h"
#include "sharedwin/Latin1Input.h"
#include "client/Forms.h"
#include "settings/Language.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "client/UiText.h"
#include "client/LoginCheck.h"
#include "client/QtClipPlayer.h"
#include "client/VueSon.h"
#include "client/Vuesc.h"
#include "client/WindowHooks.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

namespace client {

namespace {

// The tree: each row's English key and its parent row (-1 for a top row).
struct OutlineRow {
    // English text of the row, passed through Ui when the tree is filled. The tree never shows it
    // untranslated.
    const char* key;
    // Index in kOutline of the row's parent, or -1 for a top row. fillOutline looks the parent up
    // in rows it has already created, so a parent must always come earlier in the table than its
    // children.
    int parent;
};
// The table's order must match the Row enum, because each row's index is stored on its item and
// Outline1Click compares it with Row values. For example, "Server options" sits at index 5, which
// is RowServer, and its parent 4 is RowNetwork.
const OutlineRow kOutline[TForm8::RowCount] = {
    {"Game Options", -1}, {"CPU", 0},           {"Sound", 0},         {"Univers", 0},
    {"Network game", -1}, {"Server options", 4}, {"Configuration", 4}, {"Firewall", 4},
    {"Players", -1},      {"Themes", -1},        {"Languages", -1},
};

// The web languages of the univers page, by item.
const char* const kUniversCodes[] = {"de", "us", "es", "fr", "it", "pt"};
// The names are in the same order as kUniversCodes, so item i of ComboBox2 stands for code i.
// updateGamePart and ComboBox2Change loop to 6, so both tables must keep six entries.
const char* const kUniversNames[] = {"Deutsch", "English", "Espa\xF1ol", "Fran\xE7" "ais",
                                     "Italiano", "Portugu\xEAs"};

// Item data role that holds a row's index. Page lookups then do not depend on the item text, which
// changes with the language.
constexpr int RowProperty = Qt::UserRole;

} // namespace

// The order of steps matters. The hooks get their defaults before anything can call them, and
// every page is built before the margin loop and retranslateItems reach the layouts and list items
// those pages create. FormCreate runs last, once the callbacks are registered.
TForm8::TForm8(QWidget* mainWindow) : QWidget(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName("TForm8");
    SetCaption(this, "Preferences", "...");
    OpenDialog1 = [](QWidget* parent, const QString& filter) {
        // Opens in the program folder with no caption. Qt returns an empty string when the user
        // cancels, which is what the callers test for.
        return QFileDialog::getOpenFileName(parent, QString(), platform::ProgramDir(),
                                            filter);
    };
    // Both hooks are plain std::function members, so another sender or device check can be put in
    // their place after construction.
    SendLoginCheck = SendThroughLobby;
    AudioOutputPresent = SoundDevicesAvailable;
    buildStructure();
    buildGamePages();
    buildNetworkPages();
    buildPlayersPage();
    buildThemesPage();
    buildLanguagesPage();
    // Narrow margins around the pages and sub-pages let them fit the area in every language.
    for (QGroupBox* box : {GroupBox2, GroupBox11, GroupBoxB1, GroupBoxC1, GroupBoxA1, GroupBox3, GroupBox7,
                           GroupBox8, GroupBox1, GroupBox4, GroupBox5})
        box->layout()->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    // Gives the combo and list items their first texts; until now the sound event combo holds two
    // empty items.
    retranslateItems();
    // The pages fit this area in every language; visiting them never grows the window.
    setFixedSize(ClientWidth, ClientHeight);
    // The callback can outlive the window. The QPointer becomes null once the window is deleted,
    // and the lambda then returns before touching any control through the captured this.
    OnDownloadedLists([this, alive = QPointer<TForm8>(this)] {
        if (!alive) return;
        UpdateComponent2();
        Update_DonneesT();
        Update_listLng();
    });
    // Reaching the web makes the three buttons that need the site usable and re-evaluates whether
    // "Submit..." is offered.
    OnWebReachable([this, alive = QPointer<TForm8>(this)] {
        if (!alive) return;
        BitBtnB2->setEnabled(true);
        BitBtnC5->setEnabled(true);
        BitBtnA4->setEnabled(true);
        UpdateSubmitButton();
    });
    FormCreate();
}

void TForm8::buildStructure() {
    Outline1 = Named<QTreeWidget>(this, "Outline1");
    Outline1->setHeaderHidden(true);
    Outline1->setFixedWidth(175);
    // Filled before the two connects below, so selecting the first row here does not run
    // Outline1Click while the pages are still unbuilt.
    fillOutline();
    // Both signals lead to Outline1Click. A click on the row already current still re-shows its
    // page, and running it twice for one change only sets the same visibility again.
    connect(Outline1, &QTreeWidget::itemClicked, this, [this] { Outline1Click(); });
    connect(Outline1, &QTreeWidget::currentItemChanged, this, [this] { Outline1Click(); });

    auto* frames = new QWidget(this);
    auto* framesLayout = new QVBoxLayout(frames);
    framesLayout->setContentsMargins(0, 0, 0, 0);
    // Each top frame gets an empty vertical layout now. subPage adds sub-pages to it, and the
    // constructor's margin loop calls layout() on every frame.
    auto frame = [&](QGroupBox*& box, const char* name, const char* key) {
        box = new QGroupBox(frames);
        box->setObjectName(name);
        SetCaption(box, key);
        new QVBoxLayout(box);
        framesLayout->addWidget(box);
    };
    frame(GroupBox2, "GroupBox2", "Game Options");
    frame(GroupBox11, "GroupBox11", "Network game");
    frame(GroupBoxB1, "GroupBoxB1", "Players");
    frame(GroupBoxC1, "GroupBoxC1", "Themes");
    frame(GroupBoxA1, "GroupBoxA1", "Languages");
    // A sub-page gets no layout here. The page's own builder creates it, for example new
    // QVBoxLayout(GroupBox3) in buildGamePages.
    auto subPage = [](QGroupBox*& box, QGroupBox* parent, const char* name, const char* key) {
        box = new QGroupBox(parent);
        box->setObjectName(name);
        SetCaption(box, key);
        parent->layout()->addWidget(box);
    };
    subPage(GroupBox3, GroupBox2, "GroupBox3", "CPU");
    subPage(GroupBox7, GroupBox2, "GroupBox7", "Sound");
    subPage(GroupBox8, GroupBox2, "GroupBox8", "Univers");
    subPage(GroupBox1, GroupBox11, "GroupBox1", "Server options");
    subPage(GroupBox4, GroupBox11, "GroupBox4", "Configuration");
    subPage(GroupBox5, GroupBox11, "GroupBox5", "Firewall");

    // The size grip is off because the window has a fixed size.
    StatusBar1 = Named<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    auto* top = new QHBoxLayout;
    top->addWidget(Outline1);
    top->addWidget(frames, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(top, 1);
    layout->addWidget(StatusBar1);
}

// Clears first so that changeEvent can rebuild the tree with new texts. Items are created in table
// order, which is why rows[parent] already exists for each child.
void TForm8::fillOutline() {
    Outline1->clear();
    QTreeWidgetItem* rows[RowCount] = {};
    for (int r = 0; r < RowCount; ++r) {
        auto* item = kOutline[r].parent < 0 ? new QTreeWidgetItem(Outline1)
                                            : new QTreeWidgetItem(rows[kOutline[r].parent]);
        item->setText(0, Q(Ui(kOutline[r].key)));
        item->setData(0, RowProperty, r);
        rows[r] = item;
    }
    Outline1->expandAll();
    // Emits currentItemChanged once the signal is connected. changeEvent wraps this call in
    // loading_ so that Outline1Click ignores it and the page in view survives the rebuild.
    Outline1->setCurrentItem(rows[0]);
}

void TForm8::buildGamePages() {
    // The seats list covers the frame while no sub-page is shown.
    SeatsPanel = new QWidget(GroupBox2);
    // Added after the three game sub-pages, so it sits below them in GroupBox2. Outline1Click
    // shows it only while none of them is.
    GroupBox2->layout()->addWidget(SeatsPanel);
    auto* position = Captioned<QLabel>(SeatsPanel, "", "Position");
    ListBox1 = Named<QListWidget>(SeatsPanel, "ListBox1");
    SetHint(ListBox1, "Double click on it to select");
    ListBox1->setMaximumHeight(70);
    for (const char* key : {"Player on your left", "Me", "Player on your right"}) ListBox1->addItem(Q(Ui(key)));
    SeatDetails = new ProfileView(SeatsPanel, "", false);
    BitBtn1 = Captioned<QPushButton>(SeatsPanel, "BitBtn1", "Change", "...");
    SetHint(BitBtn1, "Change the player");
    auto* seats = new QVBoxLayout(SeatsPanel);
    seats->addWidget(position);
    seats->addWidget(ListBox1);
    seats->addWidget(SeatDetails);
    seats->addWidget(BitBtn1, 0, Qt::AlignLeft);
    seats->addStretch();
    // Any selection shows that seat's profile; a click also plays its voice.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        // Ignored while the controls are filled from the settings, so a programmatic row change
        // loads no profile.
        if (!loading_) showSelectedSeat();
    });
    connect(ListBox1, &QListWidget::itemClicked, this, &TForm8::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm8::ListBox1DblClick);
    // The Change button does the same as a double click on the list.
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::ListBox1DblClick);

    // CPU.
    auto* tactics = Captioned<QLabel>(GroupBox3, "", "Tactics");
    // Its handler writes ApplyTactic only on user clicks, not while loading_.
    CheckBox1 = Captioned<QCheckBox>(GroupBox3, "CheckBox1", "Use tactics (Advanced CPU Mode)");
    auto* speed = Captioned<QLabel>(GroupBox3, "", "CPU speed");
    ScrollBar1 = new QScrollBar(Qt::Horizontal, GroupBox3);
    ScrollBar1->setObjectName("ScrollBar1");
    // Eleven speed steps, 0 to 10, one per page step. The value is stored as CpuSpeed, and
    // ScrollBar1Change derives the delay ticks from it.
    ScrollBar1->setRange(0, 10);
    ScrollBar1->setPageStep(1);
    auto* slow = Captioned<QLabel>(GroupBox3, "", "Slow");
    auto* fast = Captioned<QLabel>(GroupBox3, "", "Fast");
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(slow);
    speedRow->addWidget(ScrollBar1, 1);
    speedRow->addWidget(fast);
    auto* cpu = new QVBoxLayout(GroupBox3);
    cpu->addWidget(tactics);
    cpu->addWidget(CheckBox1);
    cpu->addSpacing(12);
    cpu->addWidget(speed);
    cpu->addLayout(speedRow);
    cpu->addStretch();
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm8::CheckBox1Click);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm8::ScrollBar1Change);

    // Sound.
    auto* general = Captioned<QLabel>(GroupBox7, "", "General");
    // Checked means silence: CheckBox3Click stores the opposite of this box as PutSound.
    CheckBox3 = Captioned<QCheckBox>(GroupBox7, "CheckBox3", "Do not make any oral comment");
    auto* events = Captioned<QLabel>(GroupBox7, "", "Events");
    ComboBox4 = Named<QComboBox>(GroupBox7, "ComboBox4");
    // Two empty items, named later by retranslateItems. Item 1 means "During the game"; any other
    // index, including -1, shows the startup sound controls.
    ComboBox4->addItem(QString());
    ComboBox4->addItem(QString());
    CheckBox5 = Captioned<QCheckBox>(GroupBox7, "CheckBox5", "Play a sound file");
    Edit4 = Named<QLineEdit>(GroupBox7, "Edit4");
    Edit4->setReadOnly(true);
    BitBtn2 = IconButton(GroupBox7, "BitBtn2", QStyle::SP_MediaPlay, "Listen to", "...");
    BitBtn3 = IconButton(GroupBox7, "BitBtn3", QStyle::SP_DirOpenIcon, "Search", "...");
    RadioButton8 = Captioned<QRadioButton>(GroupBox7, "RadioButton8", "No sound");
    RadioButton9 = Captioned<QRadioButton>(GroupBox7, "RadioButton9", "Play a sound file");
    RadioButton10 = Captioned<QRadioButton>(GroupBox7, "RadioButton10", "Play a audio CD");
    Edit3 = Named<QLineEdit>(GroupBox7, "Edit3");
    Edit3->setReadOnly(true);
    BitBtn7 = IconButton(GroupBox7, "BitBtn7", QStyle::SP_DirOpenIcon, "Search", "...");
    Label11 = Captioned<QLabel>(GroupBox7, "Label11", "CD-ROM drive", " :");
    DriveComboBox1 = Named<QComboBox>(GroupBox7, "DriveComboBox1");
    // Each item carries its drive letter as data. updateGamePart finds the stored letter with
    // findData; a letter not in a to z gives index -1 and no selection.
    for (char c = 'a'; c <= 'z'; ++c) DriveComboBox1->addItem(QString("%1:").arg(QChar(c)), QChar(c));
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(Edit4, 1);
    startRow->addWidget(BitBtn2);
    startRow->addWidget(BitBtn3);
    auto* musicRow = new QHBoxLayout;
    musicRow->addWidget(Edit3, 1);
    musicRow->addWidget(BitBtn7);
    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(Label11);
    driveRow->addWidget(DriveComboBox1);
    driveRow->addStretch();
    auto* sound = new QVBoxLayout(GroupBox7);
    sound->addWidget(general);
    sound->addWidget(CheckBox3);
    sound->addSpacing(8);
    sound->addWidget(events);
    sound->addWidget(ComboBox4);
    sound->addWidget(CheckBox5);
    sound->addLayout(startRow);
    sound->addWidget(RadioButton8);
    sound->addWidget(RadioButton9);
    sound->addLayout(musicRow);
    sound->addWidget(RadioButton10);
    sound->addLayout(driveRow);
    sound->addStretch();
    connect(CheckBox3, &QCheckBox::clicked, this, &TForm8::CheckBox3Click);
    connect(CheckBox5, &QCheckBox::clicked, this, &TForm8::CheckBox5Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm8::BitBtn3Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm8::BitBtn7Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm8::BitBtn2Click);
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, &TForm8::DriveComboBox1Change);
    // ComboBox4Change has no loading_ check; it only switches visibility and enabling, and writes
    // no setting.
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TForm8::ComboBox4Change);
    connect(RadioButton8, &QRadioButton::clicked, this, &TForm8::RadioButton8Click);
    connect(RadioButton9, &QRadioButton::clicked, this, &TForm8::RadioButton9Click);
    connect(RadioButton10, &QRadioButton::clicked, this, &TForm8::RadioButton10Click);

    // Univers.
    auto* environment = Captioned<QLabel>(GroupBox8, "", "Morvatel Envrionment");
    // Items follow kUniversNames, whose order matches the codes.
    ComboBox2 = Named<QComboBox>(GroupBox8, "ComboBox2");
    for (const char* name : kUniversNames) ComboBox2->addItem(Q(name));
    auto* misc = Captioned<QLabel>(GroupBox8, "", "Miscellaneous");
    CheckBox2 = Captioned<QCheckBox>(GroupBox8, "CheckBox2", "Check new version at startup");
    CheckBox4 = Captioned<QCheckBox>(GroupBox8, "CheckBox4", "Display information at startup");
    auto* univers = new QVBoxLayout(GroupBox8);
    univers->addWidget(environment);
    univers->addWidget(ComboBox2);
    univers->addSpacing(12);
    univers->addWidget(misc);
    univers->addWidget(CheckBox2);
    univers->addWidget(CheckBox4);
    univers->addStretch();
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm8::ComboBox2Change);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm8::CheckBox2Click);
    // CheckBox4 shares CheckBox5Click, which stores DisplayInformation from CheckBox4 on every
    // click of either box.
    connect(CheckBox4, &QCheckBox::clicked, this, &TForm8::CheckBox5Click);
}

// Saves and restores loading_ instead of clearing it, so it can run inside another loading
// section. It also assumes ComboBox1 already holds at least two items.
void TForm8::retranslateItems() {
    const bool wasLoading = loading_;
    loading_ = true;
    static const char* const seats[] = {"Player on your left", "Me", "Player on your right"};
    // The i < 3 bound keeps the index inside the seats table even if the list holds more items.
    for (int i = 0; i < ListBox1->count() && i < 3; ++i) ListBox1->item(i)->setText(Q(Ui(seats[i])));
    ComboBox4->setItemText(0, Q(Ui("At Morvatel's startup")));
    ComboBox4->setItemText(1, Q(Ui("During the game")));
    ComboBox1->setItemText(0, Q(Ui("Always ask me")));
    ComboBox1->setItemText(1, Q(Ui("Never ask me")));
    loading_ = wasLoading;
}

// Only a language change is handled; every other change event just goes to QWidget.
void TForm8::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    // The tree is rebuilt with the page in view kept; the lists keep their choice.
    const int row = SelectedRow();
    const bool wasLoading = loading_;
    loading_ = true;
    fillOutline();
    loading_ = wasLoading;
    ShowPage(row < 0 ? RowGame : row);
    retranslateItems();
    // The event combo goes back to the startup item, and the ask combo is derived from
    // DoNotAskParameters (1 gives "Never ask me", anything else "Always ask me").
    ComboBox4->setCurrentIndex(0);
    ComboBox1->setCurrentIndex(AppSettings().DoNotAskParameters == 1 ? 1 : 0);
    Update_listLng();
    selectCurrentLanguage();
}

// Only the game frame starts visible, with its seats list and no sub-page, matching the first tree
// row that fillOutline made current.
void TForm8::FormCreate() {
    for (QGroupBox* box : {GroupBox11, GroupBoxB1, GroupBoxC1, GroupBoxA1, GroupBox3, GroupBox7, GroupBox8,
                           GroupBox1, GroupBox4, GroupBox5})
        box->hide();
    GroupBox2->show();
    platform::ChangeToProgramFolder();
    UpdateComponent();
    UpdateComponent2();
    Update_listLng();
    selectCurrentLanguage();
    if (TForm1* main = AppForms().Form1) main->UpdateToolBar();
    Update_DonneesT();
}

// Returns -1 when the tree has no current item; Outline1Click then finds no page and leaves the
// pages as they are.
int TForm8::SelectedRow() const {
    const QTreeWidgetItem* item = Outline1->currentItem();
    return item ? item->data(0, RowProperty).toInt() : -1;
}

// The iterator walks child rows too, so sub-pages can be selected. With no match the current row
// stays, and its page is shown again anyway.
void TForm8::ShowPage(int row) {
    QTreeWidgetItemIterator it(Outline1);
    for (; *it; ++it)
        if ((*it)->data(0, RowProperty).toInt() == row) {
            Outline1->setCurrentItem(*it);
            break;
        }
    Outline1Click();
}

// Frame and sub-page come from the row index. For example, RowSound (2) gives subs[2 - RowCpu] =
// subs[1] = GroupBox7, and RowConfiguration (6) gives subs[3 + 6 - RowServer] = subs[4] =
// GroupBox4.
void TForm8::Outline1Click() {
    if (loading_) return;
    const int row = SelectedRow();
    QGroupBox* frames[] = {GroupBox2, GroupBox11, GroupBoxB1, GroupBoxC1, GroupBoxA1};
    QGroupBox* frame = nullptr;
    QGroupBox* sub = nullptr;
    QGroupBox* subs[] = {GroupBox3, GroupBox7, GroupBox8, GroupBox1, GroupBox4, GroupBox5};
    if (row >= RowGame && row <= RowUnivers) {
        frame = GroupBox2;
        sub = row == RowGame ? nullptr : subs[row - RowCpu];
    } else if (row >= RowNetwork && row <= RowFirewall) {
        frame = GroupBox11;
        sub = row == RowNetwork ? nullptr : subs[3 + row - RowServer];
    } else if (row == RowPlayers) {
        frame = GroupBoxB1;
    } else if (row == RowThemes) {
        frame = GroupBoxC1;
    } else if (row == RowLanguages) {
        frame = GroupBoxA1;
    } else {
        return;
    }
    for (QGroupBox* f : frames) f->setVisible(f == frame);
    // Only the sub-pages of the frame being shown are toggled. Those of the other frame keep their
    // state but are hidden along with their frame.
    if (frame == GroupBox2 || frame == GroupBox11)
        for (QGroupBox* s : subs)
            if (s->parentWidget() == frame) s->setVisible(s == sub);
    // A sub-page covers the seats list or the account fields.
    SeatsPanel->setVisible(frame == GroupBox2 && !sub);
    // The network frame's top row shows its account fields; any of its sub-pages hides them.
    NetworkPanel->setVisible(frame == GroupBox11 && !sub);
}

// The menu item toggles the window. A second use closes it through close(), so closeEvent and
// FormClose run as for the close box.
void TForm8::OpenFromMenu() {
    TForm1* main = AppForms().Form1;
    if (isVisible()) {
        close();
        return;
    }
    if (main) main->Options1->setChecked(true);
    UpdateComponent();
    UpdateComponent2();
    AccountEdited = false;
    show();
    raise();
}

// Sets loading_ back to false, not to its earlier value, so a caller that was already loading
// leaves loading_ cleared.
void TForm8::UpdateComponent() {
    loading_ = true;
    platform::ChangeToProgramFolder();
    updateGamePart();
    updateSeatsPart();
    updateNetworkPart();
    loading_ = false;
}

void TForm8::updateGamePart() {
    const Settings& s = AppSettings();
    CheckBox2->setChecked(s.CheckNewVersion == 1);
    ComboBox2->setCurrentIndex(0);
    // Index 0 stays when UniversLanguage matches no code. For example, "fr" selects index 3.
    for (int i = 0; i < 6; ++i)
        if (s.UniversLanguage == kUniversCodes[i]) ComboBox2->setCurrentIndex(i);
    CheckBox3->setChecked(!s.PutSound);
    CheckBox1->setChecked(s.ApplyTactic);
    RadioButton8->setChecked(s.SoundMode == 0);
    RadioButton9->setChecked(s.SoundMode == 1);
    RadioButton10->setChecked(s.SoundMode == 2);
    soundEventVisibility();
    CheckBox4->setChecked(s.DisplayInformation);
    // Runs under loading_, so DriveComboBox1Change does not write back the letter it is shown.
    DriveComboBox1->setCurrentIndex(DriveComboBox1->findData(QChar(s.CdDirectory)));
    soundEnabling();
    // Values outside 0 to 10 are clamped by the scroll bar.
    ScrollBar1->setValue(s.CpuSpeed);
}

namespace {
// An empty path is false without a disk check; any other path is resolved inside the program
// folder.
bool beginningSoundExists() {
    const std::string& path = AppSettings().BeginningSoundPath;
    return !path.empty() && platform::FileExists(InProgramDir(path));
}
} // namespace

void TForm8::soundEventVisibility() {
    // Index 0 or -1 shows the startup sound row; index 1 shows the game music controls instead.
    const bool startup = ComboBox4->currentIndex() != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox5, Edit4, BitBtn2, BitBtn3}) w->setVisible(startup);
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton8, RadioButton9, RadioButton10, Label11,
                                                      DriveComboBox1, Edit3, BitBtn7})
        w->setVisible(!startup);
}

// Steps 7 and 8 of the refresh: what the sound switch and the chosen music allow.
void TForm8::soundEnabling() {
    // Each control needs sound on, and the music controls also need their mode's radio button
    // checked.
    const Settings& s = AppSettings();
    const bool on = s.PutSound;
    Edit3->setEnabled(on && RadioButton9->isChecked());
    BitBtn7->setEnabled(on && RadioButton9->isChecked());
    Label11->setEnabled(on && RadioButton10->isChecked());
    DriveComboBox1->setEnabled(on && RadioButton10->isChecked());
    Edit3->setText(Q(s.GameSoundPath));
    for (QRadioButton* r : {RadioButton8, RadioButton9, RadioButton10}) r->setEnabled(on);
    const bool exists = beginningSoundExists();
    // The checkbox reflects whether the file exists, not a stored flag. A path whose file is gone
    // stays in Edit4 but cannot be played.
    CheckBox5->setChecked(exists);
    CheckBox5->setEnabled(on && exists);
    BitBtn2->setEnabled(on && exists);
    BitBtn3->setEnabled(on);
    Edit4->setEnabled(on);
    Edit4->setText(Q(s.BeginningSoundPath));
}

void TForm8::updateSoundWindow() {
    // Does nothing when the sound window has not been created.
    if (auto* sound = static_cast<TForm5*>(AppForms().Form5)) sound->UpdateButton();
}

void TForm8::CheckBox1Click() {
    if (!loading_) AppSettings().ApplyTactic = CheckBox1->isChecked();
}

void TForm8::ScrollBar1Change() {
    if (loading_) return;
    Settings& s = AppSettings();
    s.CpuSpeed = ScrollBar1->value();
    // CpuDelayTicks is always recomputed with CpuSpeed, so the two never disagree.
    s.CpuDelayTicks = ComputeCpuDelayTicks(s.CpuSpeed);
}

void TForm8::CheckBox2Click() {
    if (!loading_) AppSettings().CheckNewVersion = CheckBox2->isChecked() ? 1 : 0;
}

void TForm8::ComboBox2Change() {
    if (loading_) return;
    const int i = ComboBox2->currentIndex();
    // The bound skips index -1, which the combo reports when it has no selection.
    if (i >= 0 && i < 6) AppSettings().UniversLanguage = kUniversCodes[i];
    followAccount();
}

void TForm8::CheckBox3Click() {
    if (loading_) return;
    Settings& s = AppSettings();
    // Inverted: a checked box stores PutSound false. The main window's voice and the sound window
    // then follow the new value.
    s.PutSound = !CheckBox3->isChecked();
    if (TForm1* main = AppForms().Form1) main->Voice.SoundOn = s.PutSound;
    if (auto* sound = static_cast<TForm5*>(AppForms().Form5)) sound->FormActivate();
    // soundEnabling rewrites several controls; loading_ keeps the handlers they reach from writing
    // settings meanwhile.
    loading_ = true;
    soundEnabling();
    loading_ = false;
}

void TForm8::CheckBox5Click() {
    if (loading_) return;
    Settings& s = AppSettings();
    // Unchecking forgets the startup sound. Checking alone stores nothing, because a file is only
    // set through BitBtn3.
    if (!CheckBox5->isChecked()) {
        s.BeginningSoundPath.clear();
        Edit4->clear();
        CheckBox5->setEnabled(false);
        BitBtn2->setEnabled(false);
    }
    s.DisplayInformation = CheckBox4->isChecked();
}

void TForm8::BitBtn3Click() {
    const QString file = OpenDialog1(this, "WAV (*.wav);;MP3 (*.mp3)");
    if (file.isEmpty()) return;
    // Kept relative to the program folder, whatever characters the folder's own name holds.
    const std::optional<std::string> path = ChosenPath(QDir(platform::ProgramDir()).relativeFilePath(file));
    if (!path) return;
    // The program folder is made current again after the dialog, before the relative path is
    // stored.
    platform::ChangeToProgramFolder();
    Settings& s = AppSettings();
    CheckBox5->setEnabled(true);
    CheckBox5->setChecked(true);
    Edit4->setText(Q(*path));
    BitBtn2->setEnabled(true);
    s.BeginningSoundPath = *path;
    updateSoundWindow();
}

void TForm8::BitBtn7Click() {
    const QString file = OpenDialog1(this, "WAV (*.wav);;MP3 (*.mp3)");
    if (file.isEmpty()) return;
    // Unlike the startup sound, the game music is kept as an absolute path.
    const std::optional<std::string> path = ChosenPath(QFileInfo(file).absoluteFilePath());
    if (!path) return;
    platform::ChangeToProgramFolder();
    Settings& s = AppSettings();
    RadioButton9->setChecked(true);
    RadioButton9->setEnabled(true);
    Edit3->setText(Q(*path));
    BitBtn2->setEnabled(true);
    s.GameSoundPath = *path;
    // Choosing a file also selects file music (mode 1), although its field and button stay
    // disabled while sound is off.
    s.SoundMode = 1;
    Edit3->setEnabled(s.PutSound);
    BitBtn7->setEnabled(s.PutSound);
    updateSoundWindow();
}

void TForm8::BitBtn2Click() {
    const std::string path = S(Edit4->text());
    // The player says nothing about a file it cannot play: the file is looked at first.
    if (path.empty() || !IsPlayableSound(InProgramDir(path))) {
        // Both refusals show the same message: an empty or unplayable file, and a machine with no
        // sound output.
        platform::ShowMessage(Ui("This file doesn't correspond to a valid sound"), platform::SiteCaption);
        return;
    }
    // A sound that can be played shows that the machine has sound: the voices play again.
    TForm1* main = AppForms().Form1;
    if (!main) return;
    // An unset AudioOutputPresent hook counts as no output.
    if (!AudioOutputPresent || !AudioOutputPresent()) {
        platform::ShowMessage(Ui("This file doesn't correspond to a valid sound"), platform::SiteCaption);
        return;
    }
    // Marks the machine as having sound and re-enables the main window's sound control menu item
    // before the clip plays.
    main->Voice.SoundDevicesPresent = true;
    main->Controleduson1->setEnabled(true);
    main->Voice.EmetSon(0, InProgramDir(path));
}

void TForm8::DriveComboBox1Change() {
    if (loading_) return;
    const QVariant drive = DriveComboBox1->currentData();
    // Stored as a single Latin-1 letter. With no selection the data is invalid and the setting
    // stays, but the sound window still refreshes.
    if (drive.isValid()) AppSettings().CdDirectory = drive.toChar().toLatin1();
    updateSoundWindow();
}

void TForm8::ComboBox4Change() {
    soundEventVisibility();
    const bool on = AppSettings().PutSound;
    Label11->setEnabled(on && RadioButton10->isChecked());
    DriveComboBox1->setEnabled(on && RadioButton10->isChecked());
}

namespace {
// Writes SoundMode directly. The radio handlers need no loading_ check, because Qt emits clicked
// only for user clicks, not for setChecked.
void chooseMusic(TForm8& f, int mode) {
    Settings& s = AppSettings();
    s.SoundMode = mode;
    f.RadioButton8->setChecked(mode == 0);
    f.RadioButton9->setChecked(mode == 1);
    f.RadioButton10->setChecked(mode == 2);
    // Mode 0 enables neither row, mode 1 the file row, and mode 2 the CD drive row.
    f.Label11->setEnabled(mode == 2);
    f.DriveComboBox1->setEnabled(mode == 2);
    f.Edit3->setEnabled(mode == 1);
    f.BitBtn7->setEnabled(mode == 1);
}
} // namespace

void TForm8::RadioButton8Click() {
    chooseMusic(*this, 0);
    updateSoundWindow();
}

void TForm8::RadioButton9Click() {
    chooseMusic(*this, 1);
    updateSoundWindow();
}

void TForm8::RadioButton10Click() {
    chooseMusic(*this, 2);
    updateSoundWindow();
}

void TForm8::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows, sent by the window system (for example on restore), never move the
    // window.
    if (centred_ || event->spontaneous()) return;
    // The first time it opens, the window sits in the middle of the main window.
    centred_ = true;
    if (const QWidget* main = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(main->frameGeometry().center());
        move(frame.topLeft());
    }
}

void TForm8::closeEvent(QCloseEvent* event) {
    // FormClose runs before Qt closes the window, on every way of closing it.
    FormClose();
    QWidget::closeEvent(event);
}

void TForm8::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so it saves the settings just as the close box does.
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

} // namespace client
