/*
 * Tests for the download window TForm10, run against a local test HTTP server. Each case serves a
 * body, then builds a window with Url and LocalPath, and with ExtractBaseDir, ExpectedSize or
 * IsUpdate where it needs them. It calls DownloadFile, waits for the Finished outcome, and then
 * checks the files under the fixture folder, the message texts, the list refresh count and the
 * shell calls. The fixture keeps the window in a QPointer, so its turning null shows that the
 * window was deleted after it finished or was closed. The cases cover saving, failed transfers,
 * each way unpacking can fail, installing an accepted update, unpacking in steps, the deadline and
 * a close during commit.
 */
#include <QElapsedTimer>
#include <QTimer>

#include "WebFixture.h"
#include "lobby/Senders.h"
#include "support/TestHttpServer.h"

using client::TForm10;
using Outcome = client::TForm10::Outcome;

namespace {
struct DownloadWindow : WebCase {
    // A download window for a file the server holds at `remote`.
    TForm10* start(const std::string& remote, const std::string& local, const std::string& extract = {},
                   long long expected = 0) {
        // The window is made with no parent, so the QPointer below is the only way the tests can
        // see it deleted.
        auto* w = new TForm10(nullptr);
        w->Url = web.Url() + remote;
        w->LocalPath = inFolder(local);
        // With an empty `extract` the archive unpacks into the fixture's root folder. Otherwise it
        // unpacks into that subfolder, as with "themes/sub" in the unpacking-failure test.
        w->ExtractBaseDir = extract.empty() ? folder.path() : inFolder(extract);
        // The default is 0. The first test passes 5 to show that the size the server sends
        // replaces it.
        w->ExpectedSize = expected;
        // The pointer is set before DownloadFile so that a test can wait for `window.isNull()`
        // after the outcome.
        window = w;
        w->DownloadFile();
        return w;
    }
    QPointer<TForm10> window;
};
} // namespace

TEST_F(DownloadWindow, AFileIsSavedByteForByteAndTheWindowGoes) {
    // The size 13 is passed explicitly because the text holds a NUL byte, and the constructor
    // without a size would stop there.
    QByteArray body("\r\n\x00\xff binary\r\n", 13);
    // The 100000 extra bytes make the body far larger than the expected size of 5 given below.
    body += QByteArray(100000, 'x');
    web.SetFile("/files/players/data.bin", body);
    auto* w = start("files/players/data.bin", "players/data.bin", {}, 5);
    // Before any data arrives, the bar's maximum is the ExpectedSize set on the window.
    EXPECT_EQ(w->ProgressBar1->maximum(), 5);
    int maximum = -1, value = -1;
    // The bar is read inside Finished because the window may be deleted soon afterwards.
    QObject::connect(w, &TForm10::Finished, [&] {
        maximum = w->ProgressBar1->maximum();
        value = w->ProgressBar1->value();
    });
    EXPECT_EQ(WaitForDownload(w), Outcome::Saved);
    EXPECT_EQ(QByteArray::fromStdString(ReadText(inFolder("players/data.bin"))), body);
    EXPECT_EQ(maximum, body.size());  // the server's size beats the page's
    // A value equal to the body's length means the bar ended full.
    EXPECT_EQ(value, body.size());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));
}

