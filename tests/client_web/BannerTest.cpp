// The banner's page arriving, as the main window sees it: the title of each progress event.
#include "OnlineWindows.h"
#include "client/VueConnexionsc.h"
#include "client/VueOptions.h"

namespace {
// The static_cast relies on Form14 being a TForm14; no check is made.
client::TForm14& Lobby() { return *static_cast<client::TForm14*>(client::AppForms().Form14); }
} // namespace

TEST(Banner, UntilItsPageArrivesEveryWebControlIsOffAndALocalGamePlays) {
    OnlineWindows w;
    // Before any title arrives, every web control is off and Panel4 is shown.
    for (QObject* c : WebControls(w.main())) EXPECT_FALSE(Enabled(c)) << c->objectName().toStdString();
    EXPECT_FALSE(w.main().Panel4->isHidden());
    // None of these titles is the banner's own: an empty title, a blank page, the name in mixed
    // case, the name without its blank, and an address. After them the controls stay off and
    // reachable stays 0.
    for (const char* title : {"", "about:blank", "Morvatel 3.1.0", "MORVATEL3.1.0", "127.0.0.1/pub/index.php"})
        w.main().PUBProgressChange(title);
    for (QObject* c : WebControls(w.main())) EXPECT_FALSE(Enabled(c)) << c->objectName().toStdString();
    EXPECT_EQ(w.reachable, 0);
    // A local game must start without the banner. The 200 ms wait gives any stray web request time
    // to show.
    w.main().NouvellePartieLocal();
    EXPECT_NE(w.main().CurrentGame, nullptr);
    QTest::qWait(200);
    EXPECT_TRUE(w.web.Requests.empty());
}

TEST(Banner, ItsPageEnablesTheControlsOnceAndSendsTheLoginCheckOnce) {
    OnlineWindows w;
    // The blank and the & and = are there to test encoding. "bob smith" must go out as
    // bob%20smith, and "a&b=c" as a%26b%3Dc.
    client::AppSettings().Surname = "bob smith";
    client::AppSettings().NetPassword = "a&b=c";
    auto* options = client::AppForms().Form8;
    options->UpdateNetOptionsForm(false);
    // The same banner title three times must act once: reachable counts 1 and exactly one check is
    // sent.
    for (int i = 0; i < 3; ++i) w.main().PUBProgressChange("MORVATEL 3.0.3");
    EXPECT_TRUE(options->Edit114->isEnabled()) << "the lobby's online controls in the options";
    EXPECT_TRUE(options->SpinEdit112->isEnabled());
    for (QObject* c : WebControls(w.main())) EXPECT_TRUE(Enabled(c)) << c->objectName().toStdString();
    // Disconnect stays off: the banner enables the web controls but does not log in.
    EXPECT_FALSE(w.main().Disconnect1->isEnabled());
    EXPECT_TRUE(w.main().Panel4->isHidden());
    EXPECT_EQ(w.reachable, 1);
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));
    QTest::qWait(200);
    // The full query is compared after a 200 ms wait, so a second request or a different order of
    // parameters fails here.
    EXPECT_EQ(w.web.Requests, QList<std::string>{"/all/page0.php?req=00&wsurnom=bob%20smith&wpassword=a%26b%3Dc&iop=1"});
    EXPECT_EQ(lobby::AppCounters().LobbyRequestCounter, 1);
    EXPECT_TRUE(w.texts().empty());
}

TEST(Banner, ItsCheckReplyFillsTheCompetitionsAndTheLobbyWindowSendsNoCheckOfItsOwn) {
    OnlineWindows w;
    // The canned check reply names two competitions. The lobby's combo is expected to end up
    // holding only Free Play, shown as "Free Play (C)".
    w.web.Set("/all/page0.php", {200, "text/plain", "*00:[Free Play;0][Cup;1]*"});
    client::AppSettings().Surname = "bob";
    w.main().PUBProgressChange("MORVATEL 3.0.3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lobby().ComboBox1->currentText() == "Free Play (C)"; }, 10000));
    EXPECT_EQ(Lobby().ComboBox1->count(), 1) << "only the competitions of the client's kind";
    // Opening the lobby through the menu must reuse the banner's check; the count of req=00
    // requests stays at 1.
    w.main().Seconnecter1->trigger();
    EXPECT_TRUE(Lobby().isVisible());
    QTest::qWait(200);
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00"), 1);
    // Connect logs in at once, into the competition the banner's check brought.
    Lobby().ToolButton5Click();
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=01", 1));
    // The log-in request carries the competition from the banner's check, with its blank encoded
    // as %20.
    EXPECT_NE(w.web.Requests.back().find("wnomcomp=Free%20Play&"), std::string::npos) << w.web.Requests.back();
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00"), 1);
    EXPECT_TRUE(w.texts().empty());
}

TEST(Banner, AFailedCheckIsSilentUntilAConnectWaitsForIt) {
    OnlineWindows w;  // the test site has no lobby: every lobby request fails
    w.main().PUBProgressChange("MORVATEL 3.0.3");
    ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1));
    // The wait is for the lobby's Http to finish the failed check. Only then does the empty
    // message list show that the failure stayed silent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Lobby().Http->Busy(0); }, 10000));
    QTest::qWait(100);
    EXPECT_TRUE(w.texts().empty());
    // Connect without competitions checks the account first; that failure is the user's.
    Lobby().ToolButton5Click();
    // Connect sends a second check (the count becomes 2) and shows its failure as one message. It
    // never sends req=01, and leaves ToolButton5 enabled and the lobby logged out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.texts().empty(); }, 10000));
    EXPECT_EQ(w.texts(), std::vector<std::string>{"Impossible to connect the server"});
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=00"), 2);
    EXPECT_EQ(w.web.CountStartingWith("/all/page0.php?req=01"), 0);
    EXPECT_TRUE(Lobby().ToolButton5->isEnabled());
    EXPECT_FALSE(Lobby().LoggedIn());
}

