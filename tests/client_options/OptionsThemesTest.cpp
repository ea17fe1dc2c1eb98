// The options window's themes page and LoadTheme.
#include <filesystem>

#include "OptionsFixture.h"
#include "settings/ThemeFile.h"
#include "settings/Themes.h"

using client::AppSettings;
using client::TForm8;
namespace fs = std::filesystem;

namespace {
// A theme file whose lines are those of `theme` with line `line` (1-based) replaced.
std::string ThemeWithLine(int line, const std::string& text) {
    // Default ThemeValues give a complete, readable theme file, so only the replaced line differs;
    // line is 1-based and must be within the file.
    client::ThemeValues theme;
    std::vector<std::string> lines = client::ThemeFileLines(theme);
    lines[line - 1] = text;
    std::string out;
    // Every line ends in CRLF, the last one too, like the other files these tests write.
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// The colour is read from the main window's drawing surface, so a repaint shows up as a different
// pixel.
QRgb PixelAt(client::TForm1& main, int x, int y) { return main.Surface().ToQImage().pixel(x, y); }

// The text must be in the list: first() on an empty match list is not allowed.
void Select(QListWidget* list, const char* text) {
    list->setCurrentItem(list->findItems(text, Qt::MatchExactly).first());
}
} // namespace

TEST(LoadTheme, FontSizeIsKeptInRangeAndABadFileGivesTheBuiltInTheme) {
    OptionsWindows w([](TempFolder& f) {
        f.write("themes/big.thm", ThemeWithLine(18, "30"));
        f.write("themes/small.thm", ThemeWithLine(18, "4"));
        f.write("themes/bad.thm", ThemeWithLine(4, "blue"));
    });
    client::Settings& s = AppSettings();
    client::LoadTheme("big.thm");
    EXPECT_EQ(s.FontSize, 16);
    client::LoadTheme("small.thm");
    EXPECT_EQ(s.FontSize, 8);
    // The theme path is recorded even when a value had to be brought back into range.
    EXPECT_EQ(s.ThemeFilePath, "small.thm");

    // Non-default values are set first so that each bad load visibly puts back the built-in table
    // colour, texture, player files and sound mode.
    s.TableColor = 1;
    s.BackgroundTexturePath = "themes/textures/wood_table.jpg";
    s.LeftPlayerFile = s.MeFile = s.RightPlayerFile = "bruno heavy.vrk";
    s.SoundMode = 7;
    // A broken file, a missing file, and a name that leaves themes/ all give the built-in theme.
    const char* bad[] = {"bad.thm", "missing.thm", "../param.ini"};
    for (const char* name : bad) {
        client::LoadTheme(name);
        EXPECT_EQ(s.TableColor, 0x005500) << name;
        EXPECT_EQ(s.InfoBackColor, 0x0080FF) << name;
        EXPECT_EQ(s.BackgroundTexturePath, "") << name;
        EXPECT_EQ(s.MeFile, "standard player.vrk") << name;
        EXPECT_EQ(s.RightPlayerFile, "standard player.vrk") << name;
        EXPECT_EQ(s.SoundMode, 0) << name;
    }
}

TEST(OptionsThemes, ApplyingAThemeRepaintsTheRunningTable) {
    OptionsWindows w;
    TForm8& o = w.options();
    w.main().NouvellePartieLocal();
    w.main().FormPaint();
    // The pixel is sampled at x = 5 halfway down the table, so that applying a theme can be seen
    // to repaint it.
    const QRgb before = PixelAt(w.main(), 5, w.main().H() / 2);
    o.Update_DonneesT();
    Select(o.ListBoxC2, "Midnight Blue");
    // Applying copies the theme into the settings and into the running game, repaints the table,
    // and saves the path to the ini file without any message.
    o.BitBtnC1->click();
    const client::Settings& s = AppSettings();
    EXPECT_EQ(s.ThemeFilePath, "Midnight Blue.thm");
    EXPECT_EQ(s.TableColor, 3937290);
    EXPECT_EQ(w.main().CurrentGame->Theme[Jeu::ThemeTable], 3937290);
    EXPECT_EQ(w.main().CurrentGame->BackgroundTexturePath, s.BackgroundTexturePath);
    EXPECT_NE(PixelAt(w.main(), 5, w.main().H() / 2), before);
    EXPECT_EQ(platform::IniFile(s.IniFilePath).ReadString("General", "Theme file path", ""), "Midnight Blue.thm");
    EXPECT_TRUE(w.messages.texts.empty());
}

TEST(OptionsThemes, ClickingAThemeOnlyChoosesItForTheNextStart) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.Update_DonneesT();
    const int colour = AppSettings().TableColor;
    Select(o.ListBoxC2, "Wood Table");
    // A click only records the file to use at the next start; the loaded colours, including the
    // table colour, stay as they were.
    o.ListBoxC2Click();
    EXPECT_EQ(AppSettings().ThemeFilePath, "Wood Table.thm");
    EXPECT_EQ(AppSettings().TableColor, colour);
    EXPECT_EQ(o.ListBoxC2->currentItem()->text(), "Wood Table");
}