// Three failures are tried in turn: a 404 for a path that already holds an old file, a 4096-byte
// body against a 1000-byte bound, and a path the server was never given.
TEST_F(DownloadWindow, AFailedTransferLeavesNoFileAndKeepsTheOldOne) {
    web.Set("/files/gone.zip", {404, "text/plain", "no"});
    web.SetFile("/files/big.zip", QByteArray(4096, 'z'));
    WriteBytes(inFolder("themes/kept.zip"), "previous");
    struct Row {
        const char* remote;
        const char* local;
        qint64 bound;
    };
    const Row rows[] = {{"files/gone.zip", "themes/kept.zip", TForm10::MaxDownloadBytes},
                        {"files/big.zip", "themes/big.zip", 1000},
                        {"files/x.zip", "themes/x.zip", TForm10::MaxDownloadBytes}};
    for (const Row& r : rows) {
        messages.texts.clear();
        auto* w = new TForm10(nullptr);
        w->Url = web.Url() + r.remote;
        w->LocalPath = inFolder(r.local);
        // SetMaxBody lowers the body limit for one row only; the other rows keep
        // TForm10::MaxDownloadBytes.
        w->NMHTTP1->SetMaxBody(r.bound);
        w->DownloadFile();
        EXPECT_EQ(WaitForDownload(w), Outcome::DownloadFailed) << r.remote;
        EXPECT_EQ(messages.texts, std::vector<std::string>{"Impossible to download this plug-in."}) << r.remote;
    }
    // The 404 row targets themes/kept.zip, and its old contents survive the failure.
    EXPECT_EQ(ReadText(inFolder("themes/kept.zip")), "previous");
    // No row leaves a partial or empty file behind.
    EXPECT_EQ(FilesBelow(folder.path()), QStringList{"themes/kept.zip"});
    EXPECT_EQ(refreshes, 0);
}

TEST_F(DownloadWindow, AnAddressThatCannotBeFetchedFailsAtOnce) {
    auto* w = new TForm10(nullptr);
    w->Url = "not an address";
    w->LocalPath = inFolder("players/a.zip");
    std::optional<Outcome> outcome;
    QObject::connect(w, &TForm10::Finished, [&](Outcome o) { outcome = o; });
    w->DownloadFile();
    // No wait is made here, so Finished must already have been emitted inside DownloadFile.
    EXPECT_EQ(outcome, Outcome::DownloadFailed);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Impossible to download this plug-in."});
}

TEST_F(DownloadWindow, AnArchiveIsUnpackedTheListsRefreshedAndTheArchiveDeleted) {
    web.SetFile("/files/players/bob.zip", ZipWithTool({{"players/bob.vrk", "[Player]"}, {"players/bob/bob.jpg", "jpg"}}));
    auto* w = start("files/players/bob.zip", "players/bob.zip");
    EXPECT_EQ(WaitForDownload(w), Outcome::Extracted);
    // Entries are placed relative to the extract folder, and the archive itself is gone from the
    // list.
    EXPECT_EQ(FilesBelow(folder.path()), (QStringList{"players/bob.vrk", "players/bob/bob.jpg"}));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DownloadWindow, ArchivesThatCannotBeUnpackedStayWithTheirMessage) {
    const std::string unzip = "Impossible to automatically unzip the file you downloaded. Please do it by yourself.";
    struct Row {
        const char* what;
        QByteArray archive;
        Outcome outcome;
        std::string message;
        bool archiveKept;
    };
    // Every row expects the archive kept and no other file written. The empty archive gets its own
    // outcome and message.
    const Row rows[] = {
        {"damaged", QByteArray("PK\x03\x04 this is no archive"), Outcome::UnpackFailed, unzip, true},
        {"empty", EmptyZip(), Outcome::EmptyArchive, "Impossible to install this plug-in.", true},
        {"entry ../x", ZipWithNames({{"ok.txt", "ok"}, {"../x", "evil"}}), Outcome::UnpackFailed, unzip, true},
        {"absolute entry", ZipWithNames({{"/tmp/morvatel-download-abs", "evil"}}), Outcome::UnpackFailed, unzip, true},
    };
    for (const Row& r : rows) {
        messages.texts.clear();
        web.SetFile("/files/themes/t.zip", r.archive);
        auto* w = start("files/themes/t.zip", "themes/sub/t.zip", "themes/sub");
        EXPECT_EQ(WaitForDownload(w), r.outcome) << r.what;
        EXPECT_EQ(messages.texts, std::vector<std::string>{r.message}) << r.what;
        // The archive is kept in each row, so the player can unpack it by hand.
        EXPECT_EQ(Exists(inFolder("themes/sub/t.zip")), r.archiveKept) << r.what;
        // Nothing beside the archive, nothing above it.
        EXPECT_EQ(FilesBelow(folder.path()), QStringList{"themes/sub/t.zip"}) << r.what;
    }
    EXPECT_FALSE(Exists("/tmp/morvatel-download-abs"));
    // The entry "../x", taken from themes/sub, would resolve to themes/x, which must not exist.
    EXPECT_FALSE(Exists(inFolder("themes/x")));
    EXPECT_EQ(refreshes, 0);
}

