// The theme editor's working copy: colours, font size, textures, Apply, OK, save as,
// Cancel, and a theme file that cannot be read.
#include <filesystem>
#include <unistd.h>

#include "OptionsFixture.h"
#include "settings/Language.h"
#include "settings/ThemeFile.h"
#include "client/VueInfoJeu.h"

using client::AppSettings;
using client::TForm3;
namespace fs = std::filesystem;

namespace {
// Answers every colour question with one colour and counts the questions.
class FixedColours {
public:
    // Installs a chooser that records the colour each question starts from and answers with the
    // given colour; a negative colour answers as a cancel (no value). The lambda holds `this`, so
    // the recorder must stay where it is while installed.
    explicit FixedColours(int colour) {
        previous_ = client::SetColorChooser([this, colour](int initial, QWidget*) -> std::optional<int> {
            asked.push_back(initial);
            if (colour < 0) return std::nullopt;
            return colour;
        });
    }
    // Puts back the chooser that was in force before, so each recorder lasts only for its scope.
    // In the swatch test, one recorder is made and undone on each pass of the loop.
    ~FixedColours() { client::SetColorChooser(std::move(previous_)); }
    // The starting colour of each question, in the order asked.
    std::vector<int> asked;

private:
    // The chooser returned by SetColorChooser when this one was installed.
    client::ColorChooser previous_;
};

// Opens the editor on a theme as the themes page does.
TForm3& Edit(OptionsWindows& w, const std::string& theme) {
    // Fills the themes list first: the name must already be listed, since first() needs at least
    // one match.
    w.options().Update_DonneesT();
    auto* list = w.options().ListBoxC2;
    {
        // Only the editor's file is chosen: the current theme stays another one.
        const QSignalBlocker quiet(list);
        // The blocker ends with this block, before the edit button is clicked, so the click's own
        // signals still reach the page.
        list->setCurrentItem(list->findItems(QString::fromStdString(theme), Qt::MatchExactly).first());
    }
    // BitBtnC6 opens the editor on the list's current item; the form is then reached through
    // editor().
    w.options().BitBtnC6->click();
    return w.editor();
}
} // namespace

// Checks the working copy against the same file read straight from disk, so a wrong slot mapping
// shows as a mismatch. The no-texture entry, written with a leading space, stands last in the
// texture list.
TEST(ThemeEditor, OpensModallyOnTheChosenThemesWorkingCopy) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(e.isModal());
    EXPECT_EQ(e.ThemeFileName, "Wood Table.thm");
    client::ThemeValues wood;
    ASSERT_TRUE(client::ReadThemeFile(w.folder.path() + "/themes/Wood Table.thm", wood));
    EXPECT_EQ(e.WorkColours[TForm3::Table], wood.TableColor);
    EXPECT_EQ(e.WorkColours[TForm3::BackBorder], wood.BackDominoesBorder);
    EXPECT_EQ(e.WorkColours[TForm3::InfoBack], wood.InfoBackColor);
    EXPECT_EQ(e.WorkTextures[TForm3::TableTexture], wood.BackgroundTexturePath);
    EXPECT_EQ(e.StaticText1->text(), "wood_table.jpg");
    EXPECT_FALSE(e.Image1->pixmap().isNull());
    EXPECT_EQ(e.FileListBox1->item(e.FileListBox1->count() - 1)->text(), " (No texture)");
}

