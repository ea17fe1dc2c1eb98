/*
 * Builds and drives a modal theme editor that keeps a working copy of eleven colours, three
 * texture paths and a font size. Update_Donnees fills that copy from the named theme file, or from
 * built-in colours when the file cannot be read. UpdateComponent then shows the copy in the
 * swatches, the texture preview and the lists. Edits change only the copy: pushTheme shows a theme
 * on the main window, the running game and the information window, and writeWorkingCopy stores the
 * copy through SaveThmFileAs. The loading_ flag is raised while the code itself refills or
 * reselects widgets, so the change handlers ignore those moves.
 */
#include "client/VuePreferences.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPixmap>
#include <QTabBar>
#include <QVBoxLayout>

#include "sharedwin/Captions.h"
#include "sharedwin/ElidedLabel.h"
#include "sharedwin/Controls.h"
#include "client/Forms.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "settings/ThemeFile.h"
#include "settings/Themes.h"
#include "client/UiText.h"
#include "client/VueInfoJeu.h"
#include "client/VueOptions.h"
#include "client/VueSon.h"
#include "client/Vuesc.h"
#include "client/WindowHooks.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

namespace client {

namespace {

// Holds the current colour chooser in a function-local static, so a chooser installed by
// SetColorChooser stays in use for every later PanelClick. The default one converts the start
// colour to a QColor and opens QColorDialog. It returns nothing when the dialog gives back an
// invalid colour, which happens on cancel.
ColorChooser& chooser() {
    static ColorChooser c = [](int initial, QWidget* parent) -> std::optional<int> {
        const QColor picked = QColorDialog::getColor(ToQColor(initial), parent);
        if (!picked.isValid()) return std::nullopt;
        return FromQColor(picked);
    };
    return c;
}

// Pairs the object name of a swatch button with the caption key of the label beside it.
struct Swatch {
    const char* name;
    const char* key;
};
// By slot of the working copy.
const Swatch kSwatches[TForm3::ColourCount] = {
    {"Panel1", "Table"},           {"Panel2", "Marked faces"},       {"Panel3", "Dots of dominoes"},
    {"Panel4", "Back of dominoes"}, {"Panel5", "Border of dominoes"}, {"Panel15", "Back Border of dominoes"},
    {"Panel6", "Normal text"},     {"Panel7", "Highlighted text"},   {"Panel8", "Selected domino"},
    {"Panel11", "Text color"},     {"Panel12", "Background color"},
};

// The theme settings by slot of the working copy.
int ThemeValues::* const kSettings[TForm3::ColourCount] = {
    &ThemeValues::TableColor,          &ThemeValues::DominoesColor,     &ThemeValues::DominoesDotsColor,
    &ThemeValues::DominoesBackColor,   &ThemeValues::DominoesBorderColor, &ThemeValues::BackDominoesBorder,
    &ThemeValues::NormalTextColor,     &ThemeValues::LightedTextColor,  &ThemeValues::SelectedDominoColor,
    &ThemeValues::InfoTextColor,       &ThemeValues::InfoBackColor,
};
// Indexed by the Texture enum, so slot TableTexture reads and writes BackgroundTexturePath; the
// order must stay the same as kTextureItems and ComboBox1's items.
std::string ThemeValues::* const kTextures[TForm3::TextureCount] = {
    &ThemeValues::BackgroundTexturePath, &ThemeValues::DominoesTexturePath, &ThemeValues::BackDominoesTexturePath};

// The editor's own theme when a file cannot be read.
constexpr std::array<int, TForm3::ColourCount> kBuiltIn = {0x408000, 0xFFFFFF, 0, 0, 0x808080, 0x808080,
                                                           0x804000, 0xFFFFFF, 0x00FF00, 0, 0xFFFFFF};

// Index i is both the side-bar button i and tab i, so ShowPage(i) and the tab order in the
// constructor depend on this order.
const char* const kPages[] = {"Colors", "Textures", "Text", "Themes"};
const char* const kTextureItems[] = {"Table texture", "Dominoes texture", "Dominoes back texture"};

// A texture path that names an existing file, or empty.
std::string existing(const std::string& path) {
    // The check resolves the path against the program folder, but the path is returned as given,
    // still relative; an empty path stays empty without a file lookup.
    return !path.empty() && platform::FileExists(InProgramDir(path)) ? path : std::string();
}

// Gives the label an empty object name and only a caption key, so these labels are not looked up
// by name.
QLabel* captionLabel(QWidget* parent, const char* key, const char* suffix = "") {
    auto* l = Captioned<QLabel>(parent, "", key, suffix);
    return l;
}
} // namespace

// Moves the current chooser out before installing the new one. An empty function makes PanelClick
// do nothing, because it checks that the chooser is non-empty.
ColorChooser SetColorChooser(ColorChooser c) {
    ColorChooser previous = std::move(chooser());
    chooser() = std::move(c);
    return previous;
}

// The leading space and brackets are part of the entry's text; noTextureSelected compares against
// this exact string, so the entry added by fillTextureList must come from here.
QString TForm3::NoTextureEntry() { return " (" + Q(Ui("No texture")) + ")"; }

// Builds the side bar, the four pages and the buttons, wires the signals, translates the item
// texts and ends in FormCreate; the working copy itself is filled later by Update_Donnees and
// UpdateComponent.
TForm3::TForm3(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName("TForm3");
    SetCaption(this, "Theme Edition");

    // The white side bar selects the pages.
    auto* sideBar = new QWidget(this);
    sideBar->setObjectName("Panel13");
    sideBar->setAutoFillBackground(true);
    QPalette white = sideBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    sideBar->setPalette(white);
    sideBar->setFixedWidth(110);
    auto* side = new QVBoxLayout(sideBar);
    const char* sideNames[] = {"StaticText2", "StaticText3", "StaticText5", "StaticText6"};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DesktopIcon, QStyle::SP_DirIcon,
                                            QStyle::SP_FileDialogContentsView, QStyle::SP_DriveFDIcon};
    // Each of the four side-bar buttons switches to the page with its own index.
    for (int i = 0; i < 4; ++i) {
        SideBar[i] = Named<QPushButton>(sideBar, sideNames[i]);
        SideBar[i]->setFlat(true);
        SideBar[i]->setIcon(style()->standardIcon(icons[i]));
        SetCaption(SideBar[i], kPages[i]);
        side->addWidget(SideBar[i]);
        connect(SideBar[i], &QPushButton::clicked, this, [this, i] { ShowPage(i); });
    }
    side->addStretch();