TEST_F(DownloadWindow, ADownloadedProgramIsNeverRunUnlessItIsTheAcceptedUpdate) {
    web.SetFile("/files/players/tool.EXE", "MZ program");
    web.SetFile("/files/software/morvatel/morvatelSetup.exe", "MZ setup");
    // A program file that was not asked for as the update is saved but never opened or ended by
    // the shell.
    EXPECT_EQ(WaitForDownload(start("files/players/tool.EXE", "players/tool.EXE")), Outcome::Saved);
    EXPECT_EQ(ReadText(inFolder("players/tool.EXE")), "MZ program");
    EXPECT_TRUE(shell.opened.empty());
    EXPECT_EQ(shell.ended, 0);

    auto* update = new TForm10(nullptr);
    update->Url = web.Url() + "files/software/morvatel/morvatelSetup.exe";
    update->LocalPath = inFolder("tmp/MorvatelSETUP.exe");
    // Only with IsUpdate set does the saved file go to the shell, opened once at its local path
    // and ending the program once.
    update->IsUpdate = true;
    update->DownloadFile();
    EXPECT_EQ(WaitForDownload(update), Outcome::Installed);
    EXPECT_EQ(shell.opened, std::vector<std::string>{inFolder("tmp/MorvatelSETUP.exe")});
    EXPECT_EQ(shell.ended, 1);
}

TEST_F(DownloadWindow, ALargeArchiveUnpacksInStepsAndClosingTheWindowLeavesNothingOfIt) {
    // Each large entry is three steps' worth of bytes, so unpacking cannot finish in a single
    // step.
    const std::string zeros(3 * platform::ZipUnpacker::StepBytes, '\0');
    web.SetFile("/files/players/big.zip",
                ZipWithTool({{"players/big/a.bin", zeros}, {"players/big/b.bin", zeros}, {"players/big.vrk", "p"}}));

    // Other events are handled between the steps.
    auto* w = start("files/players/big.zip", "players/big.zip");
    std::optional<Outcome> outcome;
    bool answeredWhileUnpacking = false;
    QObject::connect(w, &TForm10::Finished, [&](Outcome o) { outcome = o; });
    QObject::connect(w->NMHTTP1, &platform::HttpComponent::Success, [&] {
        // The zero timer runs on a later turn of the event loop. An outcome still unset then shows
        // that unpacking had not run to its end inside Success.
        QTimer::singleShot(0, [&] { answeredWhileUnpacking = !outcome.has_value(); });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 15000));
    EXPECT_EQ(outcome, Outcome::Extracted);
    EXPECT_TRUE(answeredWhileUnpacking);
    EXPECT_EQ(ReadText(inFolder("players/big/b.bin")), zeros);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 2000));

    // Closed half way: the window goes, and nothing it had begun to write stays.
    QDir(QString::fromStdString(inFolder("players"))).removeRecursively();
    // An older copy of an entry in the archive checks that an unfinished unpack does not replace
    // it.
    WriteBytes(inFolder("players/big.vrk"), "old");
    auto* closed = start("files/players/big.zip", "players/big.zip");
    QObject::connect(closed->NMHTTP1, &platform::HttpComponent::Success, closed,
                     [closed] { QTimer::singleShot(0, closed, [closed] { closed->close(); }); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 15000));
    EXPECT_EQ(FilesBelow(folder.path()), (QStringList{"players/big.vrk", "players/big.zip"}));
    EXPECT_EQ(ReadText(inFolder("players/big.vrk")), "old");
    // The refresh from the first run is the only one, so the closed run refreshed nothing.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(DownloadWindow, ADownloadThatTricklesEndsAtItsDeadlineAsAFailure) {
    TestHttpServer trickle([](const std::string&) {
        TestHttpServer::Response r;
        r.Pieces.push_back("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
        // The body is 1000 one-byte pieces with 50 ms pauses, roughly 50 s in all, far beyond the
        // 300 ms deadline set below.
        r.Pieces.insert(r.Pieces.end(), 1000, "x");
        r.PauseMs = 50;
        return r;
    });
    auto* w = new TForm10(nullptr);
    EXPECT_EQ(w->NMHTTP1->Deadline(), TForm10::DownloadDeadlineMs);
    // The download deadline must be longer than the lobby senders' deadline.
    EXPECT_GT(TForm10::DownloadDeadlineMs, lobby::Senders::DeadlineMs);
    w->NMHTTP1->SetDeadline(300);  // the deadline, driven
    w->Url = trickle.Url() + "files/players/slow.zip";
    w->LocalPath = inFolder("players/slow.zip");
    w->DownloadFile();
    EXPECT_EQ(WaitForDownload(w, 10000), Outcome::DownloadFailed);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Impossible to download this plug-in."});
    // The expired transfer leaves nothing, not even slow.zip.
    EXPECT_TRUE(FilesBelow(folder.path()).isEmpty());
    trickle.Stop();
}