// The names stand in slot order, so slot 2 is Panel3 and gets 0x010205 while the other ten slots
// keep their colours. A cancelled choice (-1) leaves the copy as it was. The settings compare
// equal to their first copy throughout, since editing stores nothing.
TEST(ThemeEditor, EachSwatchEditsItsOwnSlotOfTheWorkingCopyOnly) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Standard Theme");
    const client::Settings before = AppSettings();
    const char* names[] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel15",
                           "Panel6", "Panel7", "Panel8", "Panel11", "Panel12"};
    for (int slot = 0; slot < TForm3::ColourCount; ++slot) {
        FixedColours pick(0x010203 + slot);
        const auto work = e.WorkColours;
        auto* swatch = e.findChild<QPushButton*>(names[slot]);
        ASSERT_NE(swatch, nullptr) << names[slot];
        swatch->click();
        ASSERT_EQ(pick.asked.size(), 1u);
        EXPECT_EQ(pick.asked[0], work[slot]) << "the chooser starts from the slot's colour";
        for (int other = 0; other < TForm3::ColourCount; ++other)
            EXPECT_EQ(e.WorkColours[other], other == slot ? 0x010203 + slot : work[other]) << names[slot];
    }
    FixedColours cancel(-1);
    const auto work = e.WorkColours;
    e.Swatches[0]->click();
    EXPECT_EQ(e.WorkColours, work);
    EXPECT_TRUE(AppSettings() == before);
}

// Colours are held with red in the low byte: 0x0000FF applied to the info background shows as
// QColor(255, 0, 0). Cancel (Button2) hides the editor and puts the table colour from the settings
// back into the game and the window.
TEST(ThemeEditor, ApplyShowsTheCopyAndCancelPutsTheCurrentThemeBack) {
    OptionsWindows w;
    w.main().NouvellePartieLocal();
    Jeu& game = *w.main().CurrentGame;
    const int table = AppSettings().TableColor;
    TForm3& e = Edit(w, "Standard Theme");
    FixedColours pick(0x0000FF);
    e.Swatches[TForm3::Table]->click();
    e.Swatches[TForm3::InfoBack]->click();
    e.Button3->click();
    EXPECT_EQ(game.Theme[Jeu::ThemeTable], 0x0000FF);
    EXPECT_EQ(w.main().CurrentTableColor, 0x0000FF);
    EXPECT_EQ(client::AppForms().Form4->Memo1->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(AppSettings().TableColor, table) << "Apply stores nothing";
    e.Button2->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(game.Theme[Jeu::ThemeTable], table);
    EXPECT_EQ(w.main().CurrentTableColor, table);
    EXPECT_EQ(AppSettings().TableColor, table);
}

// With no game running, Apply repaints the main surface itself: the pixel at (3, 3) takes the new
// table colour, and the InfoText slot becomes the log's text colour.
TEST(ThemeEditor, ApplyWithoutAGameChangesTheWindowAndTheLog) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Standard Theme");
    FixedColours pick(0x00FF00);
    e.Swatches[TForm3::Table]->click();
    e.Swatches[TForm3::InfoText]->click();
    e.Button3Click();
    EXPECT_EQ(w.main().CurrentTableColor, 0x00FF00);
    EXPECT_EQ(w.main().Surface().ToQImage().pixel(3, 3), QColor(0, 255, 0).rgb());
    EXPECT_EQ(client::AppForms().Form4->Memo1->palette().color(QPalette::Text), QColor(0, 255, 0));
}

// OK writes the dots colour and font size 12 into Wood Table.thm. The current theme stays Standard
// Theme.thm, because Edit chose the file without signals reaching the page.
TEST(ThemeEditor, OkWritesTheEditedFileButKeepsTheCurrentTheme) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    FixedColours pick(0x123456);
    e.Swatches[TForm3::Dots]->click();
    e.ComboBox2->setCurrentIndex(e.ComboBox2->findText("12"));
    e.Button1->click();
    EXPECT_FALSE(e.isVisible());
    client::ThemeValues saved;
    ASSERT_TRUE(client::ReadThemeFile(w.folder.path() + "/themes/Wood Table.thm", saved));
    EXPECT_EQ(saved.DominoesDotsColor, 0x123456);
    EXPECT_EQ(saved.FontSize, 12);
    EXPECT_EQ(AppSettings().ThemeFilePath, "Standard Theme.thm");
}

