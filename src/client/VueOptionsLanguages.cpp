// The options window's languages page: the offered language files, their details, apply
// and delete.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "sharedwin/Captions.h"
#include "sharedwin/Controls.h"
#include "settings/FolderFiles.h"
#include "client/Forms.h"
#include "settings/Language.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "client/UiText.h"
#include "client/VueOptions.h"
#include "client/Vuesc.h"
#include "client/WindowHooks.h"
#include "platform/MessageBox.h"

namespace client {

// Builds the languages page into GroupBoxA1, whose existing layout is cast to QVBoxLayout without
// a check, so that layout must already be one. The grid has two read-only columns, the language
// name and then its file, and one whole row can be selected at a time.
void TForm8::buildLanguagesPage() {
    StringGridA1 = new QTableWidget(0, 2, GroupBoxA1);
    StringGridA1->setObjectName("StringGridA1");
    StringGridA1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridA1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridA1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridA1->verticalHeader()->hide();
    StringGridA1->setColumnWidth(0, 134);
    StringGridA1->setColumnWidth(1, 105);
    StringGridA1->horizontalHeader()->setStretchLastSection(true);
    LabelA1 = Named<QLabel>(GroupBoxA1, "LabelA1");
    LabelA3 = Named<QLabel>(GroupBoxA1, "LabelA3");
    LabelA2 = Named<QLabel>(GroupBoxA1, "LabelA2");
    BitBtnA1 = IconButton(GroupBoxA1, "BitBtnA1", QStyle::SP_DialogApplyButton, "Apply the selected language");
    BitBtnA2 = IconButton(GroupBoxA1, "BitBtnA2", QStyle::SP_TrashIcon, "Delete the selected language");
    BitBtnA4 = Captioned<QPushButton>(GroupBoxA1, "BitBtnA4", "Download", "...");
    SetHint(BitBtnA4, "Download LNG files", "...");
    BitBtnA4->setEnabled(false);  // until the web site has answered
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnA1);
    buttons->addWidget(BitBtnA2);
    buttons->addStretch();
    buttons->addWidget(BitBtnA4);
    auto* page = static_cast<QVBoxLayout*>(GroupBoxA1->layout());
    page->addWidget(StringGridA1, 1);
    page->addWidget(LabelA1);
    page->addWidget(LabelA3);
    page->addWidget(LabelA2);
    page->addLayout(buttons);
    // Selection changes made while the grid is being refilled or positioned, with loading_ raised,
    // are ignored. Only the user's own selections refresh the details and the delete button.
    connect(StringGridA1, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!loading_) StringGridA1Click();
    });
    connect(BitBtnA1, &QPushButton::clicked, this, &TForm8::Button3Click);
    connect(BitBtnA2, &QPushButton::clicked, this, &TForm8::BitBtnA2Click);
    connect(BitBtnA4, &QPushButton::clicked, this, &TForm8::BitBtnA4Click);
}

// Column 1 of row 0 holds a file name only when at least one language was listed. With none,
// Update_listLng puts "No language" in column 0 and leaves column 1 without an item, so a missing
// or empty cell means the list is empty.
bool TForm8::noLanguageListed() const {
    const QTableWidgetItem* first = StringGridA1->item(0, 1);
    return !first || first->text().isEmpty();
}

// Gives the file in column 1 of the current row. The result is an empty string when the list is
// empty, when no row is current (currentRow is -1) or when that cell has no item.
std::string TForm8::selectedLanguageFile() const {
    if (noLanguageListed()) return {};
    const int row = StringGridA1->currentRow();
    const QTableWidgetItem* file = row >= 0 ? StringGridA1->item(row, 1) : nullptr;
    return file ? S(file->text()) : std::string();
}

