// The options window's languages page: the grid, details, apply and delete.
#include <QDir>
#include <filesystem>

#include "OptionsFixture.h"
#include "settings/Language.h"

using client::AppSettings;
using client::TForm8;
namespace fs = std::filesystem;

namespace {
// Looks for the exact file name in column 1 of each row, skipping rows with no item in that
// column, and returns -1 when no row matches.
int RowOf(TForm8& o, const char* file) {
    for (int r = 0; r < o.StringGridA1->rowCount(); ++r)
        if (o.StringGridA1->item(r, 1) && o.StringGridA1->item(r, 1)->text() == file) return r;
    return -1;
}

void SelectLanguage(TForm8& o, const char* file) {
    // Only the row matters: column 0 is used because it is the cell a user would click.
    o.StringGridA1->setCurrentCell(RowOf(o, file), 0);
    // The handler is called after moving the cell so the language and author labels and the delete
    // button follow the new row, as the tests then check.
    o.StringGridA1Click();
}

// The English file with its first text left out: offered, but refused when applied.
void WriteIncompleteFile(TempFolder& f) {
    std::vector<std::string> lines =
        platform::ReadLines(f.path() + "/univers/morvatel30_english.lng").value_or(std::vector<std::string>{});
    lines[1] = "Incomplete";
    lines.erase(lines.begin() + 6);
    platform::WriteLinesAtomic(f.path() + "/univers/incomplete.lng", lines);
}
} // namespace

TEST(OptionsLanguages, TheGridListsTheOfferedFilesAndTheCurrentOneCannotBeDeleted) {
    // A third .lng file is written whose fifth line names another product. The grid is still
    // expected to hold only two rows, so this file is not offered.
    OptionsWindows w([](TempFolder& f) { f.write("univers/other.lng", "[Description]\r\nOther\r\nx\r\ny\r\nOther product\r\n3.0\r\n"); });
    TForm8& o = w.options();
    EXPECT_EQ(o.StringGridA1->rowCount(), 2);
    EXPECT_EQ(o.StringGridA1->horizontalHeaderItem(0)->text(), "Language");
    EXPECT_EQ(o.StringGridA1->currentRow(), RowOf(o, "morvatel30_english.lng"));
    // The delete button is off while the selected row is the language in force.
    EXPECT_FALSE(o.BitBtnA2->isEnabled());
    EXPECT_EQ(o.LabelA1->text(), "Language : English");
    EXPECT_EQ(o.LabelA2->text(), "Author : Morvatel team");
    SelectLanguage(o, "morvatel30_francais.lng");
    EXPECT_TRUE(o.BitBtnA2->isEnabled());
    EXPECT_EQ(o.LabelA1->text(), QString::fromUtf8("Language : Français"));
}

TEST(OptionsLanguages, ApplyingFrenchRetranslatesTheWindowsAndSavesTheChoice) {
    OptionsWindows w;
    TForm8& o = w.options();
    SelectLanguage(o, "morvatel30_francais.lng");
    // Applying from the languages page must raise no box at all.
    o.BitBtnA1->click();
    EXPECT_TRUE(w.messages.texts.empty());
    EXPECT_EQ(AppSettings().LngFilePath, "morvatel30_francais.lng");
    EXPECT_EQ(platform::IniFile(AppSettings().IniFilePath).ReadString("General", "LNG file path", ""),
              "morvatel30_francais.lng");
    // The tree's first row must equal the French translation and also differ from the English
    // text. This shows it was retranslated and did not just match by chance.
    EXPECT_EQ(o.Outline1->topLevelItem(0)->text(0), client::Q(client::Ui("Game Options")));
    EXPECT_NE(o.Outline1->topLevelItem(0)->text(0), "Game Options");
    EXPECT_EQ(o.windowTitle(), client::Q(client::Ui("Preferences")) + "...");
    EXPECT_EQ(o.BitBtnC4->toolTip(), client::Q(client::Ui("Delete selected theme")));
    EXPECT_EQ(o.ComboBox4->itemText(1), client::Q(client::Ui("During the game")));
    // The editor window is retranslated too, not only the options window.
    EXPECT_EQ(w.editor().PageControl1->tabText(1), client::Q(client::Ui("Textures")));
    EXPECT_EQ(o.StringGridA1->horizontalHeaderItem(0)->text(), client::Q(client::Ui("Language")));
    EXPECT_FALSE(o.BitBtnA2->isEnabled()) << "French is now the language in force";
    // Back to English for the next tests of this binary.
    SelectLanguage(o, "morvatel30_english.lng");
    // Button3Click applies the selected row as BitBtnA1 does. It restores English so later tests
    // in the same binary start from English texts.
    o.Button3Click();
    EXPECT_EQ(o.Outline1->topLevelItem(0)->text(0), "Game Options");
}

TEST(OptionsLanguages, AnIncompleteFileIsRefusedAndTheLanguageStays) {
    // The fixture runs WriteIncompleteFile before the window opens, so the grid already lists
    // "incomplete.lng".
    OptionsWindows w(WriteIncompleteFile);
    TForm8& o = w.options();
    SelectLanguage(o, "incomplete.lng");
    o.Button3Click();
    // Exactly one box appears, and the language path and tree texts stay English.
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "The selected LNG file is not compatible with your version of MORVATEL");
    EXPECT_EQ(AppSettings().LngFilePath, "morvatel30_english.lng");
    EXPECT_EQ(o.Outline1->topLevelItem(0)->text(0), "Game Options");
}