TEST(ThemeEditor, SaveAsMakesANewCurrentThemeThatTheMenuLists) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    EXPECT_FALSE(e.BitBtn5->isEnabled());
    e.ShowPage(3);
    QTest::keyClicks(e.Edit3, "My Own");
    EXPECT_TRUE(e.BitBtn5->isEnabled());
    e.BitBtn5->click();
    EXPECT_EQ(AppSettings().ThemeFilePath, "My Own.thm");
    EXPECT_EQ(e.ThemeFileName, "My Own.thm");
    EXPECT_EQ(w.lines("themes/My Own.thm").size(), 38u);
    EXPECT_EQ(w.lines("themes/My Own.thm")[31], "themes/textures/wood_table.jpg");
    EXPECT_EQ(platform::IniFile(AppSettings().IniFilePath).ReadString("General", "Theme file path", ""), "My Own.thm");
    EXPECT_TRUE(e.Edit3->text().isEmpty());
    EXPECT_FALSE(e.BitBtn5->isEnabled());
    EXPECT_FALSE(w.options().ListBoxC2->findItems("My Own", Qt::MatchExactly).isEmpty());
    bool listed = false;
    for (QAction* a : w.main().thmes1->actions()) listed |= a->text() == "My Own" && a->isChecked();
    EXPECT_TRUE(listed);
}

// Each name holding "..", "/" or "\\" gets one refusal and leaves the current theme alone. No
// escape.thm appears in the folder above themes.
TEST(ThemeEditor, SaveAsRefusesNamesThatLeaveTheThemesFolder) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    for (const char* name : {"../escape", "sub/dir", "..", "a\\b"}) {
        w.messages.texts.clear();
        e.Edit3->setText(name);
        e.BitBtn5Click();
        ASSERT_EQ(w.messages.texts.size(), 1u) << name;
        EXPECT_EQ(w.messages.texts[0], "This name cannot be used for a theme");
        EXPECT_EQ(AppSettings().ThemeFilePath, "Standard Theme.thm") << name;
    }
    EXPECT_FALSE(w.exists("escape.thm"));
}

// A value that is not a number makes the whole theme invalid. The editor falls back to Standard
// Theme.thm and its values, including font size 8. Both files named Broken.thm are left in place.
TEST(ThemeEditor, AnUnreadableThemeIsReportedReplacedAndNothingIsDeleted) {
    OptionsWindows w([](TempFolder& f) {
        f.write("themes/Broken.thm", "[Table Color]\r\nnot a number\r\n");
        f.write("Broken.thm", "a file of the same name in the program folder");
    });
    TForm3& e = w.editor();
    e.ThemeFileName = "Broken.thm";
    e.Update_Donnees();
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "This theme is not valid");
    EXPECT_EQ(e.ThemeFileName, "Standard Theme.thm");
    EXPECT_EQ(e.WorkColours[TForm3::Table], 0x408000);
    EXPECT_EQ(e.WorkColours[TForm3::NormalText], 0x804000);
    EXPECT_EQ(e.FileFontSize, 8);
    EXPECT_TRUE(w.exists("Broken.thm"));
    EXPECT_TRUE(w.exists("themes/Broken.thm"));
}

// For each texture kind chosen in ComboBox1, delete (BitBtn6) is enabled while a real file is
// selected. Choosing the last row empties that kind's path and disables it; the preview label
// shows the entry without its leading space.
TEST(ThemeEditor, TheNoTextureEntryEmptiesTheChosenTexture) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    for (int which = 0; which < TForm3::TextureCount; ++which) {
        e.ComboBox1->setCurrentIndex(which);
        EXPECT_TRUE(e.BitBtn6->isEnabled()) << which;  // the theme's own texture is selected
        e.FileListBox1->setCurrentRow(e.FileListBox1->count() - 1);
        e.FileListBox1Click();
        EXPECT_EQ(e.WorkTextures[which], "") << which;
        EXPECT_EQ(e.StaticText1->text(), "(No texture)");
        EXPECT_FALSE(e.BitBtn6->isEnabled());
    }
    // The loop leaves ComboBox1 on its last kind, which is the back texture, so the chosen file
    // lands in that slot.
    e.FileListBox1->setCurrentItem(e.FileListBox1->findItems("midnight_face.jpg", Qt::MatchExactly).first());
    e.FileListBox1Click();
    EXPECT_EQ(e.WorkTextures[TForm3::BackTexture], "themes/textures/midnight_face.jpg");
}