// Refills the grid with loading_ raised, then restores its earlier value instead of clearing it,
// so a caller that had already raised it stays guarded. The row count never drops below one: three
// languages give three rows, and none give one "No language" row with delete disabled.
void TForm8::Update_listLng() {
    const bool wasLoading = loading_;
    loading_ = true;
    StringGridA1->clearContents();
    StringGridA1->setHorizontalHeaderLabels({Q(Ui("Language")), Q(Ui("Lng file"))});
    const std::vector<LanguageListEntry> languages = ListLanguages();
    StringGridA1->setRowCount(std::max<int>(1, int(languages.size())));
    for (int r = 0; r < int(languages.size()); ++r) {
        StringGridA1->setItem(r, 0, new QTableWidgetItem(Q(languages[r].Name)));
        StringGridA1->setItem(r, 1, new QTableWidgetItem(Q(languages[r].FileName)));
    }
    if (languages.empty()) {
        StringGridA1->setItem(0, 0, new QTableWidgetItem(Q(Ui("No language"))));
        BitBtnA2->setEnabled(false);
    }
    loading_ = wasLoading;
}

// The row of the language in force (the first row when it is not listed), its details and
// the delete button.
void TForm8::selectCurrentLanguage() {
    const bool wasLoading = loading_;
    loading_ = true;
    // Defaults to row 0. The loop keeps the last row whose file equals LngFilePath, so a language
    // in force that is not listed leaves the first row current.
    int row = 0;
    for (int r = 0; r < StringGridA1->rowCount(); ++r)
        if (const QTableWidgetItem* file = StringGridA1->item(r, 1);
            file && S(file->text()) == AppSettings().LngFilePath)
            row = r;
    // The row is set under loading_ so the selection slot stays quiet. The delete button and the
    // details are refreshed once, explicitly, just below.
    StringGridA1->setCurrentCell(row, 0);
    loading_ = wasLoading;
    languageDeleteButton();
    if (!noLanguageListed()) languageDetails();
}

// Delete is enabled only for a listed file other than LngFilePath, so the language in force can
// never be removed from this page.
void TForm8::languageDeleteButton() {
    const std::string file = selectedLanguageFile();
    BitBtnA2->setEnabled(!file.empty() && file != AppSettings().LngFilePath);
}

void TForm8::languageDetails() {
    // An unreadable file, or the empty name of an empty list, falls back to a default-constructed
    // LanguageFile. The three labels then show their captions with that object's fields.
    const std::optional<LanguageFile> file = ReadLanguageFile(selectedLanguageFile());
    const LanguageFile shown = file.value_or(LanguageFile{});
    LabelA1->setText(Q(Ui("Language") + " : " + shown.Name));
    LabelA3->setText(Q(Ui("Compatible version") + " : " + shown.CompatibleVersion));
    LabelA2->setText(Q(Ui("Author") + " : " + shown.Author));
}

void TForm8::StringGridA1Click() {
    if (noLanguageListed()) return;
    languageDeleteButton();
    languageDetails();
}

void TForm8::Button3Click() {
    const std::string file = selectedLanguageFile();
    // Without a selected file nothing happens. SwitchLanguage receives the text to show when the
    // file does not fit this version.
    if (file.empty()) return;
    // On success the main window's language listener retranslates every window.
    SwitchLanguage(file, "The selected LNG file is not compatible with your version of MORVATEL");
}

void TForm8::BitBtnA2Click() {
    const std::string file = selectedLanguageFile();
    // The language in force stays, whoever asks.
    if (file.empty() || file == AppSettings().LngFilePath) return;
    if (platform::ShowMessage(Ui("Do you really want to delete this language ?") + "\n" + file, platform::SiteCaption,
                              platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes ||
        file == AppSettings().LngFilePath)  // again: the box runs the event loop
        return;
    // After the file is removed, the grid is rebuilt and the language in force is selected again,
    // which recomputes the delete button and the details. The main window's toolbar is refreshed
    // only when that window exists.
    RemoveFileIn(LanguageFolder, file);
    Update_listLng();
    selectCurrentLanguage();
    if (TForm1* main = AppForms().Form1) main->UpdateToolBar();
}

void TForm8::BitBtnA4Click() { OpenWebPage(4); }

} // namespace client