// Closed while its archive's files are being moved into place, the window goes at once and
// the files are taken back, and the staged ones removed, in steps after it, so the program
// keeps answering; in the end nothing of the archive is left and the old file is back.
TEST_F(DownloadWindow, ClosingTheWindowWhileAnArchiveCommitsTakesItsFilesBackInSteps) {
    // Eight steps' worth of entries make the commit span several steps, leaving room to close the
    // window between them.
    const int count = 8 * platform::ZipUnpacker::StepFiles;
    ZipEntries many;
    for (int i = 0; i < count; ++i) many.push_back({"players/p" + std::to_string(i) + ".vrk", "new"});
    web.SetFile("/files/players/many.zip", ZipWithNames(many));
    WriteBytes(inFolder("players/p0.vrk"), "old");
    // Counts the entries whose file currently holds the archive's contents.
    const auto placed = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i) n += ReadText(inFolder("players/p" + std::to_string(i) + ".vrk")) == "new";
        return n;
    };
    auto* w = start("files/players/many.zip", "players/many.zip");
    // Until the first files are in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return placed() > 0 || window.isNull(); }, 15000));
    // If the window is already gone, the commit finished before a close could be tried, and the
    // test cannot go on.
    ASSERT_FALSE(window.isNull()) << "unpacked before it could be closed";
    // The longest pause of the event loop from the close until everything is taken back.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    // A timer every 5 ms records the largest gap between its ticks, which measures how long the
    // event loop went without running.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    clock.start();
    w->close();
    // Deferred deletes are run now, so the window must be gone right after close, not just on some
    // later turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    // Files still in place after the close show that taking them back goes on after the close, not
    // inside it.
    EXPECT_GT(placed(), 0) << "everything was taken back inside the close";
    ASSERT_TRUE(QTest::qWaitFor([&] { return placed() == 0; }, 15000));
    EXPECT_EQ(ReadText(inFolder("players/p0.vrk")), "old");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return FilesBelow(folder.path()) == QStringList{"players/many.zip", "players/p0.vrk"}; }, 5000))
        << FilesBelow(folder.path()).join(" ").toStdString();
    // A gap of one second or more would mean the rollback held the event loop.
    EXPECT_LT(longest, 1000) << "the window stopped answering while its files were taken back";
}