// The message recorder answers the deletion question, and only the selected file goes. The list
// shrinks by one, and the selection moves to the no-texture entry.
TEST(ThemeEditor, DeletingATextureRemovesThatFileOnly) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    e.ComboBox1->setCurrentIndex(0);
    ASSERT_EQ(e.FileListBox1->currentItem()->text(), "wood_table.jpg");
    const int count = e.FileListBox1->count();
    e.BitBtn6->click();
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "Do you really want to delete this texture ?\nwood_table.jpg");
    EXPECT_FALSE(w.exists("themes/textures/wood_table.jpg"));
    EXPECT_TRUE(w.exists("themes/textures/wood_face.jpg"));
    EXPECT_TRUE(w.exists("themes/Wood Table.thm"));
    EXPECT_EQ(e.FileListBox1->count(), count - 1);
    ASSERT_NE(e.FileListBox1->currentItem(), nullptr);
    EXPECT_EQ(e.FileListBox1->currentItem()->text(), " (No texture)");
    // The working path still names the deleted file, and loads nothing.
    e.Button3Click();
    EXPECT_EQ(w.main().CurrentBackgroundTexture, "");
}

// Choosing size 14 previews at once on the log's font, while the settings keep 8. Key 27 (Escape)
// closes the editor without storing.
TEST(ThemeEditor, FontSizePreviewAndEscape) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Standard Theme");
    EXPECT_EQ(e.ComboBox2->currentText().toInt(), AppSettings().FontSize);
    e.ComboBox2->setCurrentIndex(e.ComboBox2->findText("14"));
    EXPECT_EQ(client::AppForms().Form4->Memo1->font().pointSize(), 14);
    EXPECT_EQ(AppSettings().FontSize, 8);
    e.FormKeyPress(27);
    EXPECT_FALSE(e.isVisible());
}

namespace {
// What stands in the way of a theme file: each fails for root as well, except the read-only
// folder, which root writes anyway (that case is skipped when the tests run as root).
struct Obstacle {
    // Names the case in the scoped trace.
    const char* what;
    // Typed into the save-as field; ".thm" is added to make the file name.
    std::string themeName;
    // Sets up the obstacle after the editor is open; empty for the long name, which needs nothing
    // placed.
    std::function<void(TempFolder&)> place;
    // False only for the read-only folder, which the test skips when run as root.
    bool failsForRoot = true;
};

// Four ways the write fails. A 300-character name plus ".thm" is longer than common file systems
// allow for one name. A folder at the final or the temporary file's name blocks it, and so does a
// themes folder without write permission.
std::vector<Obstacle> Obstacles() {
    return {
        {"a name of 300 characters", std::string(300, 'n'), {}},
        {"a folder where the new file goes", "Blocked", [](TempFolder& f) { f.write("themes/Blocked.thm/x", "x"); }},
        {"a folder where the temporary file goes", "Blocked",
         [](TempFolder& f) { f.write("themes/Blocked.thm.tmp/x", "x"); }},
        {"a read-only themes folder", "Locked",
         [](TempFolder& f) { fs::permissions(f.path() + "/themes", fs::perms::owner_write, fs::perm_options::remove); },
         false},
    };
}
} // namespace