    PageControl1 = Named<QTabWidget>(this, "PageControl1");
    // With the tab bar hidden, pages change only through the side bar and ShowPage.
    PageControl1->tabBar()->hide();

    // Page 0: the table's colours.
    auto* colours = new QWidget;
    auto* colourGrid = new QGridLayout(colours);
    // Creates the button for one colour slot on the given page and routes its click to PanelClick
    // with that slot. The lambda captures by reference, so it is used only inside the constructor.
    auto swatch = [&](int slot, QWidget* page) {
        Swatches[slot] = Named<QPushButton>(page, kSwatches[slot].name);
        Swatches[slot]->setFixedSize(40, 20);
        connect(Swatches[slot], &QPushButton::clicked, this, [this, slot] { PanelClick(slot); });
    };
    // Slots Table through SelectedDomino make the nine rows of this page; InfoText and InfoBack
    // are placed on the text page instead.
    for (int slot = Table; slot <= SelectedDomino; ++slot) {
        swatch(slot, colours);
        colourGrid->addWidget(captionLabel(colours, kSwatches[slot].key), slot, 0);
        colourGrid->addWidget(Swatches[slot], slot, 1);
    }
    colourGrid->setColumnStretch(0, 1);
    colourGrid->setRowStretch(SelectedDomino + 1, 1);
    colourGrid->setVerticalSpacing(4);  // nine rows above the theme file's row, at the designed height

