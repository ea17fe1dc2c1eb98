// Title commands of the site's pages, run as the browser window runs them.
#include "OnlineWindows.h"
#include <QUrl>

#include "client/PageAddress.h"
#include "client/PageCommands.h"
#include "settings/ThemeFile.h"

namespace {
// Each test gets the online windows and a browser that records the pages it is sent to. The main
// window is given a progress text before the test starts.
struct Online : ::testing::Test {
    OnlineWindows w;
    RecordingBrowser browser;
    Online() { w.main().PUBProgressChange("MORVATEL 3.0.3"); }
    // One loaded document with this title, seen on `events` progress events.
    void document(const std::string& title, int events = 1) {
        // `armed` starts true for each document and is passed by reference to every event. With
        // three events the logging test still sees one visit, so a command runs once per armed
        // document.
        bool armed = true;
        for (int i = 0; i < events; ++i) client::RunTitleCommand(title, armed, browser);
    }
    // The address of site page `opt`, as compared against the browser's visits.
    std::string page(int opt) { return client::WebPageUrl(opt); }
};
} // namespace

TEST_F(Online, LoggingTakesTheAccountOncePerDocumentAndChecksIt) {
    // The login check the banner sends at start is awaited, so the next one counts as the second.
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));  // the banner's check
    // The title is split at its first '&': the surname is "bob" and the password keeps the rest,
    // "pa&ss w".
    document("Logging bob&pa&ss w", 3);
    const client::Settings& s = client::AppSettings();
    EXPECT_EQ(s.Surname, "bob");
    EXPECT_EQ(s.NetPassword, "pa&ss w");
    EXPECT_EQ(lobby::AppCounters().LobbyRequestCounter, 2);
    EXPECT_EQ(browser.visited, std::vector<std::string>{page(10)});
    EXPECT_EQ(w.main().BrowserHomeUrl, page(10));
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 2));
    // The check request percent-encodes the password ('&' as %26, the space as %20) and carries
    // iop=2.
    EXPECT_EQ(w.web.Requests.last(), "/all/page0.php?req=00&wsurnom=bob&wpassword=pa%26ss%20w&iop=2");
    // Saved: a fresh read of the settings file has the account.
    client::Settings reread;
    // A separate Settings read from the ini file shows the account was written to disk, not only
    // to memory.
    client::LoadIniFile(reread, s.IniFilePath);
    EXPECT_EQ(reread.Surname, "bob");
    EXPECT_EQ(reread.NetPassword, "pa&ss w");
}

TEST_F(Online, LoggedIntoTheLobbyTheAccountIsTakenButNotCheckedNorSaved) {
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));
    // With the lobby reporting logged in, the account is taken into memory, but no page is visited
    // and no check is sent.
    client::SetLobbyLoggedInQuery([] { return true; });
    document("Logging ann&pw");
    EXPECT_EQ(client::AppSettings().Surname, "ann");
    EXPECT_EQ(lobby::AppCounters().LobbyRequestCounter, 2);
    EXPECT_TRUE(browser.visited.empty());
    QTest::qWait(200);
    // After 200 ms there is still just the banner's check.
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00"), 1);
    client::Settings reread;
    client::LoadIniFile(reread, client::AppSettings().IniFilePath);
    EXPECT_EQ(reread.Surname, "");
}

