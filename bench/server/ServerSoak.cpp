// Usage: QT_QPA_PLATFORM=offscreen soak_server [games] [fail-every]
// Runs the server in process against the stand-in site and plays the given number of games
// (300 by default) with one scripted guest, the game clock at 1 ms, no computer pause and
// a poll every 200 ms, while the site fails every fail-every-th lobby request with 503 (50
// by default; 0 never). The robot tries the site again after a second instead of fifteen,
// and gives up a set-up whose notice was lost after five seconds instead of sixty; the guest
// sends a failed request again and starts its meeting again when an answer never comes.
// Prints the resident memory, the heap in use, the open descriptors and the server's kept
// records at games 1, 10, every fiftieth and the last; at the end the games counted in
// datas_ds.sta against the games the guest finished, the result reports the site saw, the
// failures, and whether the robot is logged in and polling. Exits 1 when one of these is
// broken or the memory or descriptors grew.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <string>
#include <vector>

#define ASSERT_TRUE(x) if (!(x)) { std::fprintf(stderr, "failed: %s\n", #x); return 1; }
#include "../../tests/server/ScriptedGuest.h"
#include "game/Statistics.h"
#include "lobby/Counter.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "server/ServerSettings.h"
#include "server/ServerWindows.h"
#include "server/Vuesc.h"
#include "support/SiteRequestLog.h"
#include "support/StandInSite.h"

namespace {

long residentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 10, '\n');
    }
    return -1;
}

// What the program holds on the heap, without what the allocator keeps for reuse.
long heapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

int openDescriptors() { return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()); }

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) QFile::copy(f.filePath(), to + "/" + f.fileName());
    for (const QFileInfo& d : QDir(from).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(d.filePath(), to + "/" + d.fileName());
}

// The lobby requests of the site's log, as the robot and the guest sent them.
struct SiteCounts {
    int Robot = 0, RobotFailed = 0;
    int Guest = 0, GuestFailed = 0;
    int Results = 0, ResultsFailed = 0;  // the robot's reports of finished games
    int Abandoned = 0;                   // the robot's reports of abandoned games
    int RobotPollsAnswered = 0;

    void Add(const QByteArray& log) {
        for (const LobbyRequest& r : ReadLobbyRequests(log)) {
            if (r.From("robot")) {
                ++Robot;
                RobotFailed += !r.Answered();
                if (r.Is("req=08") && r.Holds("wres=5")) {
                    ++Abandoned;
                } else if (r.Is("req=08")) {
                    ++Results;
                    ResultsFailed += !r.Answered();
                }
                RobotPollsAnswered += r.Is("req=5") && r.Answered();
            } else if (r.From("soak")) {
                ++Guest;
                GuestFailed += !r.Answered();
            }
        }
    }
};