TEST(OptionsLanguages, DeletingAsksFirstAndRemovesOnlyThatFile) {
    // A file with the same name sits in the program folder. Deleting the univers copy must leave
    // this one in place.
    OptionsWindows w([](TempFolder& f) { f.write("morvatel30_francais.lng", "same name, program folder"); });
    TForm8& o = w.options();
    {
        // The recorder answers No to every box for this scope, so the question is asked and the
        // file stays.
        MessageRecorder no(platform::MsgAnswer::No);
        SelectLanguage(o, "morvatel30_francais.lng");
        o.BitBtnA2->click();
        EXPECT_EQ(no.texts.size(), 1u);
        EXPECT_TRUE(w.exists("univers/morvatel30_francais.lng"));
    }
    // Once the scope ends, the window's own recorder answers. The same selection and click then
    // delete the univers file.
    SelectLanguage(o, "morvatel30_francais.lng");
    o.BitBtnA2->click();
    EXPECT_EQ(w.messages.texts.back(), "Do you really want to delete this language ?\nmorvatel30_francais.lng");
    EXPECT_FALSE(w.exists("univers/morvatel30_francais.lng"));
    EXPECT_TRUE(w.exists("morvatel30_francais.lng"));
    // One row is left, English, and it becomes current, so the delete button turns off again.
    EXPECT_EQ(o.StringGridA1->rowCount(), 1);
    EXPECT_EQ(o.StringGridA1->currentRow(), RowOf(o, "morvatel30_english.lng"));
    EXPECT_FALSE(o.BitBtnA2->isEnabled());
    // The language in force is never deleted, even when asked directly.
    o.BitBtnA2Click();
    EXPECT_TRUE(w.exists("univers/morvatel30_english.lng"));
}

TEST(OptionsLanguages, AnEmptyFolderShowsNoLanguage) {
    OptionsWindows w;
    // The whole univers folder is removed, and Update_listLng then reads the empty folder again.
    QDir(QString::fromStdString(w.folder.path() + "/univers")).removeRecursively();
    TForm8& o = w.options();
    o.Update_listLng();
    EXPECT_EQ(o.StringGridA1->rowCount(), 1);
    // A single placeholder row stands in for the missing files.
    EXPECT_EQ(o.StringGridA1->item(0, 0)->text(), "No language");
    EXPECT_FALSE(o.BitBtnA2->isEnabled());
    // Applying and deleting with only the placeholder selected must both pass silently, raising no
    // box.
    o.Button3Click();
    o.BitBtnA2Click();
    EXPECT_TRUE(w.messages.texts.empty());
}

// Apply with the window open on its players page: the profile details of the seats list and
// of the players page are written again in the new language, and back.
TEST(OptionsLanguages, ApplyingALanguageRewritesTheProfileDetails) {
    OptionsWindows w([](TempFolder& f) {
        f.write("players/Tester.vrk", ProfileText("Testy", "3", "Testland"));
    });
    TForm8& o = w.options();
    // The window is shown and put on the players page so the detail labels there are live.
    o.show();
    o.ShowPage(TForm8::RowPlayers);
    const auto found = o.ListBoxB1->findItems("Tester.vrk", Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    o.ListBoxB1->setCurrentItem(found.first());
    const auto details = [&] {
        // Five labels are collected in a fixed order: origin, editor and version from the players
        // page, then origin and editor from the seats list.
        std::vector<std::string> shown;
        for (QLabel* l : {o.PlayerDetails->Origin, o.PlayerDetails->Editor, o.PlayerDetails->Version,
                          o.SeatDetails->Origin, o.SeatDetails->Editor})
            shown.push_back(client::S(l->text()));
        return shown;
    };
    // The expected texts are built from Ui() in the language in force. The profile's own values
    // "Testland", "Tester" and "2.5" are added after the words.
    const auto expected = [&](const std::string& seatOrigin, const std::string& seatEditor) {
        using client::Ui;
        return std::vector<std::string>{Ui("from") + " Testland", Ui("Edited by") + " Tester",
                                        Ui("Version") + " : 2.5", Ui("from") + " " + seatOrigin,
                                        Ui("Edited by") + " " + seatEditor};
    };
    const std::vector<std::string> english = details();
    ASSERT_EQ(english[0], "from Testland");
    // The seat's profile, as it was shown: its origin and editor after the words.
    const std::string seatOrigin = english[3].substr(std::string("from ").size());
    const std::string seatEditor = english[4].substr(std::string("Edited by ").size());
    SelectLanguage(o, "morvatel30_francais.lng");
    o.Button3Click();
    ASSERT_EQ(AppSettings().LngFilePath, "morvatel30_francais.lng");
    EXPECT_EQ(details(), expected(seatOrigin, seatEditor));
    // One French text is pinned literally, so an untranslated Ui() result cannot pass.
    EXPECT_EQ(details()[0], "de Testland");
    SelectLanguage(o, "morvatel30_english.lng");
    o.Button3Click();
    // Going back to English must restore all five texts exactly.
    EXPECT_EQ(details(), english);
}