// The account is saved first so that param.ini holds it. A failed save as must leave that file
// byte for byte and keep the editor's own file name, and a restart must read back the theme and
// the account.
TEST(ThemeEditor, ASaveAsThatFailsIsToldAndTheNextStartKeepsTheThemeAndTheAccount) {
    for (const Obstacle& o : Obstacles()) {
        SCOPED_TRACE(o.what);
        if (!o.failsForRoot && ::geteuid() == 0) continue;
        OptionsWindows w;
        client::Settings& s = AppSettings();
        s.Surname = "alice";
        s.NetPassword = "secret";
        s.ServerPort = 4321;
        ASSERT_TRUE(client::SaveIniFile());
        const std::string ini = w.folder.read("param.ini");
        TForm3& e = Edit(w, "Wood Table");
        if (o.place) o.place(w.folder);
        e.ShowPage(3);
        e.Edit3->setText(QString::fromStdString(o.themeName));
        e.BitBtn5->click();
        ASSERT_EQ(w.messages.texts.size(), 1u);
        EXPECT_EQ(w.messages.texts[0], "The theme file could not be written.\nthemes/" + o.themeName + ".thm");
        EXPECT_TRUE(e.isVisible()) << "the window stays open with the edit";
        EXPECT_EQ(e.Edit3->text().toStdString(), o.themeName);
        EXPECT_EQ(e.ThemeFileName, "Wood Table.thm");
        EXPECT_EQ(s.ThemeFilePath, "Standard Theme.thm");
        EXPECT_EQ(w.folder.read("param.ini"), ini);
        // Gives the themes folder its write permission back before the restart and the next case;
        // for the other obstacles this changes nothing.
        fs::permissions(w.folder.path() + "/themes", fs::perms::owner_all, fs::perm_options::add);
        e.reject();
        w.restart();
        EXPECT_EQ(AppSettings().ThemeFilePath, "Standard Theme.thm");
        EXPECT_EQ(AppSettings().Surname, "alice");
        EXPECT_EQ(AppSettings().NetPassword, "secret");
        EXPECT_EQ(AppSettings().ServerPort, 4321);
    }
}

// A folder at the ".tmp" name makes OK's write fail. The editor stays open with the edit in its
// copy, the settings keep the old table colour, and the theme file keeps its bytes.
TEST(ThemeEditor, AnOkThatCannotWriteIsToldAndKeepsTheWindowAndTheFile) {
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    const std::string before = w.folder.read("themes/Wood Table.thm");
    w.folder.write("themes/Wood Table.thm.tmp/x", "in the way");
    FixedColours pick(0x123456);
    e.Swatches[TForm3::Table]->click();
    const int table = AppSettings().TableColor;
    e.Button1->click();
    ASSERT_EQ(w.messages.texts.size(), 1u);
    EXPECT_EQ(w.messages.texts[0], "The theme file could not be written.\nthemes/Wood Table.thm");
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.WorkColours[TForm3::Table], 0x123456);
    EXPECT_EQ(AppSettings().TableColor, table) << "nothing is stored";
    EXPECT_EQ(w.folder.read("themes/Wood Table.thm"), before);
}

// After a failed read, the editor writes to the Standard Theme file it fell back to, and asks
// first. The inner recorder answers No within its scope, while the fixture's recorder answers Yes
// afterwards.
TEST(ThemeEditor, AfterAFailedReadItNamesTheFileItWritesAndAsksBeforeReplacingIt) {
    OptionsWindows w([](TempFolder& f) { f.write("themes/Broken.thm", "[Table Color]\r\nnot a number\r\n"); });
    const std::string standard = w.folder.read("themes/Standard Theme.thm");
    TForm3& e = Edit(w, "Broken");
    ASSERT_EQ(w.messages.texts, std::vector<std::string>{"This theme is not valid"});
    EXPECT_EQ(e.FileName->text(), "themes/Standard Theme.thm");
    {
        // While in scope, this recorder takes the questions and answers No.
        MessageRecorder no(platform::MsgAnswer::No);
        e.Button1->click();
        EXPECT_EQ(no.texts, std::vector<std::string>{"Replace this theme file with the theme shown ?\n"
                                                     "themes/Standard Theme.thm"});
    }
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(w.folder.read("themes/Standard Theme.thm"), standard);
    w.messages.texts.clear();
    e.Button1->click();
    EXPECT_EQ(w.messages.texts.size(), 1u) << "asked again, and answered Yes";
    EXPECT_FALSE(e.isVisible());
    client::ThemeValues written;
    ASSERT_TRUE(client::ReadThemeFile(w.folder.path() + "/themes/Standard Theme.thm", written));
    EXPECT_EQ(written.TableColor, 0x408000);
    // A file the editor has read is written back without a question.
    w.messages.texts.clear();
    TForm3& again = Edit(w, "Wood Table");
    again.Button1->click();
    EXPECT_TRUE(w.messages.texts.empty());
    EXPECT_FALSE(again.isVisible());
}