// The only theme is the one in use: deleting it would leave the settings naming no file, and
// the next start would lose them all. It is refused before the question, and nothing changes.
TEST(OptionsThemes, TheOnlyThemeIsTheOneInUseAndCannotBeDeleted) {
    OptionsWindows w([](TempFolder& f) {
        fs::remove(f.path() + "/themes/Midnight Blue.thm");
        fs::remove(f.path() + "/themes/Wood Table.thm");
        // A file with the same name at the program root checks that only the copy in themes/ is
        // looked at and that it is left alone.
        f.write("Standard Theme.thm", "a file of the same name outside themes/");
    });
    TForm8& o = w.options();
    o.Update_DonneesT();
    ASSERT_EQ(o.ListBoxC2->count(), 1);
    ASSERT_EQ(AppSettings().ThemeFilePath, "Standard Theme.thm");
    Select(o.ListBoxC2, "Standard Theme");
    // The refusal is the only message: no confirmation is asked, and the theme file, the root
    // copy, the texture, the list row and the theme menu entry all remain.
    o.BitBtnC4->click();
    EXPECT_EQ(w.messages.texts,
              std::vector<std::string>{"The theme in use cannot be deleted: no other theme can be read."});
    EXPECT_TRUE(w.exists("themes/Standard Theme.thm"));
    EXPECT_TRUE(w.exists("Standard Theme.thm"));
    EXPECT_TRUE(w.exists("themes/textures/wood_table.jpg"));
    EXPECT_EQ(o.ListBoxC2->count(), 1);
    EXPECT_TRUE(o.BitBtnC4->isEnabled());
    EXPECT_EQ(AppSettings().ThemeFilePath, "Standard Theme.thm");
    bool listed = false;
    for (QAction* a : w.main().thmes1->actions()) listed |= a->text() == "Standard Theme";
    EXPECT_TRUE(listed);
}

