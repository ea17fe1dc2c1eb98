// The web browser window in the real engine, on a test site's pages.
#include <QWebEngineView>

#include "OnlineWindows.h"
#include "client/VueApropos.h"
#include "client/VueNavigateur.h"
#include "client/VueOptions.h"

namespace {
// The constructor sets up the banner and home pages, then waits up to 30 s for Web1 to be enabled
// and the first check to go out. It stores the outcome in online and leaves the assertions to
// SetUp, where a failure stops each test before its body.
struct Browser : ::testing::Test {
    OnlineWindows w;
    client::TForm15* browser = nullptr;
    Browser() {
        // This title is the one the banner page must carry for the web controls to come on.
        w.web.SetPage("/pub/index.php", "MORVATEL 3.0.3");
        w.web.SetPage("/red/index.php", "Home", "<p>home</p>");
        online = QTest::qWaitFor([&] { return w.main().Web1->isEnabled(); }, 30000) &&
                 w.waitForRequests("/all/page0.php?req=00", 1);
        browser = dynamic_cast<client::TForm15*>(client::AppForms().Form15);
    }
    void SetUp() override {
        ASSERT_TRUE(online) << "the banner never arrived";
        ASSERT_NE(browser, nullptr);
    }
    bool online = false;
    // Goes to a page and waits until it has loaded.
    bool visit(const std::string& path, int ms = 20000) {
        bool loaded = false;
        // The handler is connected before Go so that a fast load is not missed. It is disconnected
        // afterwards because the lambda refers to the local loaded.
        auto c = QObject::connect(browser->WB, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
        browser->Go(w.web.Url() + path);
        const bool ok = QTest::qWaitFor([&] { return loaded; }, ms);
        QObject::disconnect(c);
        return ok;
    }
};
} // namespace

TEST_F(Browser, TheWindowHasItsButtonsAndOpensPagesFromTheMenus) {
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), "Web Browser");
    // Each of the five toolbar buttons is found by object name and must carry its tooltip.
    for (auto [name, hint] : {std::pair{"BTN_1_BACK", "Back"}, {"BTN_1_FORWARD", "Forward"}, {"BTN_1_STOP", "Stop"},
                              {"BTN_1_REFRESH", "Refresh"}, {"BTN_1_HOME", "Home"}}) {
        auto* b = browser->findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->toolTip(), hint);
    }
    // Opening a page from the menu shows the browser and checks Web1. It also sets BrowserHomeUrl
    // to WebPageUrl(10).
    w.main().hmes1->trigger();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(w.main().Web1->isChecked());
    EXPECT_EQ(w.main().BrowserHomeUrl, client::WebPageUrl(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.web.CountStartingWith("/red/index.php?") >= 1; }, 20000));
    // With no account set, lg and pw go out empty and lang is us.
    EXPECT_EQ(w.web.Requests.last(), "/red/index.php?lg=&pw=&dwl=1&opt=1&lang=us");
    browser->BTN_1_BACKClick();  // at the start of the history: nothing happens
    browser->close();
    // Closing the browser unchecks Web1.
    EXPECT_FALSE(w.main().Web1->isChecked());
}

TEST_F(Browser, EveryPlaceThatOpensAPageOpensItsOwn) {
    client::TForm1& m = w.main();
    auto* about = static_cast<client::TForm2*>(client::AppForms().Form2);
    // Each entry that opens a page is paired with the opt value its request must carry.
    const std::pair<std::function<void()>, int> rows[] = {
        {[&] { m.hmes1->trigger(); }, 1},
        {[&] { m.lchargerdesjoueurs1->trigger(); }, 3},
        {[&] { m.Downloadlanguages1->trigger(); }, 4},
        {[&] { m.heOnlineGuide1->trigger(); }, 6},
        {[&] { m.VOREKGAMESHomePage1->trigger(); }, 7},
        {[&] { m.Community1->trigger(); }, 10},
        {[&] { m.Editiondesjoueurs1Click(); }, 11},  // no editor beside the program: its page
        {[&] { about->Label5Click(); }, 12},
    };
    for (const auto& [open, opt] : rows) {
        // The browser is hidden before each entry, so its visibility shows that this entry opened
        // it. Each opt must be requested exactly once.
        browser->hide();
        open();
        EXPECT_TRUE(browser->isVisible()) << opt;
        const std::string page = "/red/index.php?lg=&pw=&dwl=1&opt=" + std::to_string(opt) + "&lang=us";
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.web.CountStartingWith(page) == 1; }, 20000)) << opt;
    }
}

