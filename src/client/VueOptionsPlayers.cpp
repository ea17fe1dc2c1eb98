// The options window's seats list and players page.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "sharedwin/Captions.h"
#include "sharedwin/Controls.h"
#include "client/Forms.h"
#include "settings/ProfileCard.h"
#include "sharedwin/QtColors.h"
#include "settings/Settings.h"
#include "client/UiText.h"
#include "client/VueListeJoueurs.h"
#include "client/VueOptions.h"
#include "client/Vuesc.h"
#include "client/WindowHooks.h"
#include "platform/MessageBox.h"

namespace client {

namespace {
// Seat 0 maps to the left file and seat 2 to the right file. Any other seat, 1 included, maps to
// MeFile.
std::string seatFile(int seat) {
    const Settings& s = AppSettings();
    return seat == 0 ? s.LeftPlayerFile : seat == 2 ? s.RightPlayerFile : s.MeFile;
}

void play(const std::string& clip) {
    // Does nothing when the clip name is empty or the main window is absent. The clip is looked up
    // under the program folder.
    if (TForm1* main = AppForms().Form1; main && !clip.empty()) main->Voice.EmetSon(0, InProgramDir(clip));
}
} // namespace

// GroupBoxB1's layout is cast to QVBoxLayout without a check. Because sorting is on, rows follow
// text order rather than the order they were added.
void TForm8::buildPlayersPage() {
    ListBoxB1 = Named<QListWidget>(GroupBoxB1, "ListBoxB1");
    ListBoxB1->setSortingEnabled(true);
    PlayerDetails = new ProfileView(GroupBoxB1, "B", true, nullptr, ProfileView::Texts::BelowPicture);
    BitBtnB1 = IconButton(GroupBoxB1, "BitBtnB1", QStyle::SP_TrashIcon, "Delete selected player");
    BitBtnB2 = Captioned<QPushButton>(GroupBoxB1, "BitBtnB2", "Download", "...");
    SetHint(BitBtnB2, "Download players", "...");
    BitBtnB2->setEnabled(false);  // until the web site has answered
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnB1);
    buttons->addStretch();
    buttons->addWidget(BitBtnB2);
    auto* right = new QVBoxLayout;
    right->addWidget(PlayerDetails);
    right->addStretch();
    right->addLayout(buttons);
    auto* page = new QHBoxLayout;
    page->addWidget(ListBoxB1);
    page->addLayout(right, 1);
    static_cast<QVBoxLayout*>(GroupBoxB1->layout())->addLayout(page);
    // Any selection shows that profile and its delete button; a click also plays its voice.
    connect(ListBoxB1, &QListWidget::currentRowChanged, this, [this] {
        if (!loading_) showSelectedPlayer();
    });
    // The press has already changed the current row before itemClicked arrives, so VoiceClip
    // already belongs to the clicked profile.
    connect(ListBoxB1, &QListWidget::itemClicked, this, [this] { play(VoiceClip); });
    connect(BitBtnB1, &QPushButton::clicked, this, &TForm8::BitBtnB1Click);
    connect(BitBtnB2, &QPushButton::clicked, this, &TForm8::BitBtnB2Click);
}

// Reads SelectedProfile. On failure SeatDetails is cleared but VoiceClip keeps the previous clip,
// and the return value lets callers play a voice only for a profile that was shown.
bool TForm8::showSeatProfile(bool reportBadProfile) {
    const std::optional<ProfileCard> card = ReadProfileCard(SelectedProfile);
    if (!card) {
        SeatDetails->ClearDetails();
        if (reportBadProfile)
            platform::ShowMessage(Ui("This player is not valid. You should delete him"), platform::SiteCaption);
        return false;
    }
    SeatDetails->Show(*card);
    VoiceClip = card->VoiceClip;
    return true;
}

// Follows SelectedSeat rather than the list's own row. Only this path reports a bad profile, while
// clicks fail silently.
void TForm8::updateSeatsPart() {
    ListBox1->setCurrentRow(SelectedSeat);
    SelectedProfile = seatFile(SelectedSeat);
    showSeatProfile(true);
}

void TForm8::showSelectedSeat() {
    const int seat = ListBox1->currentRow();
    if (seat < 0) return;
    SelectedProfile = seatFile(seat);
    showSeatProfile(false);
}

void TForm8::ListBox1Click() {
    const int seat = ListBox1->currentRow();
    if (seat < 0) return;
    SelectedProfile = seatFile(seat);
    if (showSeatProfile(false)) play(VoiceClip);
}

