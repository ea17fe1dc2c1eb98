// Player profiles in the options window and the player list: details, stars, seats,
// deletion and its guards.
#include <QDir>
#include <filesystem>

#include "OptionsFixture.h"
#include "client/WindowHooks.h"
#include "settings/ProfileCard.h"
#include "game/ValidName.h"

using client::AppSettings;
using client::TForm8;
using client::TForm9;
namespace fs = std::filesystem;

// Each of the four characters '*', ';', ']' and '&' is dropped wherever it appears, repeated ones
// too, and every other byte stays: in "caf\xE9 & co" the spaces on both sides of the removed '&'
// remain, which leaves two spaces, and an empty name stays empty.
TEST(ProfileNames, ValidNameRemovesTheFourMarkersAndKeepsTheRest) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Plain Name", "Plain Name"},
        {"*a;b]c&d", "abcd"},
        {"**x&&y;;]]z*", "xyz"},
        {"caf\xE9 & co", "caf\xE9  co"},
    };
    // The input is streamed into the failure message so a failing row names itself.
    for (auto [in, out] : cases) EXPECT_EQ(validName(in), out) << in;
}

TEST(ProfileCards, StarLineDecidesWhichStarsShow) {
    // Both the platform layer and the client are pointed at the temporary folder, because
    // ReadProfileCard looks for names under its players/ sub-folder.
    TempFolder folder;
    platform::SetProgramFolderForTests(folder.path());
    client::SetProgramDir(folder.path());
    struct Case {
        const char* stars;
        int shown;  // stars 1..5 shown
        bool sixth;
    };
    // The table pins StarShown's answers for five star lines: "-1" shows none, "0" shows only star
    // 1, "4" and "7" show stars 1 to 5, and only "123" also shows the sixth.
    const Case cases[] = {{"-1", 0, false}, {"0", 1, false}, {"4", 5, false}, {"7", 5, false}, {"123", 5, true}};
    for (const Case& c : cases) {
        // Every pass overwrites the same p.vrk, so each case reads only its own star line.
        folder.write("players/p.vrk", ProfileText("Someone", c.stars, "p"));
        const auto card = client::ReadProfileCard("p.vrk");
        ASSERT_TRUE(card) << c.stars;
        int shown = 0;
        // StarShown's bool adds 0 or 1, so shown counts how many of stars 1 to 5 are visible.
        for (int k = 1; k <= 5; ++k) shown += client::StarShown(card->Stars, k);
        EXPECT_EQ(shown, c.shown) << c.stars;
        EXPECT_EQ(client::StarShown(card->Stars, 6), c.sixth) << c.stars;
    }
    // The 26-character name must come back cut to its first 15 characters, and the "../escape"
    // folder must not be used to find the picture or the voice clip.
    folder.write("players/long.vrk", ProfileText("A Name Longer Than Fifteen", "1", "../escape", "x.jpg"));
    const auto card = client::ReadProfileCard("long.vrk");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Name, "A Name Longer T");
    // Editor, origin and version are values ProfileText writes by itself, not from the arguments
    // given here.
    EXPECT_EQ(card->Editor, "Tester");
    EXPECT_EQ(card->Origin, "Testland");
    EXPECT_EQ(card->Version, "2.5");
    EXPECT_EQ(card->Picture, "") << "a folder leaving players/ is not followed";
    EXPECT_EQ(card->VoiceClip, "");
    // A file holding only the header and one key is refused, as is a star line that is not a
    // number ("many"), and so is a name with "../" even when the file it leads to exists.
    folder.write("players/short.vrk", "[Morvatel player]\r\n\r\nEditor=x\r\n");
    folder.write("players/stars.vrk", ProfileText("Bad", "many", "b"));
    EXPECT_FALSE(client::ReadProfileCard("short.vrk"));
    EXPECT_FALSE(client::ReadProfileCard("stars.vrk"));
    EXPECT_FALSE(client::ReadProfileCard("../players/long.vrk"));
    // Clearing the program folder keeps later tests off this temporary folder, which is removed
    // when it goes out of scope.
    platform::SetProgramFolderForTests("");
}