    // Page 1: textures.
    auto* textures = new QWidget;
    ComboBox1 = Named<QComboBox>(textures, "ComboBox1");
    // Adds one blank item per Texture slot, so the combo index equals the Texture enum; the texts
    // come from retranslateItems.
    for (int i = 0; i < TextureCount; ++i) ComboBox1->addItem(QString());
    FileListBox1 = Named<QListWidget>(textures, "FileListBox1");
    // The texture's name asks for its width up to a bound: a long name is shortened, never
    // widens the editor.
    StaticText1 = Named<ElidedLabel>(textures, "StaticText1");
    StaticText1->setMaximumWidth(TextureNameWidth);
    Image1 = Named<QLabel>(textures, "Image1");
    Image1->setFixedSize(96, 96);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::StyledPanel);
    BitBtn6 = IconButton(textures, "BitBtn6", QStyle::SP_TrashIcon, "Delete selected texture");
    BitBtn8 = IconButton(textures, "BitBtn8", QStyle::SP_ArrowDown, "Download textures");
    BitBtn8->setEnabled(false);  // until the web site has answered
    auto* preview = new QVBoxLayout;
    preview->addWidget(captionLabel(textures, "Selected texture"));
    preview->addWidget(StaticText1);
    preview->addWidget(Image1);
    preview->addStretch();
    auto* textureButtons = new QHBoxLayout;
    textureButtons->addWidget(BitBtn6);
    textureButtons->addWidget(BitBtn8);
    textureButtons->addStretch();
    preview->addLayout(textureButtons);
    auto* textureRow = new QHBoxLayout;
    textureRow->addWidget(FileListBox1, 1);
    textureRow->addLayout(preview);
    auto* texturePage = new QVBoxLayout(textures);
    texturePage->addWidget(ComboBox1);
    texturePage->addLayout(textureRow, 1);

    // Page 2: the game information text.
    auto* text = new QWidget;
    ComboBox2 = Named<QComboBox>(text, "ComboBox2");
    // One item per size from MinFontSize to MaxFontSize. UpdateComponent finds the size by its
    // text, so a size outside that range leaves no item chosen.
    for (int size = MinFontSize; size <= MaxFontSize; ++size) ComboBox2->addItem(QString::number(size));
    swatch(InfoText, text);
    swatch(InfoBack, text);
    auto* textGrid = new QGridLayout(text);
    textGrid->addWidget(captionLabel(text, "Police"), 0, 0, 1, 2);
    textGrid->addWidget(captionLabel(text, "Information text size"), 1, 0);
    textGrid->addWidget(ComboBox2, 1, 1);
    textGrid->addWidget(captionLabel(text, kSwatches[InfoText].key), 2, 0);
    textGrid->addWidget(Swatches[InfoText], 2, 1);
    textGrid->addWidget(captionLabel(text, kSwatches[InfoBack].key), 3, 0);
    textGrid->addWidget(Swatches[InfoBack], 3, 1);
    textGrid->setColumnStretch(0, 1);
    textGrid->setRowStretch(4, 1);

    // Page 3: save as.
    auto* themes = new QWidget;
    Edit3 = Named<QLineEdit>(themes, "Edit3");
    BitBtn5 = Captioned<QPushButton>(themes, "BitBtn5", "Save as", "...");
    SetHint(BitBtn5, "Save current theme as", "...");
    // Stays disabled until Edit3Change sees a non-empty name.
    BitBtn5->setEnabled(false);
    auto* themeGrid = new QGridLayout(themes);
    themeGrid->addWidget(captionLabel(themes, "Name", " :"), 0, 0);
    themeGrid->addWidget(Edit3, 0, 1);
    themeGrid->addWidget(BitBtn5, 1, 1, Qt::AlignLeft);
    themeGrid->setRowStretch(2, 1);

    // Tabs are added in page order, matching kPages and the side-bar indexes.
    for (QWidget* page : {colours, textures, text, themes}) PageControl1->addTab(page, QString());

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button2 = Captioned<QPushButton>(this, "Button2", "Cancel");
    Button3 = Captioned<QPushButton>(this, "Button3", "Apply");
    // The theme file's name has a row of its own, the whole width beside its caption, above
    // the buttons.
    auto* file = new QHBoxLayout;
    file->addWidget(captionLabel(this, "Theme file", " :"));
    FileName = Named<ElidedLabel>(this, "FileName");
    file->addWidget(FileName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(PageControl1, 1);
    right->addLayout(file);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(sideBar);
    layout->addLayout(right, 1);
    resize(520, 340);

    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm3::PageControl1Change);
    // currentIndexChanged also fires when the code changes the index, which is why ComboBox2Click
    // and ComboBox1Change return early while loading_ is set.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm3::ComboBox2Click);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm3::ComboBox1Change);
    // Arrow keys choose a texture as a click does.
    connect(FileListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_) FileListBox1Click();
    });
    connect(Edit3, &QLineEdit::textChanged, this, &TForm3::Edit3Change);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm3::BitBtn6Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm3::BitBtn8Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm3::BitBtn5Click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    // The QPointer turns null if the dialog is destroyed before the callback runs, and the
    // callback then leaves the button alone.
    OnWebReachable([this, alive = QPointer<TForm3>(this)] {
        if (alive) BitBtn8->setEnabled(true);
    });
    retranslateItems();
    FormCreate();
}