// After any deletion the settings name a theme file that is there and reads whole, and they
// are saved at once: a restart in the same folder keeps the account, ports and proxies.
TEST(OptionsThemes, ADeletionNeverLeavesTheSettingsNamingAThemeThatCannotBeRead) {
    // A file with one section followed by text where a value is expected cannot be read whole.
    const std::string damaged = "[Table Color]\r\nred\r\n";
    struct Row {
        const char* what;
        std::string current;                  // the theme in use before
        std::vector<std::string> damage;      // theme files made unreadable
        std::vector<std::string> remove;      // theme files removed before the start
        std::string deleted;
        bool refused;
        std::string after;                    // the theme the settings name after
    };
    // For example, in the first row Standard is in use and Wood is damaged, so deleting Standard
    // skips Wood and the settings move to Midnight Blue; when no other theme reads, the deletion
    // is refused.
    const Row rows[] = {
        {"the theme in use, its neighbour damaged", "Standard Theme.thm", {"Wood Table.thm"}, {}, "Standard Theme",
         false, "Midnight Blue.thm"},
        {"another theme, its neighbour damaged", "Wood Table.thm", {"Standard Theme.thm"}, {}, "Midnight Blue",
         false, "Wood Table.thm"},
        {"the theme in use, its neighbour readable", "Standard Theme.thm", {}, {}, "Standard Theme", false,
         "Wood Table.thm"},
        {"the theme in use, every other damaged", "Standard Theme.thm", {"Midnight Blue.thm", "Wood Table.thm"}, {},
         "Standard Theme", true, "Standard Theme.thm"},
        {"the theme in use, the only one", "Standard Theme.thm", {}, {"Midnight Blue.thm", "Wood Table.thm"},
         "Standard Theme", true, "Standard Theme.thm"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row gets a fresh folder, and the removals happen before the start so that they
        // shape the themes found at start.
        OptionsWindows w([&](TempFolder& f) {
            for (const std::string& name : r.remove) fs::remove(f.path() + "/themes/" + name);
        });
        client::Settings& s = AppSettings();
        s.Surname = "anna";
        s.NetPassword = "secret";
        s.ServerPort = 4321;
        s.IsProxy = true;
        s.ProxyAddress = "10.0.0.8";
        s.ProxyPort = 3128;
        s.ThemeFilePath = r.current;
        // The account, port and proxy settings are saved before any damage, so the restart can
        // show that they were kept.
        ASSERT_TRUE(client::SaveIniFile());
        for (const std::string& name : r.damage) w.folder.write("themes/" + name, damaged);
        TForm8& o = w.options();
        o.Update_DonneesT();
        Select(o.ListBoxC2, r.deleted.c_str());
        o.BitBtnC4->click();
        // The deleted file is still there exactly when the row expects a refusal.
        EXPECT_EQ(w.exists("themes/" + r.deleted + ".thm"), r.refused);
        EXPECT_EQ(s.ThemeFilePath, r.after);
        EXPECT_EQ(platform::IniFile(s.IniFilePath).ReadString("General", "Theme file path", ""), r.after);
        w.messages.texts.clear();
        // The restart reads the same folder; no message means the theme named in the settings was
        // read whole.
        w.restart();
        EXPECT_TRUE(w.messages.texts.empty());
        const client::Settings& again = AppSettings();
        EXPECT_EQ(again.ThemeFilePath, r.after);
        EXPECT_EQ(again.Surname, "anna");
        EXPECT_EQ(again.NetPassword, "secret");
        EXPECT_EQ(again.ServerPort, 4321);
        EXPECT_TRUE(again.IsProxy);
        EXPECT_EQ(again.ProxyAddress, "10.0.0.8");
        EXPECT_EQ(again.ProxyPort, 3128);
    }
}

TEST(OptionsThemes, DeletingSelectsTheNextAndMakesItCurrent) {
    OptionsWindows w;
    TForm8& o = w.options();
    o.Update_DonneesT();
    Select(o.ListBoxC2, "Standard Theme");
    // Deleting the theme in use selects the next row and makes that theme current.
    o.BitBtnC4Click();
    EXPECT_EQ(o.ListBoxC2->currentItem()->text(), "Wood Table");
    EXPECT_EQ(AppSettings().ThemeFilePath, "Wood Table.thm");
}

TEST(ThemeDeletion, NamesNeverLeaveTheirFolder) {
    TempFolder folder;
    platform::SetProgramFolderForTests(folder.path());
    client::SetProgramDir(folder.path());
    folder.write("themes/a.thm", "theme");
    folder.write("themes/textures/t.jpg", "jpeg");
    folder.write("themes/textures/sub.jpg/inner.jpg", "a folder named like a texture");
    folder.write("secret.thm", "outside");
    folder.write("param.ini", "settings");
    folder.write("themes/a.thm.jpg", "odd");
    // DeleteTheme takes a name without ".thm" and DeleteTexture takes a file name inside
    // themes/textures; the refusals cover an empty name, "..", sub-paths, an absolute path,
    // backslashes, a folder named like a texture and a trailing slash.
    const char* themes[] = {"", "../secret", "..", "textures/t", "/tmp/a", "a\\..\\..\\secret"};
    for (const char* name : themes) EXPECT_FALSE(client::DeleteTheme(name)) << name;
    const char* textures[] = {"", "../a.thm", "../../param.ini", "..", "sub.jpg", "t.jpg/"};
    for (const char* name : textures) EXPECT_FALSE(client::DeleteTexture(name)) << name;
    for (const char* kept : {"themes/a.thm", "themes/textures/t.jpg", "themes/textures/sub.jpg/inner.jpg",
                             "secret.thm", "param.ini", "themes/a.thm.jpg"})
        EXPECT_TRUE(fs::exists(folder.path() + "/" + kept)) << kept;
    // "a" removes only themes/a.thm, and a.thm.jpg, whose name only starts the same way, survives.
    EXPECT_TRUE(client::DeleteTheme("a"));
    EXPECT_TRUE(client::DeleteTexture("t.jpg"));
    EXPECT_FALSE(fs::exists(folder.path() + "/themes/a.thm"));
    EXPECT_FALSE(fs::exists(folder.path() + "/themes/textures/t.jpg"));
    EXPECT_TRUE(fs::exists(folder.path() + "/themes/a.thm.jpg"));
    platform::SetProgramFolderForTests("");
}