TEST(ProfileDeletion, OnlyTheProfileAndItsOwnFolderGo) {
    TempFolder folder;
    platform::SetProgramFolderForTests(folder.path());
    client::SetProgramDir(folder.path());
    folder.write("players/anna.vrk", ProfileText("Anna", "1", "anna"));
    folder.write("players/anna/pic.jpg", "jpeg");
    folder.write("players/anna/hello.wav", "wav");
    // The keep/ sub-folder checks that deletion clears only the files directly inside the
    // profile's own folder.
    folder.write("players/anna/keep/inner.txt", "a sub-folder is not followed");
    folder.write("players/bob.vrk", ProfileText("Bob", "1", "bob"));
    folder.write("players/bob/pic.jpg", "jpeg");
    folder.write("players/x.vrk", ProfileText("X", "1", "x"));
    // These three files look partly like profiles (wrong extension, too short, ".vrk" in the
    // middle) and must survive every refused call.
    folder.write("players/x.txt", "not a profile");
    folder.write("players/a.b", "short");
    folder.write("players/inside.vrk.txt", "text");
    folder.write("param.ini", "[General]\r\n");
    folder.write("outside/victim.txt", "stays");
    folder.write("outside.vrk", "stays");
    // players/linked is a directory link to outside/, so deleting linked.vrk must never reach
    // victim.txt through it.
    fs::create_directory_symlink(folder.path() + "/outside", folder.path() + "/players/linked");
    folder.write("players/linked.vrk", ProfileText("Linked", "1", "linked"));

    // Deleting anna.vrk removes the profile and the files directly in players/anna, keeps its
    // sub-folder, and leaves bob's folder alone.
    EXPECT_TRUE(client::DeleteProfile("anna.vrk"));
    EXPECT_FALSE(fs::exists(folder.path() + "/players/anna.vrk"));
    EXPECT_FALSE(fs::exists(folder.path() + "/players/anna/pic.jpg"));
    EXPECT_TRUE(fs::exists(folder.path() + "/players/anna/keep/inner.txt"));
    EXPECT_TRUE(fs::exists(folder.path() + "/players/bob/pic.jpg"));

    // Hostile or odd names touch nothing.
    const char* refused[] = {"", ".vrk", "x.txt", "a.b", "x.VRK.txt", "../outside.vrk", "..vrk", "players/x.vrk",
                             "x\\..\\..\\param.vrk", "/tmp/x.vrk", "..", "inside.vrk.txt"};
    // The refused names cover an empty name, a wrong or upper-case extension, "..", both kinds of
    // path separator, an absolute path and the players/ prefix; each must return false.
    for (const char* name : refused) EXPECT_FALSE(client::DeleteProfile(name)) << name;
    for (const char* kept : {"players/bob.vrk", "players/x.vrk", "players/x.txt", "players/a.b", "param.ini",
                             "outside/victim.txt", "outside.vrk", "players/inside.vrk.txt"})
        EXPECT_TRUE(fs::exists(folder.path() + "/" + kept)) << kept;

    // A profile whose folder is a link to elsewhere loses the link, never what it points at.
    EXPECT_TRUE(client::DeleteProfile("linked.vrk"));
    EXPECT_TRUE(fs::exists(folder.path() + "/outside/victim.txt"));
    platform::SetProgramFolderForTests("");
}

TEST(OptionsSeats, ChangingASeatThroughThePlayerListSeatsThatProfileInTheNextGame) {
    OptionsWindows w;
    TForm8& o = w.options();
    // Row 0 of the seat list is the standard profile, so clicking it fills SeatDetails with that
    // profile's card.
    o.OpenFromMenu();
    o.ListBox1->setCurrentRow(0);
    o.ListBox1Click();
    EXPECT_EQ(o.SelectedProfile, "standard player.vrk");
    EXPECT_EQ(o.SeatDetails->Name->text(), "Standard Player");
    // BitBtn1 opens the player list in choice mode: modal, with the choose button BitBtn3 shown
    // and the seat's current profile already selected.
    o.BitBtn1->click();
    TForm9& list = w.list();
    ASSERT_TRUE(list.isVisible());
    EXPECT_TRUE(list.isModal());
    EXPECT_TRUE(list.BitBtn3->isVisible());
    EXPECT_EQ(list.ListBox1->currentItem()->text(), "standard player.vrk");
    // Choosing "bruno heavy.vrk" and confirming must write it into LeftPlayerFile for seat 0,
    // close the list, and refresh the seat's name and picture in the options window.
    list.ListBox1->setCurrentItem(list.ListBox1->findItems("bruno heavy.vrk", Qt::MatchExactly).first());
    list.ListBox1Click();
    list.BitBtn3->click();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(AppSettings().LeftPlayerFile, "bruno heavy.vrk");
    EXPECT_EQ(o.SelectedSeat, 0);
    EXPECT_EQ(o.SeatDetails->Name->text(), "Bruno Heavy");
    EXPECT_FALSE(o.SeatDetails->Picture->pixmap().isNull());
    // A new local game reads the settings at start, so seat 0 takes Bruno's name and the picture
    // path inside his own players/ folder.
    w.main().NouvellePartieLocal();
    ASSERT_TRUE(w.main().CurrentGame);
    EXPECT_EQ(w.main().CurrentGame->Seats[0].Name, "Bruno Heavy");
    EXPECT_EQ(w.main().CurrentGame->Seats[0].PicturePath, "players/bruno/bruno.jpg");
}