// Each row holds the download kind, the served path, the archive's entries, where the archive is
// saved, the files it must leave and the page visited afterwards.
TEST_F(Online, EachKindOfDownloadLandsInItsFolderAndRefreshesTheLists) {
    struct Row {
        int kind;
        const char* remote;
        ZipEntries entries;
        const char* archive;
        QStringList unpacked;
        int page;
    };
    const Row rows[] = {
        {0, "/files/players/zed.zip", {{"players/zed.vrk", "p"}, {"players/zed/zed.jpg", "j"}}, "players/zed.zip",
         {"players/zed.vrk", "players/zed/zed.jpg"}, 3},
        {1, "/files/themes/night.zip", {{"themes/Night.thm", "t"}}, "themes/night.zip", {"themes/Night.thm"}, 1},
        {2, "/files/languages/de.zip", {{"univers/morvatel30_deutsch.lng", "l"}}, "univers/de.zip",
         {"univers/morvatel30_deutsch.lng"}, 4},
        {3, "/files/textures/wood.zip", {{"wood.jpg", "w"}}, "themes/wood.zip", {"themes/textures/wood.jpg"}, 2},
    };
    for (const Row& r : rows) {
        browser.visited.clear();
        const int before = w.refreshes;
        w.web.SetFile(r.remote, ZipWithTool(r.entries));
        const std::string file = QFileInfo(r.archive).fileName().toStdString();
        document("Downloading " + std::to_string(r.kind) + "!" + file + "!12", 2);
        EXPECT_EQ(browser.visited, std::vector<std::string>{page(r.page)}) << r.kind;
        auto* download = w.main().findChild<client::TForm10*>("TForm10");
        ASSERT_NE(download, nullptr) << r.kind;
        // The size in the label is taken from the title (12), not from the served archive.
        EXPECT_EQ(download->Label1->text().toStdString(), "Filename : " + file + " (12 octets)");
        EXPECT_EQ(WaitForDownload(download), client::TForm10::Outcome::Extracted) << r.kind;
        for (const QString& f : r.unpacked) EXPECT_TRUE(Exists(w.inFolder(f.toStdString()))) << f.toStdString();
        EXPECT_FALSE(Exists(w.inFolder(r.archive))) << r.kind;
        EXPECT_EQ(w.refreshes, before + 1) << r.kind;
        // Waiting for the window to go keeps findChild from picking it up in the next row.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.main().findChild<client::TForm10*>("TForm10"); }, 2000));
    }
    // The new theme is in the themes menu.
    bool listed = false;
    // After the refresh the themes menu names the new theme without its extension, as "Night".
    for (QAction* a : w.main().thmes1->actions()) listed |= a->text() == "Night";
    EXPECT_TRUE(listed);
}

TEST_F(Online, DownloadTitlesThatAreRefusedTouchNothing) {
    // Refused titles: a parent-folder name, an absolute path, an unknown kind 9, and a kind that
    // is not a number, which gets its own message.
    const std::pair<const char*, const char*> rows[] = {
        {"Downloading 0!../x!10", "Impossible to download this plug-in."},
        {"Downloading 0!/etc/passwd!10", "Impossible to download this plug-in."},
        {"Downloading 9!a.zip!10", "Impossible to download this plug-in."},
        {"Downloading zero!a.zip!10", "'zero' is not a valid integer value."},
    };
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));  // the banner's check
    // The file list and request count are taken now, so any write or fetch by a refused title
    // would show.
    const QStringList before = FilesBelow(w.windows->folder.path());
    const qsizetype requests = w.web.Requests.size();
    for (auto [title, message] : rows) {
        w.texts().clear();
        document(title, 2);
        EXPECT_EQ(w.texts(), std::vector<std::string>{message}) << title;
        EXPECT_EQ(w.main().findChild<client::TForm10*>("TForm10"), nullptr) << title;
    }
    // A short wait gives any late request or visit time to appear before the checks.
    QTest::qWait(100);
    EXPECT_TRUE(browser.visited.empty());
    EXPECT_EQ(FilesBelow(w.windows->folder.path()), before);
    EXPECT_EQ(w.web.Requests.size(), requests);
    EXPECT_FALSE(Exists(w.inFolder("x")));
}

TEST_F(Online, AnyOtherTitleIsNoCommandAndKeepsTheDocumentArmed) {
    bool armed = true;
    // Titles that differ in case or lack the space after the word are not commands, and neither is
    // an empty title.
    for (const char* title : {"Welcome", "logging bob&x", "Downloadingfast", ""})
        client::RunTitleCommand(title, armed, browser);
    EXPECT_TRUE(armed);
    EXPECT_EQ(client::AppSettings().Surname, "");
    bool disarmed = false;
    // A well-formed title does nothing when the document is no longer armed.
    client::RunTitleCommand("Logging bob&x", disarmed, browser);
    EXPECT_EQ(client::AppSettings().Surname, "");
}