// Mode, Seat and CurrentProfile are set on the list window before it opens. The single-shot
// connection runs UpdateComponent once, whatever the list returns, and then removes itself.
void TForm8::ListBox1DblClick() {
    auto* list = static_cast<TForm9*>(AppForms().Form9);
    if (!list || ListBox1->currentRow() < 0) return;
    SelectedSeat = ListBox1->currentRow();
    list->Mode = 1;
    list->Seat = SelectedSeat;
    list->CurrentProfile = SelectedProfile;
    // Modal, without a nested event loop: the choice arrives when the list is done.
    connect(list, &QDialog::finished, this, [this] { UpdateComponent(); }, Qt::SingleShotConnection);
    OpenInFrontOf(list, this);
}

bool TForm8::playerSelectedIsSeated() const {
    const QListWidgetItem* item = ListBoxB1->currentItem();
    if (!item) return false;
    // Item texts are profile file names, compared as they stand with the three seat files.
    const std::string name = S(item->text());
    const Settings& s = AppSettings();
    return name == s.LeftPlayerFile || name == s.MeFile || name == s.RightPlayerFile;
}

// The languages grid and the players list, as at start-up.
void TForm8::UpdateComponent2() {
    Update_listLng();
    selectCurrentLanguage();
    FillProfileList(ListBoxB1, SelectedProfile);
    // Delete is enabled only when the list has rows and the current one sits in no seat.
    BitBtnB1->setEnabled(ListBoxB1->count() > 0 && !playerSelectedIsSeated());
    if (ListBoxB1->currentItem()) Update_DonneesJ();
    else PlayerDetails->ClearDetails();
}

void TForm8::Update_DonneesJ() {
    const QListWidgetItem* item = ListBoxB1->currentItem();
    // Without a current item, card stays empty and the invalid-player message still appears.
    // UpdateComponent2 and showSelectedPlayer call this only when an item is current.
    const std::optional<ProfileCard> card = item ? ReadProfileCard(S(item->text())) : std::nullopt;
    if (!card) {
        PlayerDetails->ClearDetails();
        // The clip is cleared so that a later click does not play the previous player's voice.
        VoiceClip.clear();
        platform::ShowMessage(Ui("This player is not valid. You should delete him"), platform::SiteCaption);
        return;
    }
    PlayerDetails->Show(*card);
    VoiceClip = card->VoiceClip;
}

void TForm8::showSelectedPlayer() {
    if (ListBoxB1->count() == 0 || !ListBoxB1->currentItem()) return;
    Update_DonneesJ();
    BitBtnB1->setEnabled(!playerSelectedIsSeated());
}

void TForm8::ListBoxB1Click() {
    if (ListBoxB1->count() == 0 || !ListBoxB1->currentItem()) return;
    showSelectedPlayer();
    play(VoiceClip);
}

void TForm8::BitBtnB1Click() {
    QListWidgetItem* item = ListBoxB1->currentItem();
    // The three seats' profiles stay, whoever asks.
    if (!item || playerSelectedIsSeated()) return;
    const std::string name = S(item->text());
    if (platform::ShowMessage(Ui("Do you really want to delete this Vrk Player ?") + "\n" + name,
                              platform::SiteCaption,
                              platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
        return;
    // Downloaded players refill the list under the box, and a seat may take the profile.
    const auto found = ListBoxB1->findItems(Q(name), Qt::MatchExactly);
    if (found.isEmpty()) return;
    item = found.first();
    ListBoxB1->setCurrentItem(item);
    if (playerSelectedIsSeated()) return;
    // The row is taken before the file is deleted. TakeRowAndSelectNext reports whether any rows
    // are left, which decides between showing the next profile and clearing the details.
    const int index = ListBoxB1->row(item);
    DeleteProfile(name);
    const bool left = TakeRowAndSelectNext(ListBoxB1, index);
    BitBtnB1->setEnabled(left);
    if (left) {
        Update_DonneesJ();
        BitBtnB1->setEnabled(!playerSelectedIsSeated());
    } else {
        PlayerDetails->ClearDetails();
    }
    if (TForm1* main = AppForms().Form1) main->UpdateToolBar();
}

void TForm8::BitBtnB2Click() {
    // The main window is shown, when it exists, before the web page opens.
    if (TForm1* main = AppForms().Form1) main->show();
    OpenWebPage(3);
}

} // namespace client