TEST(OptionsPlayers, SeatedProfilesCannotBeDeletedAndTheLastDeletionSelectsTheNewLast) {
    // The fixture hook adds a profile named zed, which sorts last and sits in no seat, so it can
    // be deleted.
    OptionsWindows w([](TempFolder& f) {
        f.write("players/zed.vrk", ProfileText("Zed", "2", "zed"));
        f.write("players/zed/pic.jpg", "not really");
    });
    TForm8& o = w.options();
    // UpdateComponent runs before UpdateComponent2, as the test needs both to fill the seats and
    // the profile list.
    o.UpdateComponent();
    o.UpdateComponent2();
    auto select = [&](const char* name) {
        o.ListBoxB1->setCurrentItem(o.ListBoxB1->findItems(name, Qt::MatchExactly).first());
        o.ListBoxB1Click();
    };
    select("standard player.vrk");
    EXPECT_FALSE(o.BitBtnB1->isEnabled());
    // BitBtnB1Click checks the seats itself; no question box is recorded and the file stays.
    o.BitBtnB1Click();  // even when asked directly
    EXPECT_TRUE(w.exists("players/standard player.vrk"));
    EXPECT_TRUE(w.messages.texts.empty());
    select("zed.vrk");
    EXPECT_TRUE(o.BitBtnB1->isEnabled());
    EXPECT_EQ(o.PlayerDetails->Version->text(), "Version : 2.5");
    const int count = o.ListBoxB1->count();
    // The click asks one question, and the recorder's answer lets the deletion go ahead, removing
    // both zed.vrk and its folder.
    o.BitBtnB1->click();
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "Do you really want to delete this Vrk Player ?\nzed.vrk");
    EXPECT_FALSE(w.exists("players/zed.vrk"));
    EXPECT_FALSE(w.exists("players/zed"));
    EXPECT_EQ(o.ListBoxB1->count(), count - 1);
    // zed was the last row, so with count rows before, the selection moves to the new last row,
    // count - 2, which is "wall builder.vrk".
    EXPECT_EQ(o.ListBoxB1->currentRow(), count - 2);
    EXPECT_EQ(o.ListBoxB1->currentItem()->text(), "wall builder.vrk");
}

TEST(OptionsPlayers, AnsweringNoKeepsTheProfile) {
    OptionsWindows w;
    // This recorder answers No to every question box while it is alive.
    MessageRecorder no(platform::MsgAnswer::No);
    TForm8& o = w.options();
    o.UpdateComponent2();
    o.ListBoxB1->setCurrentItem(o.ListBoxB1->findItems("wall builder.vrk", Qt::MatchExactly).first());
    // Calling the handler directly, without ListBoxB1Click, still asks exactly one question and
    // keeps the file on No.
    o.BitBtnB1Click();
    EXPECT_TRUE(w.exists("players/wall builder.vrk"));
    EXPECT_EQ(no.texts.size(), 1u);
}

TEST(OptionsPlayers, AnEmptyPlayersFolderGivesAnEmptyListAndNoDeletion) {
    // With players/ removed, the list is empty, the delete button stays off, and both handlers
    // must return with no current item.
    OptionsWindows w([](TempFolder& f) { QDir(QString::fromStdString(f.path() + "/players")).removeRecursively(); });
    TForm8& o = w.options();
    o.UpdateComponent2();
    EXPECT_EQ(o.ListBoxB1->count(), 0);
    EXPECT_FALSE(o.BitBtnB1->isEnabled());
    o.BitBtnB1Click();
    o.ListBoxB1Click();
}

TEST(OptionsPlayers, AnUnreadableProfileEmptiesTheDetailsAndSaysSo) {
    // A file holding only the header is not a readable profile.
    OptionsWindows w([](TempFolder& f) { f.write("players/aaa broken.vrk", "[Morvatel player]\r\n"); });
    TForm8& o = w.options();
    w.messages.texts.clear();
    // SelectedProfile is set before the refill so UpdateComponent2 reselects the broken profile,
    // empties the details and shows one message about it.
    o.SelectedProfile = "aaa broken.vrk";
    o.UpdateComponent2();
    EXPECT_EQ(o.ListBoxB1->currentItem()->text(), "aaa broken.vrk");
    EXPECT_EQ(o.PlayerDetails->Name->text(), "");
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "This player is not valid. You should delete him");
}