// A texture whose file name holds "é" is listed by its Latin-1 name, shown in the preview and
// stored as the theme's texture path.
TEST(ThemeEditor, AnAccentedTextureIsListedPreviewedAndChosen) {
    // Copies an existing texture under a name holding U+00E9. The list shows it through client::Q
    // from the Latin-1 byte 0xE9, and the working path keeps that byte.
    OptionsWindows w;
    const QString textures = QString::fromStdString(w.folder.path()) + "/themes/textures/";
    ASSERT_TRUE(QFile::copy(textures + "wood_table.jpg", textures + QStringLiteral(u"bois \u00e9t\u00e9.jpg")));
    TForm3& e = Edit(w, "Wood Table");
    e.ComboBox1->setCurrentIndex(TForm3::TableTexture);
    // Selecting the no-texture row first empties the preview, so the image checked afterwards
    // comes from the accented file.
    e.FileListBox1->setCurrentRow(e.FileListBox1->count() - 1);
    ASSERT_TRUE(e.Image1->pixmap().isNull());
    const auto found = e.FileListBox1->findItems(client::Q("bois \xE9t\xE9.jpg"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    e.FileListBox1->setCurrentItem(found.first());
    EXPECT_EQ(e.WorkTextures[TForm3::TableTexture], "themes/textures/bois \xE9t\xE9.jpg");
    EXPECT_EQ(client::S(e.StaticText1->text()), "bois \xE9t\xE9.jpg");
    EXPECT_FALSE(e.Image1->pixmap().isNull());
}

// The four page titles sit in the middle of their 110-pixel side bar: as much white on the
// left of each title (icon and text) as on its right, in either language.
TEST(ThemeEditor, ThePageTitlesAreCentredInTheSideBar) {
    // Scans the bar's screenshot row by row over each title's height for pixels darker than gray
    // 200. It then compares the white margin on the left (left) with the one on the right (width -
    // 1 - right), allowing 2 pixels. For example, a title spanning x = 20 to 89 gives margins of
    // 20 and 110 - 1 - 89 = 20.
    OptionsWindows w;
    TForm3& e = Edit(w, "Wood Table");
    QWidget* bar = e.findChild<QWidget*>("Panel13");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->width(), 110);
    for (const bool french : {false, true}) {
        if (french)
            ASSERT_TRUE(client::SwitchLanguage("morvatel30_francais.lng", "The selected LNG file is erroneous or non-existent"));
        for (int page = 0; page < 4; ++page) {
            // Page 0 is checked while page 1 is highlighted, and page 3 while page 0 is, so a
            // highlight never darkens the title being measured.
            e.ShowPage((page + 1) % 4);  // the title looked at is not the highlighted one
            const QImage shot = bar->grab().toImage();
            const QRect title = e.SideBar[page]->geometry();
            int left = bar->width(), right = -1;
            for (int y = title.top(); y <= title.bottom(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (qGray(shot.pixel(x, y)) < 200) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            // Fails when no dark pixel is found in the title's rows, since left would still be 110
            // and right -1.
            ASSERT_GE(right, left) << "page " << page << " shows no title";
            EXPECT_NEAR(left, bar->width() - 1 - right, 2)
                << (french ? "French" : "English") << " page " << page << ": " << left << " to " << right;
        }
    }
}