struct Sample {
    int Game;
    long Rss, Heap;
    int Fds;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int games = argc > 1 ? std::atoi(argv[1]) : 300;
    const int failEvery = argc > 2 ? std::atoi(argv[2]) : 50;
    ASSERT_TRUE(games > 0 && failEvery >= 0);
    QElapsedTimer wall;
    wall.start();
    StandInSite site;
    QStringList siteArgs;
    if (failEvery > 0) siteArgs << "--fail-every" << QString::number(failEvery);
    ASSERT_TRUE(site.Start(siteArgs));
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (const char* sub : {"players", "univers"})
        copyFolder(QStringLiteral(MORVATEL_SOURCE_DIR "/data/") + sub, dir.path() + "/" + sub);
    server::ServerSettings s;
    server::ApplyDefaults(s);
    s.Surname = "robot";
    s.NetPassword = "pw";
    s.ServerPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        s.ServerPort = probe.serverPort();
    }
    server::WriteSettingsFile(folder + "/param_ds.ini", s);
    platform::SetProgramFolderForTests(folder);
    ::setenv("MORVATEL_SITE_URL", site.Url().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    platform::SetMessageHandler([](const platform::MessageRequest&) { return platform::MsgAnswer::Yes; });
    server::TForm1* main = server::CreateServerWindows();
    main->TrayAvailable = [] { return false; };
    main->CpuDelayTicks = 0;
    main->Timer1->setInterval(1);
    main->Timer4->setInterval(200);
    main->RetryDelayMs = 1000;
    main->TimerError->setInterval(5000);
    int robotRetries = 0;
    QObject::connect(main->TimerRetry, &QTimer::timeout, [&] { ++robotRetries; });
    const std::string statsFile = folder + "/" + server::StatsFileName;

    ScriptedGuest guest(site.Url(), "soak", s.ServerPort + 1);
    guest.Tries = 5;
    ASSERT_TRUE(guest.Login());
    SiteCounts counts;
    std::vector<Sample> samples;
    int meetingsAgain = 0;
    int completed = 0;
    std::printf("game  rss_kB  heap_kB  fds  history_lines  messages  lobby_users  game_log_lines\n");
    for (int game = 1; game <= games; ++game) {
        // A lost request of the handshake leaves one side waiting: the guest starts again,
        // logging in afresh in case its own presence has lapsed meanwhile.
        QElapsedTimer meeting;
        meeting.start();
        bool met = guest.Meet("robot", ListedIn(main->LobbyUsers, "soak"));
        while (!met && meeting.elapsed() < 120000) {
            ++meetingsAgain;
            guest.Login();
            met = guest.Meet("robot", ListedIn(main->LobbyUsers, "soak"));
        }
        if (!met || !guest.PlayToTheEnd()) {
            std::printf("game %d did not finish\n", game);
            return 1;
        }
        ++completed;
        // The robot drops the game and logs in again before the next invitation.
        if (!WaitFor([&] { return !main->CurrentGame && main->ToolButton6->isEnabled(); }, 30000)) {
            std::printf("game %d: the robot did not come back\n", game);
            return 1;
        }
        // The site's request log would count against the server if kept: it is read and
        // dropped after each game.
        counts.Add(site.ErrorOutput());
        if (game == 1 || game == 10 || game % 50 == 0 || game == games) {
            samples.push_back({game, residentKb(), heapInUseKb(), openDescriptors()});
            std::printf("%4d  %6ld  %7ld  %3d  %13d  %8zu  %11zu  %14d\n", game, samples.back().Rss,
                        samples.back().Heap, samples.back().Fds, main->Memo2->document()->blockCount(),
                        main->Messages.size(), main->LobbyUsers.size(),
                        server::AppForms().Form4->Memo1->document()->blockCount());
            std::fflush(stdout);
        }
    }

    // The robot is listed and polls: seen through the site over a few seconds.
    lobby::cJoueur robot;
    const bool listed = guest.FindUser("robot", robot, 15000);
    const int pollsBefore = counts.RobotPollsAnswered;
    Pump(5000);
    counts.Add(site.ErrorOutput());
    // Timer4 rests while a poll is on its way: the polls the site answered tell. A failure
    // in these seconds takes the robot out for its retry delay.
    const bool inLobby = WaitFor([&] { return main->ToolButton6->isEnabled(); }, 10000);
    const bool polling = inLobby && counts.RobotPollsAnswered >= pollsBefore + 3;

    const std::optional<Statistics> stats = TryReadStatisticsFile(statsFile);
    const int played = stats ? stats->Played : -1;
    std::printf("games: %d finished by the guest, %d in %s (won %d, lost %d, pigs given %d)\n", completed,
                played, server::StatsFileName, stats ? stats->Won : -1, stats ? stats->Lost : -1,
                stats ? stats->PigsGiven : -1);
    std::printf("result reports: %d sent (%d failed at the site), %d abandoned games reported\n", counts.Results,
                counts.ResultsFailed, counts.Abandoned);
    std::printf("lobby requests: robot %d (%d failed, %d retries of its log-in), guest %d (%d failed), "
                "%d meetings started again\n",
                counts.Robot, counts.RobotFailed, robotRetries, counts.Guest, counts.GuestFailed, meetingsAgain);
    std::printf("at the end: robot %s, %s\n", listed ? "listed" : "NOT listed", polling ? "polling" : "NOT polling");
    std::printf("wall time: %.1f s (%.2f s a game)\n", wall.elapsed() / 1000.0, wall.elapsed() / 1000.0 / games);

    // Every finished game is counted once in the file and reported once; an abandoned one
    // is reported but counts no game played.
    bool sound = true;
    const auto check = [&](bool ok, const char* what) {
        if (!ok) std::printf("BROKEN: %s\n", what);
        sound = sound && ok;
    };
    check(played == completed, "games counted in the statistics file = games finished");
    check(counts.Results == completed, "result reports = games finished");
    check(counts.Abandoned == 0, "no game abandoned");
    check(listed && polling, "the robot is logged in and polling");
    // Flat: from game 10 on no descriptor more, and the heap within 1 MiB of its size then.
    const Sample* warm = nullptr;
    for (const Sample& x : samples)
        if (x.Game == 10) warm = &x;
    if (warm) {
        check(samples.back().Fds <= warm->Fds, "descriptors flat");
        check(samples.back().Heap <= warm->Heap + 1024, "heap flat");
    }
    server::DestroyServerWindows();
    return sound ? 0 : 1;
}