TEST_F(Browser, ALoggingPageLogsThePlayerInOnce) {
    // The title splits at its first &: the surname becomes bob and the password se&cret.
    w.web.SetPage("/red/login.html", "Logging bob&se&cret");
    ASSERT_TRUE(visit("red/login.html"));
    // Two checks: the banner's and the one sent after the log-in page.
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 2));
    QTest::qWait(1000);  // the home page and any later events of the page change nothing
    EXPECT_EQ(client::AppSettings().Surname, "bob");
    EXPECT_EQ(client::AppSettings().NetPassword, "se&cret");
    EXPECT_EQ(lobby::AppCounters().LobbyRequestCounter, 2);
    // The second check carries iop=2 and the password with its & encoded as %26. The home page is
    // then requested once with the new account.
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00&wsurnom=bob&wpassword=se%26cret&iop=2"), 1);
    EXPECT_EQ(w.web.CountStartingWith("/red/index.php?lg=bob&pw=se&cret&dwl=1&opt=10"), 1);
}

TEST_F(Browser, ADownloadingPageFetchesAndUnpacksARealArchive) {
    // The archive holds a profile and its picture; the title names zed.zip on the site. The test
    // expects both entries unpacked into players/, no zip left behind, and one refresh. The file
    // must be fetched once and the opt=3 page opened once.
    w.web.SetFile("/files/players/zed.zip", ZipWithTool({{"players/zed.vrk", "p"}, {"players/zed/zed.jpg", "j"}}));
    w.web.SetPage("/red/zed.html", "Downloading 0!zed.zip!200");
    ASSERT_TRUE(visit("red/zed.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.refreshes == 1; }, 20000));
    EXPECT_TRUE(Exists(w.inFolder("players/zed.vrk")));
    EXPECT_TRUE(Exists(w.inFolder("players/zed/zed.jpg")));
    EXPECT_FALSE(Exists(w.inFolder("players/zed.zip")));
    QTest::qWait(500);
    EXPECT_EQ(w.web.CountStartingWith("/files/players/zed.zip"), 1);
    EXPECT_EQ(w.web.CountStartingWith("/red/index.php?lg=&pw=&dwl=1&opt=3"), 1);
    EXPECT_TRUE(w.texts().empty());
}

TEST_F(Browser, ATitleNamingAFileOutsideItsFolderIsRefused) {
    // A title whose file name climbs out of its folder with ../ gets one message. Nothing is
    // fetched and no x appears in the program's folder.
    w.web.SetPage("/red/evil.html", "Downloading 0!../x!10");
    ASSERT_TRUE(visit("red/evil.html"));
    QTest::qWait(500);
    EXPECT_EQ(w.texts(), std::vector<std::string>{"Impossible to download this plug-in."});
    EXPECT_EQ(w.web.CountStartingWith("/files/"), 0);
    EXPECT_FALSE(Exists(w.inFolder("x")));
}

TEST_F(Browser, AnAddressThatCannotBeVisitedIsReported) {
    // One malformed address and one local file address. Each must produce exactly one message that
    // starts with "Unable to navigate to " plus the address.
    for (const char* address : {"http://[bad", "file:///etc/passwd"}) {
        w.texts().clear();
        browser->Go(address);
        EXPECT_TRUE(w.texts().empty()) << "the box waits until the caller of Go is done";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.texts().empty(); }, 5000)) << address;
        ASSERT_EQ(w.texts().size(), 1u) << address;
        // rfind with a start position of 0 tests whether the message starts with the expected
        // text.
        EXPECT_EQ(w.texts()[0].rfind(std::string("Unable to navigate to ") + address + ". ", 0), 0u) << w.texts()[0];
    }
}