void TForm3::retranslateItems() {
    // The earlier value of loading_ is restored rather than cleared, so a call made while
    // UpdateComponent has the flag raised does not drop it early.
    const bool wasLoading = loading_;
    loading_ = true;
    for (int i = 0; i < 4; ++i) PageControl1->setTabText(i, Q(Ui(kPages[i])));
    for (int i = 0; i < TextureCount; ++i) ComboBox1->setItemText(i, Q(Ui(kTextureItems[i])));
    loading_ = wasLoading;
}

void TForm3::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    retranslateItems();
    // Changing the language resets to the first texture kind and refills the list, since the
    // no-texture entry's text has changed with the language.
    ComboBox1->setCurrentIndex(0);
    fillTextureList();
}

void TForm3::FormCreate() {
    // The editor opens on page 3, the save-as page.
    ShowPage(3);
    fillTextureList();
    platform::ChangeToProgramFolder();
}

void TForm3::fillTextureList() {
    const bool wasLoading = loading_;
    loading_ = true;  // refilling chooses no texture
    // The chosen entry is remembered by its text and chosen again only if an entry with exactly
    // that text is still listed; otherwise the list is left with no current row.
    const QListWidgetItem* selected = FileListBox1->currentItem();
    const QString keep = selected ? selected->text() : QString();
    FileListBox1->clear();
    for (const std::string& name : TextureFiles()) FileListBox1->addItem(Q(name));
    // The no-texture entry is always the last row; selectChosenTexture and BitBtn6Click pick it as
    // count() - 1.
    FileListBox1->addItem(NoTextureEntry());
    if (!keep.isEmpty())
        if (const auto found = FileListBox1->findItems(keep, Qt::MatchExactly); !found.isEmpty())
            FileListBox1->setCurrentItem(found.first());
    loading_ = wasLoading;
}

void TForm3::ShowPage(int page) {
    // Pages outside 0 to 3 are ignored.
    if (page < 0 || page > 3) return;
    PageControl1->setCurrentIndex(page);
    // Called directly because currentChanged is not emitted when the page is already current, and
    // the side bar must still be painted.
    PageControl1Change();
}

void TForm3::PageControl1Change() {
    const int active = PageControl1->currentIndex();
    // The active side-bar button takes the palette's highlight colours and the others are white
    // with black text.
    const QString highlight = palette().color(QPalette::Highlight).name();
    const QString highlighted = palette().color(QPalette::HighlightedText).name();
    for (int i = 0; i < 4; ++i)
        SideBar[i]->setStyleSheet(
            QString("text-align: center; padding: 4px; border: none; background-color: %1; color: %2")
                .arg(i == active ? highlight : "white", i == active ? highlighted : "black"));
}

void TForm3::paintSwatch(int slot) {
    Swatches[slot]->setStyleSheet(QString("background-color: %1; border: 1px solid black")
                                      .arg(ToQColor(WorkColours[slot]).name()));
}

void TForm3::PanelClick(int slot) {
    if (slot < 0 || slot >= ColourCount) return;
    // An empty chooser counts as a cancel, and the slot keeps its colour.
    const std::optional<int> picked = chooser() ? chooser()(WorkColours[slot], this) : std::nullopt;
    if (!picked) return;
    // Keeps only the low 24 bits; for example 0x12345678 is stored as 0x345678.
    WorkColours[slot] = *picked & 0xFFFFFF;
    paintSwatch(slot);
}