TEST_F(Online, AnArchiveOfEachKindUnpacksOnlyIntoItsOwnFolderOrNotAtAll) {
    const std::string program = w.inFolder("morvatel");
    WriteBytes(program, "the program");
    // The program file is made owner-executable so it looks like the installed program; the test
    // checks its contents are unchanged.
    QFile::setPermissions(QString::fromStdString(program), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The settings file's text is kept to compare after every row.
    const std::string settings = ReadText(w.inFolder("param.ini"));
    ASSERT_FALSE(settings.empty());
    struct Row {
        int kind;
        const char* folder;  // where the page's file goes
        ZipEntries entries;
    };
    // Each archive's good entries come first; its last entry is the bad one.
    const Row rows[] = {
        {0, "players", {{"players/a.vrk", "a"}, {"morvatel", "evil"}}},
        {0, "players", {{"players/a.vrk", "a"}, {"players\\..\\param.ini", "evil"}}},
        {1, "themes", {{"themes/a.thm", "a"}, {"param.ini", "evil"}}},
        {1, "themes", {{"themes/a.thm", "a"}, {"players/a.vrk", "not a theme"}}},
        {2, "languages", {{"univers/a.lng", "a"}, {"/tmp/morvatel-abs-entry", "evil"}}},
        {2, "languages", {{"univers/a.lng", "a"}, {"univers/b\r\n.lng", "evil"}}},
        {3, "textures", {{"a.jpg", "a"}, {"..\\..\\morvatel", "evil"}}},
        {3, "textures", {{"a.jpg", "a"}, {"../../param.ini", "evil"}}},
        // Names that are empty or hold a control byte, as stored (the unpacker would get them
        // converted to symbols; a NUL is read as a blank and hides nothing behind it).
        {0, "players", {{"players/a.vrk", "a"}, {"", "no name"}}},
        {0, "players", {{"players/a.vrk", "a"}, {std::string("players/b\0\x1b.vrk", 15), "evil"}}},
        {1, "themes", {{"themes/a.thm", "a"}, {"themes/b\x01.thm", "evil"}}},
        {2, "languages", {{"univers/a.lng", "a"}, {"univers/b\x1b[2J.lng", "evil"}}},
        {3, "textures", {{"a.jpg", "a"}, {"b\x1f.jpg", "evil"}}},
    };
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));
    for (const Row& r : rows) {
        w.texts().clear();
        const QStringList before = FilesBelow(w.windows->folder.path());
        // Each row serves its archive under the folder named for its kind.
        w.web.SetFile(std::string("/files/") + r.folder + "/bad.zip", ZipWithNames(r.entries));
        document("Downloading " + std::to_string(r.kind) + "!bad.zip!10");
        auto* download = w.main().findChild<client::TForm10*>("TForm10");
        ASSERT_NE(download, nullptr) << r.kind;
        // Each archive's last entry is the bad one, so this outcome, with the file checks below,
        // shows that the good entries placed before it were not kept.
        EXPECT_EQ(WaitForDownload(download), client::TForm10::Outcome::UnpackFailed) << r.entries.back().first;
        EXPECT_EQ(w.texts(), std::vector<std::string>{
                                 "Impossible to automatically unzip the file you downloaded. Please do it by yourself."});
        // Only the archive itself is new; it stays for the player to look at.
        QStringList after = FilesBelow(w.windows->folder.path());
        // The archive lands in univers for kind 2, in players for kind 0 and in themes otherwise.
        // It is removed so the next row's snapshot starts clean.
        after.removeAll(r.kind == 2 ? "univers/bad.zip" : r.kind == 0 ? "players/bad.zip" : "themes/bad.zip");
        EXPECT_EQ(after, before) << r.entries.back().first;
        QFile::remove(QString::fromStdString(w.inFolder(r.kind == 2 ? "univers/bad.zip" : r.kind == 0 ? "players/bad.zip" : "themes/bad.zip")));
        QTest::qWaitFor([&] { return !w.main().findChild<client::TForm10*>("TForm10"); }, 2000);
    }
    EXPECT_EQ(ReadText(program), "the program");
    EXPECT_EQ(ReadText(w.inFolder("param.ini")), settings);
    EXPECT_FALSE(Exists("/tmp/morvatel-abs-entry"));
    // No row refreshed the lists.
    EXPECT_EQ(w.refreshes, 0);
}

// The texture list's file goes with the textures, whatever it is named: the themes stay.
TEST_F(Online, ATextureDownloadNeverReplacesOrAddsATheme) {
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));
    const std::string themes = w.inFolder("themes");
    // Collects each theme file outside the textures subfolder with its contents, so any
    // replacement or addition shows.
    const auto themeFiles = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const QString& f : FilesBelow(themes))
            if (!f.startsWith("textures/")) files.push_back({f.toStdString(), ReadText(themes + "/" + f.toStdString())});
        return files;
    };
    const auto before = themeFiles();
    ASSERT_FALSE(before.empty());
    for (const char* name : {"Standard Theme.thm", "Brand New.thm"}) {
        // The served path percent-encodes the name, so "Standard Theme.thm" is served as
        // "Standard%20Theme.thm".
        w.web.SetFile("/files/textures/" + QUrl::toPercentEncoding(name).toStdString(),
                      "[Table Color]\r\nnot the player's theme\r\n");
        document(std::string("Downloading 3!") + name + "!10");
        auto* download = w.main().findChild<client::TForm10*>("TForm10");
        ASSERT_NE(download, nullptr) << name;
        // A plain file is saved, not unpacked, because it is not an archive.
        EXPECT_EQ(WaitForDownload(download), client::TForm10::Outcome::Saved) << name;
        EXPECT_EQ(themeFiles(), before) << name;
        EXPECT_TRUE(Exists(w.inFolder(std::string("themes/textures/") + name))) << name;
        QTest::qWaitFor([&] { return !w.main().findChild<client::TForm10*>("TForm10"); }, 2000);
    }
    // The theme setting still names the original theme.
    EXPECT_EQ(client::AppSettings().ThemeFilePath, "Standard Theme.thm");
}

