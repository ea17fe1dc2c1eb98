// The server's small windows: game information, about box and statistics on the shared
// windows, and the chat.
#include <QVBoxLayout>

#include "platform/Latin1.h"
#include "net/GameLine.h"
#include "platform/MessageBox.h"
#include "platform/SiteUrl.h"
#include "server/ServerLanguage.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"
#include "sharedwin/Captions.h"

namespace server {

using platform::Q;
using platform::S;

// Game information ---------------------------------------------------------------------------

TForm4::TForm4(QWidget* mainWindow) : client::GameLogWindow(mainWindow, TForm1::HistoryLineLimit) {
    // The caption goes through SetCaption, so TForm7::ApplyToWindows can translate it again
    // through RetranslateCaptions when the language changes.
    client::SetCaption(this, "Informations");
    FormCreate();
}

void TForm4::FormCreate() {
    // Placed 80 pixels left of and 370 below the main window's corner; for a main window at (500,
    // 200) this gives (420, 570). Without a parent window it keeps its default place.
    if (QWidget* main = parentWidget()) move(main->x() - 80, main->y() + 370);
    hide();
}

// Null whenever AppForms holds no main window, so callers must check the action before using it.
QAction* TForm4::MenuItem() const {
    TForm1* main = AppForms().Form1;
    return main ? main->Vuedesinformations1 : nullptr;
}

// About box ----------------------------------------------------------------------------------

TForm2::TForm2(QWidget* mainWindow) : client::AboutBox(mainWindow) {
    client::SetCaption(this, "About");
    Lines->addWidget(new QLabel("MVT Dedicated Server 1.6", this));
    Lines->addWidget(Label5);
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Lines->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

// Modal but shown with show(), not exec(): the call returns at once and no nested event loop runs.
void TForm2::ShowModal() {
    setModal(true);
    show();
}

void TForm2::Label5Click() {
    OpenInBrowserOrTell(platform::SiteBaseUrl());
}

// Statistics ---------------------------------------------------------------------------------

TForm6::TForm6(QWidget* mainWindow) : client::StatisticsWindow(mainWindow, AfterReset::KeepTexts) {}

Statistics* TForm6::Counters() { return &AppStatistics(); }

std::string TForm6::StatisticsFile() const {
    TForm1* main = AppForms().Form1;
    // Without a main window the bare StatsFileName is used instead of the main window's full path.
    return main ? main->StatsFilePath : StatsFileName;
}

// Does nothing when no main window is registered; otherwise the running game's copy is zeroed
// before SaveStaFile writes the file.
void TForm6::CountersReset() {
    if (TForm1* main = AppForms().Form1) {
        // A running game carries its own copy of the counters: it starts from zero too.
        if (main->CurrentGame) main->CurrentGame->Stats = Statistics{};
        main->SaveStaFile();
    }
}

// Chat ---------------------------------------------------------------------------------------

TForm12::TForm12(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName("TForm12");
    client::SetCaption(this, "Message");
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    // Only the last HistoryLineLimit lines are kept; older ones are dropped as new lines arrive.
    Memo1->setMaximumBlockCount(TForm1::HistoryLineLimit);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(200);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    client::SetCaption(Button1, "Send");
    layout->addWidget(Memo1);
    layout->addWidget(Edit1);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &TForm12::Button1Click);
}

void TForm12::AddLine(const std::string& line, bool show) {
    // Visibility follows the flag on every line, and the line is appended even when hidden, so it
    // is there once the window shows.
    setVisible(show);
    Memo1->appendPlainText(Q(line));
}

void TForm12::Button1Click() {
    TForm1* main = AppForms().Form1;
    const std::string text = S(Edit1->text());
    // With no main window, no game or an empty field, nothing is sent and the typed text stays in
    // the field.
    if (!main || !main->CurrentGame || text.empty()) return;
    // Only the first guest hears the server's own chat.
    main->serverSendText(0, net::ChatLine(main->CurrentGame->NetSeat, text));
    // The sent line is echoed locally, since the guest's copy does not come back here.
    Memo1->appendPlainText(Q(main->CurrentGame->Seats[1].Name + ": " + text));
    Edit1->clear();
}

} // namespace server