TEST(Banner, ANewerVersionIsOfferedOnlyWhenAskedFor) {
    struct Row {
        const char* title;
        int checkNewVersion;
        bool offered;
    };
    // Only 3.1.0 with CheckNewVersion at 1 is offered. Versions 3.0.9 and 3.0.3 are not, nor is
    // 3.1.0 when CheckNewVersion is 0.
    const Row rows[] = {{"MORVATEL 3.1.0", 1, true}, {"MORVATEL 3.0.9", 1, false},
                        {"MORVATEL 3.0.3", 1, false}, {"MORVATEL 3.1.0", 0, false}};
    for (const Row& r : rows) {
        // A fresh set of windows per row, so no offer or request from an earlier row is counted.
        OnlineWindows w;
        w.windows->messages.texts.clear();
        client::AppSettings().CheckNewVersion = r.checkNewVersion;
        // The player says no: nothing is fetched.
        MessageRecorder no(platform::MsgAnswer::No);
        w.main().PUBProgressChange(r.title);
        const std::vector<std::string> offer{"MORVATEL 3.1. is currently available. Do you want to download it ?"};
        EXPECT_EQ(no.texts, r.offered ? offer : std::vector<std::string>{}) << r.title;
        // Whether or not an offer was declined, Web1 is enabled and the check goes out. Nothing
        // under /files/ is requested.
        EXPECT_TRUE(w.main().Web1->isEnabled()) << r.title;
        ASSERT_TRUE(w.waitForRequests("/all/page0.php?req=00", 1)) << r.title;
        QTest::qWait(100);
        EXPECT_EQ(w.web.CountStartingWith("/files/"), 0) << r.title;
    }
}

// The update goes into a fresh folder of the player's own in the temporary folder: whatever
// another user has planted at the installer's name there is neither written through nor in
// the way.
TEST(Banner, TheAcceptedUpdateIsFetchedToAFreshPrivateFolderAndHandedToTheDesktop) {
    // Three cases for the installer's name directly in the temporary folder: nothing there, a
    // symbolic link to a settings file in another folder, or a plain file with other content.
    enum class Planted { Nothing, Link, PlainFile };
    for (Planted planted : {Planted::Nothing, Planted::Link, Planted::PlainFile}) {
        SCOPED_TRACE(int(planted));
        QTemporaryDir temp, elsewhere;
        // TMPDIR points at a fresh folder for this case. Its previous value is put back, or the
        // variable unset, at the end of the loop body.
        const QByteArray previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const std::string fixedName = temp.path().toStdString() + "/morvatelSetup.exe";
        const std::string victim = elsewhere.path().toStdString() + "/param.ini";
        WriteBytes(victim, "the player's settings");
        // The link targets a file whose content is checked after the windows are gone. Writing
        // through the link would change it.
        if (planted == Planted::Link) QFile::link(QString::fromStdString(victim), QString::fromStdString(fixedName));
        if (planted == Planted::PlainFile) WriteBytes(fixedName, "somebody else's file");
        {
            OnlineWindows w;
            w.web.SetFile("/files/software/morvatel/morvatelSetup.exe", "MZ the installer");
            w.main().PUBProgressChange("MORVATEL 3.1.0");  // the fixture answers Yes
            auto* download = w.main().findChild<client::TForm10*>("TForm10");
            ASSERT_NE(download, nullptr);
            EXPECT_EQ(download->Label1->text(), "Filename : morvatelSetup.exe");
            // The progress bar maximum is fixed at 2500000 as soon as the download window appears.
            EXPECT_EQ(download->ProgressBar1->maximum(), 2500000);
            // The test waits for the shell to report one finished handover. The recorded messages
            // are printed if it never comes.
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.shell.ended == 1; }, 10000)) << ::testing::PrintToString(w.texts());
            ASSERT_EQ(w.shell.opened.size(), 1u);
            const QFileInfo setup(QString::fromStdString(w.shell.opened[0]));
            EXPECT_EQ(setup.fileName(), "morvatelSetup.exe");
            // The installer's folder must sit directly in the temporary folder and carry the
            // morvatel-update- prefix. None of its group or other permission bits may be set.
            EXPECT_EQ(QFileInfo(setup.path()).path(), temp.path()) << "a folder of its own in the temporary folder";
            EXPECT_TRUE(QFileInfo(setup.path()).fileName().startsWith("morvatel-update-"));
            EXPECT_EQ(QFile::permissions(setup.path()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                      QFile::Permissions{});
            EXPECT_FALSE(setup.isSymLink());
            EXPECT_EQ(ReadText(w.shell.opened[0]), "MZ the installer");
            EXPECT_EQ(w.web.CountStartingWith("/files/software/morvatel/morvatelSetup.exe"), 1);
        }
        // After the windows are destroyed, the settings file keeps its text. A planted link is
        // still a link, and a planted file keeps its own content.
        EXPECT_EQ(ReadText(victim), "the player's settings");
        if (planted == Planted::Link) EXPECT_TRUE(QFileInfo(QString::fromStdString(fixedName)).isSymLink());
        if (planted == Planted::PlainFile) EXPECT_EQ(ReadText(fixedName), "somebody else's file");
        if (previousTemp.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", previousTemp);
    }
}