// A theme download, plain or in an archive, that puts a file which does not read in the place
// of the theme in force: the theme in force is written back, so the next start still reads it
// (a start that cannot read it resets the account).
TEST_F(Online, ADownloadNeverLeavesTheThemeInForceUnreadable) {
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));
    const std::string inForce = w.inFolder("themes/" + client::AppSettings().ThemeFilePath);
    // A copy of the theme values in force before any download, to compare against what is read
    // back.
    const client::ThemeValues running = client::AppSettings();
    // The colour line holds text that cannot be read as a number.
    const QByteArray damaged = "[Table Color]\r\nnot a number\r\n";
    struct Row {
        const char* title;
        const char* remote;
        QByteArray body;
        client::TForm10::Outcome outcome;
    };
    const Row rows[] = {
        {"Downloading 1!Standard Theme.thm!10", "/files/themes/Standard%20Theme.thm", damaged,
         client::TForm10::Outcome::Saved},
        {"Downloading 1!std.zip!10", "/files/themes/std.zip", ZipWithTool({{"themes/Standard Theme.thm", damaged.toStdString()}}),
         client::TForm10::Outcome::Extracted},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        w.web.SetFile(r.remote, r.body);
        document(r.title);
        auto* download = w.main().findChild<client::TForm10*>("TForm10");
        ASSERT_NE(download, nullptr);
        EXPECT_EQ(WaitForDownload(download), r.outcome);
        client::ThemeValues read;
        // The file at the in-force path must still read, and give the same values as before.
        EXPECT_TRUE(client::ReadThemeFile(inForce, read));
        EXPECT_EQ(read, running);
        QTest::qWaitFor([&] { return !w.main().findChild<client::TForm10*>("TForm10"); }, 2000);
    }
    EXPECT_EQ(client::AppSettings().ThemeFilePath, "Standard Theme.thm");
}

TEST_F(Online, AFinishedDownloadSaysSoAndShowsItsListAgain) {
    w.web.SetFile("/files/players/zed.zip", ZipWithTool({{"players/zed.vrk", "p"}}));
    document("Downloading 0!zed.zip!12");
    auto* download = w.main().findChild<client::TForm10*>("TForm10");
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(WaitForDownload(download), client::TForm10::Outcome::Extracted);
    EXPECT_EQ(w.main().StatusBar1->currentMessage().toStdString(), "Download finished: zed.zip");
    // The players page is visited twice: once when the command runs, and again when the download
    // finishes.
    EXPECT_EQ(browser.visited, (std::vector<std::string>{page(3), page(3)}));
}

// A page is the site's own only with the site's scheme, host and port (an omitted port being
// the scheme's); anything else, however alike, is another site.
TEST(PageOrigin, OnlyTheSitesSchemeHostAndPortAreTheSite) {
    const std::string site = "http://site.example:8080/red/index.php";
    // Host case is ignored. A different port, a missing port (which is 80 rather than 8080),
    // https, another host, a host that only begins with the site's name, file and about addresses,
    // and an empty address are all other sites.
    const std::pair<const char*, bool> rows[] = {
        {"http://site.example:8080/red/login.html", true},
        {"http://SITE.example:8080/other/page?x=1", true},
        {"http://site.example:8081/red/login.html", false},
        {"http://site.example/red/login.html", false},
        {"https://site.example:8080/red/login.html", false},
        {"http://evil.example:8080/red/login.html", false},
        {"http://site.example.evil.example:8080/", false},
        {"file:///red/login.html", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [page, same] : rows) EXPECT_EQ(client::FromSite(QUrl(page), site), same) << page;
    // An explicit default port matches an omitted one: 80 for http and 443 for https.
    EXPECT_TRUE(client::FromSite(QUrl("http://site.example:80/x"), "http://site.example/red/index.php"));
    EXPECT_TRUE(client::FromSite(QUrl("https://site.example/x"), "https://site.example:443/"));
    // With no site address set, no page matches.
    EXPECT_FALSE(client::FromSite(QUrl("http://site.example/x"), "")) << "no site, no commands";
}