// Saves the settings first. The working textures are seeded into read before the file is read and
// copied back afterwards, whether the read succeeded or not.
void TForm3::Update_Donnees() {
    SaveSettings(this);
    ThemeValues read;
    for (int i = 0; i < TextureCount; ++i) read.*kTextures[i] = WorkTextures[i];
    // A file name that fails IsSafeFileName is never opened and counts as an unreadable theme.
    const bool ok = platform::IsSafeFileName(ThemeFileName) &&
                    ReadThemeFile(InProgramDir("themes/" + ThemeFileName), read);
    for (int i = 0; i < TextureCount; ++i) WorkTextures[i] = read.*kTextures[i];
    // After a failure readFrom_ is empty, so writeWorkingCopy asks before replacing any existing
    // file, even the one named here.
    readFrom_ = ok ? ThemeFileName : std::string();
    if (!ok) {
        // Reported and replaced on screen; the file itself is left as it is.
        platform::ShowMessage(Ui("This theme is not valid"), platform::SiteCaption);
        ThemeFileName = "Standard Theme.thm";
        WorkColours = kBuiltIn;
        FileFontSize = 8;
        return;
    }
    // Colours are copied slot by slot through kSettings, so slot order here matches the Colour
    // enum.
    for (int slot = 0; slot < ColourCount; ++slot) WorkColours[slot] = read.*kSettings[slot];
    FileFontSize = read.FontSize;
}

void TForm3::showTexture() {
    // std::max turns the -1 of an empty combo into slot 0.
    const int which = std::max(0, ComboBox1->currentIndex());
    const std::string& path = WorkTextures[which];
    if (path.empty()) {
        StaticText1->setText("(" + Q(Ui("No texture")) + ")");
        Image1->setPixmap(QPixmap());
        return;
    }
    StaticText1->setText(Q(platform::FileNamePart(path)));
    QPixmap picture;
    if (platform::FileExists(InProgramDir(path)) && picture.load(platform::FileSystemPath(InProgramDir(path)))) Image1->setPixmap(picture);
}

bool TForm3::noTextureSelected() const {
    const QListWidgetItem* item = FileListBox1->currentItem();
    // A list with no current item counts as showing no texture.
    return !item || item->text() == NoTextureEntry();
}

// Raises loading_ for the whole refresh and always clears it at the end, so none of the widget
// changes below run the change handlers.
void TForm3::UpdateComponent() {
    loading_ = true;
    platform::ChangeToProgramFolder();
    showTexture();
    for (int slot = 0; slot < ColourCount; ++slot) paintSwatch(slot);
    Edit3->clear();
    FileName->setText(Q("themes/" + ThemeFileName));
    // The size shown comes from the application settings, not from FileFontSize.
    ComboBox2->setCurrentIndex(ComboBox2->findText(QString::number(AppSettings().FontSize)));
    // The list is refilled before selectChosenTexture, so the entry it looks for is already
    // present.
    fillTextureList();
    selectChosenTexture();
    loading_ = false;
}

// The list entry of the texture chosen in ComboBox1, the no-texture entry when it has none.
void TForm3::selectChosenTexture() {
    // Only the file-name part of the stored path is compared with the list's entries.
    const std::string name = platform::FileNamePart(WorkTextures[std::max(0, ComboBox1->currentIndex())]);
    const auto found = name.empty() ? QList<QListWidgetItem*>() : FileListBox1->findItems(Q(name), Qt::MatchExactly);
    // When no entry matches, or the slot has no texture, the last row, the no-texture entry, is
    // chosen.
    FileListBox1->setCurrentRow(found.isEmpty() ? FileListBox1->count() - 1 : FileListBox1->row(found.first()));
    BitBtn6->setEnabled(!noTextureSelected());
}

void TForm3::ComboBox2Click() {
    if (loading_) return;
    // Tries the size live on the information window only; it is stored in the theme when
    // workingTheme reads the combo.
    if (TForm4* info = AppForms().Form4) {
        QFont f = info->Memo1->font();
        f.setPointSize(ComboBox2->currentText().toInt());
        info->Memo1->setFont(f);
    }
}

void TForm3::ComboBox1Change() {
    if (loading_) return;
    // Switching the texture kind refreshes the whole view, which selects that kind's texture in
    // the list.
    UpdateComponent();
}