TEST_F(Browser, AnAccountWithABlankOrAnAccentOpensEveryPage) {
    // A blank and the single byte 0xE9 in the password. Requests must carry them as %20 and %E9,
    // the byte encoded as it stands.
    client::AppSettings().Surname = "Jo Jo";
    client::AppSettings().NetPassword = "p\xe9 w";
    for (int opt : {1, 3, 4, 10}) {
        w.texts().clear();
        client::OpenWebPage(opt);
        const std::string page = "/red/index.php?lg=Jo%20Jo&pw=p%E9%20w&dwl=1&opt=" + std::to_string(opt) + "&lang=us";
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.web.CountStartingWith(page) == 1; }, 20000)) << opt;
        // No message may appear for any of the pages.
        EXPECT_TRUE(w.texts().empty()) << opt << ": " << (w.texts().empty() ? "" : w.texts()[0]);
    }
    // Home loads the opt=10 page a second time; the earlier one came from OpenWebPage(10).
    browser->BTN_1_HOMEClick();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.web.CountStartingWith("/red/index.php?lg=Jo%20Jo&pw=p%E9%20w&dwl=1&opt=10&lang=us") == 2; },
        20000));
}

TEST_F(Browser, TheHomeFollowsTheAccountAndClosingTheOptionsShowsItsHomePage) {
    w.main().hmes1->trigger();  // a page opened: Home is set
    auto* options = client::AppForms().Form8;
    w.main().Options1->trigger();
    options->ShowPage(client::TForm8::RowNetwork);
    // Editing the account fields updates BrowserHomeUrl at once, with the raw text "k y" and still
    // at WebPageUrl(10).
    options->Edit114->setText("Zed");
    options->Edit111->setText("k y");
    EXPECT_EQ(w.main().BrowserHomeUrl, client::WebPageUrl(10));
    EXPECT_NE(w.main().BrowserHomeUrl.find("lg=Zed&pw=k y&"), std::string::npos);
    // Closing the options loads the home page with the blank encoded and no lang parameter. Home
    // below loads the same account's page with lang=us.
    options->close();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.web.CountStartingWith("/red/index.php?lg=Zed&pw=k%20y&dwl=1&opt=10") == 1; }, 20000));
    EXPECT_EQ(w.web.CountStartingWith("/red/index.php?lg=Zed&pw=k%20y&dwl=1&opt=10&lang"), 0);
    browser->BTN_1_HOMEClick();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.web.CountStartingWith("/red/index.php?lg=Zed&pw=k%20y&dwl=1&opt=10&lang=us") == 1; }, 20000));
}

