// The banner and the browser against the stand-in web site, in the real engine.
#include <QWebEnginePage>
#include <QWebEngineView>

#include "OnlineWindows.h"
#include "client/VueNavigateur.h"
#include "support/StandInSite.h"

TEST(StandInSiteEngine, TheBannerVersionDecidesTheOfferAndOneLoginCheckIsSent) {
    for (auto [version, offered] : {std::pair{"3.1.0", true}, std::pair{"3.0.9", false}}) {
        StandInSite site;
        ASSERT_TRUE(site.Start({"--banner-version", version})) << version;
        OnlineWindows w(true, site.Url());
        MessageRecorder no(platform::MsgAnswer::No);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.main().Web1->isEnabled(); }, 30000)) << version;
        QTest::qWait(500);
        EXPECT_EQ(no.texts.size(), offered ? 1u : 0u) << version;
        EXPECT_EQ(w.reachable, 1);
        const QByteArray log = site.ErrorOutput();
        EXPECT_EQ(log.count("req=00"), 1) << log.toStdString();
        EXPECT_TRUE(log.contains("iop=1")) << log.toStdString();
    }
}

namespace {
// Opens the page `opt` of the site in the browser window and waits until it has loaded.
bool OpenAndLoad(client::TForm15* browser, int opt) {
    bool loaded = false;
    auto c = QObject::connect(browser->WB, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    client::OpenWebPage(opt);
    const bool ok = QTest::qWaitFor([&] { return loaded; }, 20000);
    QObject::disconnect(c);
    return ok;
}
} // namespace

TEST(StandInSiteEngine, EachKindPickedOnTheSitesPagesIsUnpackedIntoItsFolder) {
    StandInSite site;
    ASSERT_TRUE(site.Start());
    OnlineWindows w(true, site.Url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.main().Web1->isEnabled(); }, 30000));
    auto* browser = dynamic_cast<client::TForm15*>(client::AppForms().Form15);
    ASSERT_NE(browser, nullptr);
    const std::string root = w.windows->folder.path();
    const std::pair<int, const char*> rows[] = {{3, "players/"}, {1, "themes/"}, {4, "univers/"}, {2, "themes/textures/"}};
    for (auto [opt, landing] : rows) {
        const QStringList before = FilesBelow(root);
        ASSERT_TRUE(OpenAndLoad(browser, opt)) << opt;
        // The player picks the first file the page offers.
        const int refreshes = w.refreshes;
        browser->WB->page()->runJavaScript("document.querySelector('li a').click()");
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.refreshes == refreshes + 1; }, 30000)) << opt;
        QStringList added;
        for (const QString& f : FilesBelow(root))
            if (!before.contains(f)) added << f;
        ASSERT_FALSE(added.isEmpty()) << opt;
        for (const QString& f : added) {
            EXPECT_TRUE(f.startsWith(landing)) << opt << " " << f.toStdString();
            EXPECT_FALSE(f.endsWith(".zip")) << f.toStdString();  // the archive is gone
        }
    }
    EXPECT_TRUE(w.texts().empty());
}

// Against the stand-in site: a page of another web server that sends the browser to the site's
// download address or posts the site's account form changes no account and downloads
// nothing (the site answers it without the command, and the client would not follow one);
// the site's own account form, filled in and sent, logs the player in.
TEST(StandInSiteEngine, OnlyTheSitesOwnPagesCommandTheAccountAndTheDownloads) {
    StandInSite site;
    ASSERT_TRUE(site.Start());
    OnlineWindows w(true, site.Url());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.main().Web1->isEnabled(); }, 30000));
    auto* browser = dynamic_cast<client::TForm15*>(client::AppForms().Form15);
    ASSERT_NE(browser, nullptr);
    client::AppSettings().Surname = "anna";
    client::AppSettings().NetPassword = "secret";
    const QStringList before = FilesBelow(w.windows->folder.path());
    const auto title = [&] { return browser->WB->title().toStdString(); };

    TinyWebServer other;
    const std::string red = site.Url() + "red/index.php";
    const struct {
        const char* how;
        std::string body;
        std::string landing;  // the title the site answers with
    } rows[] = {
        {"a refresh to a download", "<meta http-equiv=\"refresh\" content=\"0;url=" + red + "?opt=3&dl=dora.zip\">",
         "Morvatel Online - Players to download"},
        {"a posted account form",
         "<form id=\"f\" method=\"post\" action=\"" + red +
             "\"><input name=\"opt\" value=\"9\"><input name=\"act\" value=\"create\">"
             "<input name=\"nick\" value=\"mallory\"><input name=\"pass\" value=\"pw\"></form>"
             "<script>document.getElementById('f').submit()</script>",
         "Morvatel Online - New account"},
    };
    for (const auto& row : rows) {
        other.SetPage("/evil.html", "Welcome", row.body);
        browser->Go(other.Url() + "evil.html");
        ASSERT_TRUE(QTest::qWaitFor([&] { return title() == row.landing; }, 20000)) << row.how << ": " << title();
        QTest::qWait(700);
        EXPECT_EQ(client::AppSettings().Surname, "anna") << row.how;
        EXPECT_EQ(w.refreshes, 0) << row.how;
    }
    EXPECT_EQ(FilesBelow(w.windows->folder.path()), before);
    EXPECT_FALSE(site.ErrorOutput().contains("/files/players/")) << "nothing was fetched";

    // The site's own form: the program opens the page, the player fills it in and sends it.
    ASSERT_TRUE(OpenAndLoad(browser, 9));
    browser->WB->page()->runJavaScript(
        "document.getElementById('nick').value = 'mallory';"
        "document.getElementById('pass').value = 'pw';"
        "document.querySelector('form').submit()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client::AppSettings().Surname == "mallory"; }, 20000)) << title();
    EXPECT_EQ(client::AppSettings().NetPassword, "pw");
    EXPECT_TRUE(w.texts().empty());
}