void TForm3::FileListBox1Click() {
    const QListWidgetItem* item = FileListBox1->currentItem();
    if (!item || FileListBox1->count() == 0) return;
    const int which = std::max(0, ComboBox1->currentIndex());
    // The stored path is TextureFolder, a slash and the entry's text; choosing the no-texture
    // entry stores an empty path.
    WorkTextures[which] = noTextureSelected() ? std::string() : std::string(TextureFolder) + "/" + S(item->text());
    showTexture();
    BitBtn6->setEnabled(!noTextureSelected());
}

void TForm3::Edit3Change() { BitBtn5->setEnabled(!Edit3->text().isEmpty()); }

void TForm3::BitBtn6Click() {
    const QListWidgetItem* item = FileListBox1->currentItem();
    // The no-texture entry cannot be deleted.
    if (!item || noTextureSelected()) return;
    const std::string name = S(item->text());
    if (platform::ShowMessage(Ui("Do you really want to delete this texture ?") + "\n" + name, platform::SiteCaption,
                              platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return;
    platform::ChangeToProgramFolder();
    DeleteTexture(name);
    loading_ = true;
    // The current item is cleared before the refill so fillTextureList does not try to choose the
    // deleted entry again. The no-texture row is then chosen while loading_ keeps that from
    // changing the working copy.
    FileListBox1->setCurrentItem(nullptr);
    fillTextureList();
    FileListBox1->setCurrentRow(FileListBox1->count() - 1);
    loading_ = false;
    UpdateComponent();
}

void TForm3::BitBtn8Click() {
    OpenWebPage(2);
    // The editor closes after the page is opened.
    close();
}

void TForm3::pushTheme(const std::array<int, ColourCount>& c, const std::array<std::string, TextureCount>& t,
                       int fontSize, bool updateSound) {
    TForm1* main = AppForms().Form1;
    // Without a main window nothing is shown.
    if (!main) return;
    // A texture whose file is missing shows as none.
    const std::array<std::string, TextureCount> pictures = {existing(t[0]), existing(t[1]), existing(t[2])};
    main->CurrentBackgroundTexture = pictures[TableTexture];
    main->CurrentTableColor = c[Table];
    // Only a game that is not over takes the colours and textures. The two information colours go
    // only to the information window below.
    if (main->CurrentGame && !main->CurrentGame->GameOver) {
        Jeu& g = *main->CurrentGame;
        g.Theme[Jeu::ThemeTable] = c[Table];
        g.Theme[Jeu::ThemeDominoes] = c[Dominoes];
        g.Theme[Jeu::ThemeDots] = c[Dots];
        g.Theme[Jeu::ThemeDominoesBack] = c[DominoesBack];
        g.Theme[Jeu::ThemeDominoesBorder] = c[Border];
        g.Theme[Jeu::ThemeBackBorder] = c[BackBorder];
        g.Theme[Jeu::ThemeNormalText] = c[NormalText];
        g.Theme[Jeu::ThemeLightedText] = c[LightedText];
        g.Theme[Jeu::ThemeSelectedDomino] = c[SelectedDomino];
        g.SetBackgroundTexture(pictures[TableTexture]);
        g.SetDominoesTexture(pictures[FaceTexture]);
        g.SetBackDominoesTexture(pictures[BackTexture]);
    }
    if (TForm4* info = AppForms().Form4) {
        QPalette pal = info->Memo1->palette();
        pal.setColor(QPalette::Base, ToQColor(c[InfoBack]));
        pal.setColor(QPalette::Text, ToQColor(c[InfoText]));
        info->Memo1->setPalette(pal);
        QFont f = info->Memo1->font();
        // The size is clamped before use, so a size read from a file cannot leave the allowed
        // range.
        f.setPointSize(ClampFontSize(fontSize));
        info->Memo1->setFont(f);
    }
    // Apply and save as pass true; Cancel passes false.
    if (updateSound)
        if (auto* sound = static_cast<TForm5*>(AppForms().Form5)) sound->UpdateButton();
    main->FormPaint();
}

void TForm3::Button3Click() {
    platform::ChangeToProgramFolder();
    // Apply uses FileFontSize, so it replaces a size tried through ComboBox2 on the information
    // window.
    pushTheme(WorkColours, WorkTextures, FileFontSize, true);
}

ThemeValues TForm3::workingTheme() {
    // With no combo item chosen, the file's font size is used; ChosenFontSize is set as a side
    // effect each time.
    const int chosen = ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText().toInt() : FileFontSize;
    ChosenFontSize = ClampFontSize(chosen);
    ThemeValues theme;
    for (int slot = 0; slot < ColourCount; ++slot) theme.*kSettings[slot] = WorkColours[slot];
    theme.FontSize = ChosenFontSize;
    for (int i = 0; i < TextureCount; ++i) theme.*kTextures[i] = WorkTextures[i];
    return theme;
}

void TForm3::copyToSettings() {
    // Assigning through the ThemeValues base changes only the theme part of the settings; fields
    // outside it, such as ThemeFilePath, keep their values.
    static_cast<ThemeValues&>(AppSettings()) = workingTheme();
    if (auto* sound = static_cast<TForm5*>(AppForms().Form5)) sound->FormActivate();
}

bool TForm3::writeWorkingCopy(const std::string& fileName) {
    platform::ChangeToProgramFolder();
    const std::string shown = "themes/" + fileName;
    // Asks only when the target differs from the file the copy was read from and already exists. A
    // No leaves the file untouched and returns false.
    if (fileName != readFrom_ && platform::FileExists(InProgramDir(shown)) &&
        platform::ShowMessage(Ui("Replace this theme file with the theme shown ?") + "\n" + shown,
                              platform::SiteCaption, platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return false;
    if (!SaveThmFileAs(fileName, workingTheme())) {
        platform::ShowMessage(Ui("The theme file could not be written.") + "\n" + shown, platform::SiteCaption);
        return false;
    }
    // Once written, the file counts as the one the copy came from, so a later OK to the same name
    // does not ask again.
    readFrom_ = fileName;
    return true;
}

// OK writes the working copy back to its file; the current theme stays the one in force.
// Nothing is stored, and the window stays open, when the file is not written.
void TForm3::Button1Click() {
    if (!writeWorkingCopy(ThemeFileName)) return;
    copyToSettings();
    accept();
}

// Save as: the new file is written before anything names it, so the settings never name a
// theme file that is not there.
void TForm3::BitBtn5Click() {
    const std::string name = S(Edit3->text());
    // The check is made on the final name; for example "Sea" is checked as "Sea.thm".
    if (name.empty() || !platform::IsSafeFileName(name + ".thm")) {
        platform::ShowMessage(Ui("This name cannot be used for a theme"), platform::SiteCaption);
        return;
    }
    if (!writeWorkingCopy(name + ".thm")) return;
    Settings& s = AppSettings();
    // The settings name the new file only after it has been written.
    ThemeFileName = name + ".thm";
    s.ThemeFilePath = ThemeFileName;
    copyToSettings();
    pushTheme(WorkColours, WorkTextures, FileFontSize, true);
    Edit3->clear();
    BitBtn5->setEnabled(false);
    // Saved after the settings have been updated, so the stored settings name the new file.
    SaveSettings(this);
    // Refreshes the view, so the file label now shows the new name.
    UpdateComponent();
    if (auto* options = static_cast<TForm8*>(AppForms().Form8)) options->Update_DonneesT();
    if (TForm1* main = AppForms().Form1) main->UpdateToolBar();
}

void TForm3::Button2Click() {
    platform::ChangeToProgramFolder();
    const Settings& s = AppSettings();
    // Cancel rebuilds the colours from the settings in slot order, puts them and the settings'
    // textures back on screen, and then closes without touching the file.
    std::array<int, ColourCount> colours{};
    for (int slot = 0; slot < ColourCount; ++slot) colours[slot] = s.*kSettings[slot];
    pushTheme(colours, {s.BackgroundTexturePath, s.DominoesTexturePath, s.BackDominoesTexturePath}, s.FontSize,
              false);
    reject();
}

void TForm3::FormKeyPress(int key) {
    // Key code 27 is Escape.
    if (key == 27) close();
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // Escape goes through FormKeyPress; every other key gets the dialog's default handling.
    if (event->key() == Qt::Key_Escape) FormKeyPress(27);
    else QDialog::keyPressEvent(event);
}

// Runs for every accept and reject, so the program folder is restored however the editor closes.
void TForm3::done(int result) {
    platform::ChangeToProgramFolder();
    QDialog::done(result);
}

} // namespace client