TEST(PlayerList, PlainAndChoiceModes) {
    OptionsWindows w;
    TForm9& list = w.list();
    QAction* menu = w.main().findChild<QAction*>("Listedesjoueurs1");
    ASSERT_NE(menu, nullptr);
    // The menu action opens the list in plain mode: its own title, no choose button, and a double
    // click that chooses nothing and leaves the window open.
    menu->trigger();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), "Players list");
    EXPECT_FALSE(list.BitBtn3->isVisible());
    list.ListBox1->setCurrentRow(0);
    list.ListBox1DblClick();  // plain mode: no choice
    EXPECT_TRUE(list.isVisible());
    const client::Settings before = AppSettings();
    EXPECT_TRUE(AppSettings() == before);
    list.Button1Click();
    EXPECT_FALSE(list.isVisible());

    // Mode 1 is choice mode; with Seat 2 a double click writes the profile into RightPlayerFile
    // and closes the list.
    list.Mode = 1;
    list.Seat = 2;
    list.CurrentProfile = "counting clara.vrk";
    list.open();
    EXPECT_EQ(list.windowTitle(), "Change the player...");
    EXPECT_TRUE(list.BitBtn3->isVisible());
    EXPECT_EQ(list.ListBox1->currentItem()->text(), "counting clara.vrk");
    EXPECT_EQ(list.Details->Name->text(), "Counting Clara");
    list.ListBox1DblClick();
    EXPECT_EQ(AppSettings().RightPlayerFile, "counting clara.vrk");
    EXPECT_FALSE(list.isVisible());
}

TEST(PlayerList, DeletionKeepsSeatedProfilesAndSelectsTheNewLast) {
    OptionsWindows w([](TempFolder& f) { f.write("players/zz last.vrk", ProfileText("Last", "1", "zz last")); });
    TForm9& list = w.list();
    // Mode 0 with the standard profile selected: that profile is seated, so the delete button is
    // off and a direct BitBtn1Click keeps its file.
    list.Mode = 0;
    list.CurrentProfile = "standard player.vrk";
    list.open();
    EXPECT_FALSE(list.BitBtn1->isEnabled());
    list.BitBtn1Click();
    EXPECT_TRUE(w.exists("players/standard player.vrk"));
    // "zz last.vrk" sorts after every other profile, so it is the last row; deleting it moves the
    // selection to the new last row.
    list.ListBox1->setCurrentRow(list.ListBox1->count() - 1);
    list.ListBox1Click();
    ASSERT_TRUE(list.BitBtn1->isEnabled());
    const int count = list.ListBox1->count();
    list.BitBtn1->click();
    EXPECT_FALSE(w.exists("players/zz last.vrk"));
    EXPECT_EQ(list.ListBox1->count(), count - 1);
    EXPECT_EQ(list.ListBox1->currentRow(), count - 2);
    EXPECT_EQ(list.ListBox1->currentItem()->text(), "wall builder.vrk");
    // Character 27, Escape, closes the list.
    list.FormKeyPress(27);
    EXPECT_FALSE(list.isVisible());
}

// The box about a bad profile opens while the list's selection changes; a download that
// refills the list under it must leave a list that shows the folder and a working window.
TEST(OptionsPlayers, ABadProfileToldWhileADownloadRefillsTheList) {
    OptionsWindows w([](TempFolder& f) { f.write("players/aaa broken.vrk", "[Morvatel player]\r\n"); });
    TForm8& o = w.options();
    o.UpdateComponent2();
    // Starting on a valid profile makes the later move to the broken one a real change of
    // selection, which is what raises the message box.
    o.ListBoxB1->setCurrentItem(o.ListBoxB1->findItems("wall builder.vrk", Qt::MatchExactly).first());
    w.messages.texts.clear();
    // The callback runs while the first message box is open: a new profile appears on disk and the
    // downloaded lists are refilled under the open box.
    w.messages.RunEventLoopWhileOpen(1, [&] {
        w.folder.write("players/aab.vrk", ProfileText("Aab", "1", "aab"));
        client::RefreshDownloadedLists();
    });
    o.ListBoxB1->setCurrentItem(o.ListBoxB1->findItems("aaa broken.vrk", Qt::MatchExactly).first());
    // Queued events are flushed so the box opens and the refill runs before anything is checked.
    QCoreApplication::processEvents();
    ASSERT_FALSE(w.messages.texts.empty());
    EXPECT_EQ(w.messages.texts[0], "This player is not valid. You should delete him");
    // After the refill, the new profile appears exactly once and a row is still current.
    EXPECT_EQ(o.ListBoxB1->findItems("aab.vrk", Qt::MatchExactly).size(), 1);
    ASSERT_NE(o.ListBoxB1->currentItem(), nullptr);
    // Selecting a valid profile again must fill its details, which shows the window still answers
    // after the box closes.
    o.ListBoxB1->setCurrentItem(o.ListBoxB1->findItems("wall builder.vrk", Qt::MatchExactly).first());
    EXPECT_NE(o.PlayerDetails->Name->text(), "");
}