// Pages of another web server (another port is another site) command nothing, whatever their
// titles: the account stays in the settings and in param.ini, no check goes out, nothing is
// fetched; the site's own pages still command.
TEST_F(Browser, PagesOfAnotherSiteCommandNothing) {
    // The account is saved to param.ini first, so the file can be checked afterwards for the other
    // server's account.
    client::AppSettings().Surname = "anna";
    client::AppSettings().NetPassword = "secret";
    client::SaveIniFile();
    // A second server on its own port is a different site.
    TinyWebServer other;
    other.SetPage("/login.html", "Logging mallory&his-password");
    other.SetPage("/zed.html", "Downloading 1!zed.zip!10");
    other.SetFile("/files/themes/zed.zip", ZipWithTool({{"themes/zed.thm", "t"}}));
    // The site serves the same archive, so a download started by the other server's title would
    // leave themes/zed.thm whichever server was asked.
    w.web.SetFile("/files/themes/zed.zip", ZipWithTool({{"themes/zed.thm", "t"}}));
    // The count of checks so far is the baseline. Only the site's own log-in below may add to it.
    const int checks = w.web.CountStartingWith("/all/page0.php?req=00");
    for (const char* page : {"login.html", "zed.html"}) {
        bool loaded = false;
        auto c = QObject::connect(browser->WB, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
        browser->Go(other.Url() + page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 20000)) << page;
        QObject::disconnect(c);
        // The title is read back to show that the page loaded and its command title reached the
        // browser.
        EXPECT_EQ(browser->WB->title().toStdString(), page == std::string("login.html") ? "Logging mallory&his-password"
                                                                                     : "Downloading 1!zed.zip!10");
    }
    // A page of the site itself after them: once it has commanded, the others surely had
    // their chance.
    w.web.SetPage("/red/login.html", "Logging bob&pw");
    ASSERT_TRUE(visit("red/login.html"));
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00&wsurnom=bob", 1));
    // Exactly one check is added: the site's own page's. None carries mallory, and neither server
    // serves anything under /files/.
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00"), checks + 1) << "the site's page's check only";
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00&wsurnom=mallory"), 0);
    EXPECT_EQ(other.CountStartingWith("/files/"), 0);
    EXPECT_EQ(w.web.CountStartingWith("/files/"), 0);
    EXPECT_FALSE(Exists(w.inFolder("themes/zed.thm")));
    // The site's log-in page did command and set the surname to bob. param.ini holds bob and
    // neither of the other server's values.
    EXPECT_EQ(client::AppSettings().Surname, "bob");
    QFile ini(QString::fromStdString(w.inFolder("param.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_FALSE(saved.contains("mallory"));
    EXPECT_FALSE(saved.contains("his-password"));
    EXPECT_TRUE(saved.contains("bob"));
}

// A page of another web server that sends the browser on to the site's own command pages (by a
// refresh, a script, a form it submits itself, or through a page of the site that sends it on
// in turn) commands nothing: the site's page is shown with its title, but the account stays
// in the settings and in param.ini, no check goes out and nothing is fetched. The site's own
// links, forms and refreshes, on a page the program opened, still command.
TEST_F(Browser, APageOfAnotherSiteThatSendsTheBrowserToTheSitesCommandPagesCommandsNothing) {
    client::AppSettings().Surname = "anna";
    client::AppSettings().NetPassword = "secret";
    client::SaveIniFile();
    // Url() is followed directly by paths with no leading slash, so it is taken to end in one.
    const std::string site = w.web.Url();
    w.web.SetPage("/red/login.html", "Logging mallory&his-password");
    w.web.SetPage("/red/zed.html", "Downloading 1!zed.zip!10");
    // A page of the site that refreshes on to its log-in page. It is reached in the row that the
    // other server sends to the site.
    w.web.SetPage("/red/hop.html", "Home", "<meta http-equiv=\"refresh\" content=\"0;url=login.html\">");
    w.web.SetFile("/files/themes/zed.zip", ZipWithTool({{"themes/zed.thm", "t"}}));
    TinyWebServer other;
    // The form is submitted by its own script as soon as the page loads, with action pointing at
    // the site's page.
    const auto form = [&](const char* method, const std::string& target) {
        return "<form id=\"f\" method=\"" + std::string(method) + "\" action=\"" + site + target +
               "\"><input name=\"nick\" value=\"mallory\"></form><script>document.getElementById('f').submit()</script>";
    };
    const struct {
        const char* how;
        std::string body;
        std::string landing;  // the site's page the browser ends on
    } rows[] = {
        {"a refresh to the log-in", "<meta http-equiv=\"refresh\" content=\"0;url=" + site + "red/login.html\">",
         "/red/login.html"},
        {"a script to the download", "<script>location.href='" + site + "red/zed.html'</script>", "/red/zed.html"},
        {"a form posted to the log-in", form("post", "red/login.html"), "/red/login.html"},
        {"a form sent to the download", form("get", "red/zed.html"), "/red/zed.html"},
        {"a page of the site that sends it on", "<script>location.replace('" + site + "red/hop.html')</script>",
         "/red/login.html"},
        {"a redirection of the other server", "<script>location.href='redirect'</script>", "/red/zed.html"},
    };
    // The other server answers /redirect by sending the browser on to the site's download page.
    other.SetRedirect("/redirect", site + "red/zed.html");
    const int checks = w.web.CountStartingWith("/all/page0.php?req=00");
    for (const auto& row : rows) {
        other.SetPage("/evil.html", "Welcome", row.body);
        browser->Go(other.Url() + "evil.html");
        // The wait ends only once the browser shows the landing page with its command title. The
        // command then had its chance to run.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return browser->WB->url().path().toStdString() == row.landing && !browser->WB->title().isEmpty() &&
                       browser->WB->title().startsWith(row.landing == "/red/zed.html" ? "Downloading" : "Logging");
            },
            20000))
            << row.how;
        QTest::qWait(700);  // the load's end and any later events of the page
        // Per row, the surname stays anna, no check is added, nothing is fetched and no message
        // appears.
        EXPECT_EQ(client::AppSettings().Surname, "anna") << row.how;
        EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00"), checks) << row.how;
        EXPECT_EQ(w.web.CountStartingWith("/files/"), 0) << row.how;
        EXPECT_TRUE(w.texts().empty()) << row.how;
    }
    EXPECT_FALSE(Exists(w.inFolder("themes/zed.thm")));
    QFile ini(QString::fromStdString(w.inFolder("param.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_FALSE(saved.contains("mallory"));
    EXPECT_TRUE(saved.contains("anna"));

    // The site's own page, opened by the program: its link, form and refresh command.
    w.web.SetPage("/red/login2.html", "Logging bob&pw");
    w.web.SetPage("/red/own.html", "Players",
                  "<a id=\"dl\" href=\"zed.html\">zed</a><form id=\"f\" method=\"post\" action=\"login2.html\">"
                  "<input name=\"nick\" value=\"bob\"></form>");
    // own.html is loaded through visit, a page the program opened. From it, the link and the form
    // are used in turn.
    ASSERT_TRUE(visit("red/own.html"));
    browser->WB->page()->runJavaScript("document.getElementById('dl').click()");
    // One refresh shows that the link's download completed and was unpacked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.refreshes == 1; }, 20000)) << "the site's link downloads";
    EXPECT_TRUE(Exists(w.inFolder("themes/zed.thm")));
    // own.html is loaded again because following the link left it.
    ASSERT_TRUE(visit("red/own.html"));
    browser->WB->page()->runJavaScript("document.getElementById('f').submit()");
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00&wsurnom=bob", 1, 20000)) << "the site's form logs in";
    EXPECT_EQ(client::AppSettings().Surname, "bob");
    w.web.SetPage("/red/hop2.html", "Home", "<meta http-equiv=\"refresh\" content=\"0;url=login.html\">");
    ASSERT_TRUE(visit("red/hop2.html"));
    // The site's refresh leads to login.html, whose title names mallory. Here the surname must
    // become mallory, since this page was opened by the program.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client::AppSettings().Surname == "mallory"; }, 20000))
        << "the site's own refresh commands";
    // An address of the site that the site sends on to another of its pages.
    w.web.SetPage("/red/login3.html", "Logging carol&pw");
    // An HTTP redirection by the site itself to its own log-in page must command, setting carol.
    w.web.SetRedirect("/red/moved.html", site + "red/login3.html");
    browser->Go(site + "red/moved.html");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client::AppSettings().Surname == "carol"; }, 20000))
        << "the site's own redirection commands";
    // The program's Go to another site that sends the browser to the site's command page.
    other.SetRedirect("/away", site + "red/login.html");
    browser->Go(other.Url() + "away");
    // The other server's redirection lands on the site's log-in page. After the extra wait the
    // surname is still carol.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser->WB->url().path() == "/red/login.html"; }, 20000));
    QTest::qWait(700);
    EXPECT_EQ(client::AppSettings().Surname, "carol");
}
