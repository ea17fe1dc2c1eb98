// Hostile peers against a real host and a real guest: the memory the program takes and
// whether its window keeps running while a peer floods it. Not a test: it prints what it
// measured.
//
//   bench_flood relay [seconds]      two guests of a headless host; one never reads, the other
//                                    floods chat lines that the host passes on to it
//   bench_flood chat-host [lines]    the main window hosts one guest that floods chat lines of
//                                    300 characters
//   bench_flood chat-guest [lines]   the main window joins a host that floods chat lines of
//                                    65,000 characters
//   bench_flood start-guest [lines]  the main window joins a host that sends its start line
//                                    again and again during the game, all in one burst
//   bench_flood deal-guest [lines]   the main window joins a host that sends its deal line
//                                    again and again in the middle of a hand, all in one
//                                    burst, with the opponents' pictures as large as
//                                    the picture reader takes
//   bench_flood pictures [all]       an opponent's picture arrives on the main window during a
//                                    game: a progressive picture of 1 MiB that is nearly all
//                                    empty scans (2048 x 2048; with "all" also 5600 x 5600),
//                                    and the accepted pictures that take the longest to decode
//
// The hostile peers run in a child process forked before Qt starts, so the memory measured
// is the program's alone.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "client/ClientFixture.h"
#include "client/VueInfoJeu.h"
#include "client/VueInfoMessage.h"
#include "client/Vuesc.h"
#include "net/GameLine.h"
#include "net/GameLinkHost.h"
#include "platform/Bitmap.h"
#include "support/JpegFiles.h"

namespace {

// ---- the hostile side: plain blocking sockets, no Qt --------------------------------------

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Ends the sending side and waits for the other end to close: a socket closed with unread
// data resets the connection, and the peer would lose what it had not read yet.
void finish(int fd) {
    ::shutdown(fd, SHUT_WR);
    char buf[4096];
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
    ::close(fd);
}

bool sendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int readPort(int pipeFd) {
    int port = 0;
    if (::read(pipeFd, &port, sizeof port) != sizeof port) return -1;
    return port;
}

long nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// Guest A joins and never reads; guest B joins and floods chat lines for the given time.
void relayFlooder(int pipeFd, int seconds) {
    const int port = readPort(pipeFd);
    const int a = connectTo(port), b = connectTo(port);
    if (a < 0 || b < 0) return;
    int small = 4096;
    ::setsockopt(a, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sendAll(a, "8:Bob&\r\n");
    sendAll(b, "8:Ann&\r\n");
    const std::string chat = "9:0&" + std::string(295, 'x') + "&\r\n";
    std::string burst;
    for (int i = 0; i < 64; ++i) burst += chat;
    const long end = nowMs() + seconds * 1000L;
    while (nowMs() < end && sendAll(b, burst)) {
    }
    ::close(b);
    ::close(a);
}

// One guest joins, then sends the chat lines.
void chatFlooder(int pipeFd, int lines) {
    const int port = readPort(pipeFd);
    const int fd = connectTo(port);
    if (fd < 0) return;
    sendAll(fd, "8:&\r\n");
    ::usleep(300000);
    const std::string chat = "9:0&" + std::string(295, 'x') + "&\r\n";
    std::string burst;
    for (int i = 0; i < 100; ++i) burst += chat;
    for (int sent = 0; sent < lines; sent += 100)
        if (!sendAll(fd, burst)) break;
    finish(fd);
}

// The hostile host's opening: listens on a loopback port the system picks, tells it through
// the pipe, takes the guest's connection and its join line, and deals the set in build order.
// False when the guest never came.
struct HostileLink {
    int server = -1, fd = -1;
    net::DealTiles deal{};
};
bool openHostileLink(int pipeFd, HostileLink& link) {
    link.server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(link.server, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(link.server, 1);
    socklen_t len = sizeof a;
    ::getsockname(link.server, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    if (::write(pipeFd, &port, sizeof port) != sizeof port) return false;
    link.fd = ::accept(link.server, nullptr, nullptr);
    char buf[64];
    if (::recv(link.fd, buf, sizeof buf, 0) <= 0) return false;
    Paquet pack;
    int next = 0;
    for (auto& hand : link.deal)
        for (Domino& d : hand) d = pack.Tiles[next++];
    return true;
}

// A host that answers the join with a start line, then sends long chat lines, or (restart)
// the start line again, all at once.
void hostileHost(int pipeFd, int lines, bool restart) {
    HostileLink link;
    if (!openHostileLink(pipeFd, link)) return;
    const int fd = link.fd, server = link.server;
    const net::DealTiles& deal = link.deal;
    const std::string start = net::StartGameLine({"Guesty", "Hosty", "CPU"}, {"127.0.0.1", "127.0.0.2", ""},
                                                 {"1", "0", "3"}, deal) + "\r\n";
    sendAll(fd, start);
    ::usleep(300000);
    if (restart) {
        std::string burst;
        for (int i = 0; i < lines; ++i) burst += start;
        sendAll(fd, burst);
        ::usleep(3000000);  // the game goes on a while: the guest's timer is watched meanwhile
    }
    const std::string chat = "9:1&" + std::string(64990, 'y') + "&\r\n";
    for (int i = 0; i < lines && !restart; ++i)
        if (!sendAll(fd, chat)) break;
    finish(fd);
    ::close(server);
}

// The measured side tells the hostile host through this pipe when it may send its burst.
int goPipe[2] = {-1, -1};

// A host that answers the join with a start line, waits until the guest has its opponents'
// pictures, then sends the deal line `lines` times in one burst while the hand runs.
void dealingHost(int pipeFd, int lines) {
    HostileLink link;
    if (!openHostileLink(pipeFd, link)) return;
    const int fd = link.fd, server = link.server;
    const net::DealTiles& deal = link.deal;
    sendAll(fd, net::StartGameLine({"Guesty", "Hosty", "CPU"}, {"127.0.0.1", "127.0.0.2", ""}, {"1", "0", "3"},
                                   deal) + "\r\n");
    char go = 0;
    if (::read(goPipe[0], &go, 1) != 1) return;
    std::string burst;
    for (int i = 0; i < lines; ++i) burst += net::DealLine(deal) + "\r\n";
    sendAll(fd, burst);
    ::usleep(3000000);  // the hand goes on a while: the guest's window is watched meanwhile
    finish(fd);
    ::close(server);
}

// ---- the measured side ---------------------------------------------------------------------

// Received chat lands in the chat window.
const QPlainTextEdit* chatMemo() { return static_cast<client::TForm12*>(client::AppForms().Form12)->Memo1; }

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    return -1;
}

// The child process and a pipe between the two: one writes fds[1], the other reads fds[0].
struct Child {
    pid_t pid = -1;
    int* fds = nullptr;
    bool running() {
        if (pid < 0) return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) pid = -1;
        return pid >= 0;
    }
};

template <class Body>
Child fork(Body body) {
    static int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        body(fds);
        ::_exit(0);
    }
    return Child{pid, fds};
}

// Counts a timer's ticks and the longest gap between two of them.
struct TickWatch {
    QElapsedTimer clock;
    qint64 last = -1, longest = 0;
    long ticks = 0;
    void watch(QTimer* timer) {
        clock.start();
        QObject::connect(timer, &QTimer::timeout, [this] {
            const qint64 t = clock.elapsed();
            if (last >= 0) longest = std::max(longest, t - last);
            last = t;
            ++ticks;
        });
    }
};

// Runs the event loop while the hostile child runs and then until `progress` has stood
// still for two seconds (what was sent has been read), sampling the resident memory.
// Returns the whole time it ran.
long runSampling(Child& child, const std::function<long()>& progress, int limitMs, long& peakKb) {
    QElapsedTimer clock;
    clock.start();
    long last = progress(), lastChange = 0;
    while (clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        peakKb = std::max(peakKb, statusKb("VmRSS:"));
        const long now = progress();
        if (now != last) {
            last = now;
            lastChange = clock.elapsed();
        }
        if (!child.running() && clock.elapsed() - lastChange > 2000) break;
    }
    return std::max<long>(clock.elapsed(), 1);
}

struct CountingWindow : net::HeadlessGameWindow {
    long chat = 0;
    void ShowChat(const std::string&) override { ++chat; }
};

int relay(int argc, char** argv, int seconds) {
    Child child = fork([seconds](int* fd) { relayFlooder(fd[0], seconds); });
    QCoreApplication app(argc, argv);
    CountingWindow window;
    net::GameLinkHost host(window);
    host.PlayWithCpu = false;
    host.OwnName = "Hosty";
    host.OwnAddress = "127.0.0.9";
    host.Opponents = {net::LobbySlot{"Bob", 1, "127.0.0.1"}, net::LobbySlot{"Ann", 1, "127.0.0.1"}};
    host.Listen(0, "127.0.0.1");
    const int port = host.Port();
    (void)!::write(child.fds[1], &port, sizeof port);
    const long startKb = statusKb("VmRSS:");
    long peakKb = startKb;
    QTimer probe;
    probe.start(100);
    TickWatch ticks;
    ticks.watch(&probe);
    const long ms = runSampling(child, [&] { return window.chat; }, (seconds + 60) * 1000, peakKb);
    std::printf("relay flood: %ld ms, chat lines read %ld, game over %d, status \"%s\"\n", ms,
                window.chat, window.Game && window.Game->GameOver, window.Status.c_str());
    std::printf("  host memory: start %.1f MB, peak %.1f MB, after both left %.1f MB\n",
                startKb / 1024.0, peakKb / 1024.0, statusKb("VmRSS:") / 1024.0);
    std::printf("  100 ms timer: %.1f ticks/s, longest gap %lld ms\n", ticks.ticks * 1000.0 / ms,
                static_cast<long long>(ticks.longest));
    return 0;
}

int chatHost(int argc, char** argv, int lines) {
    Child child = fork([lines](int* fd) { chatFlooder(fd[0], lines); });
    QApplication app(argc, argv);
    ClientWindows w;
    client::Settings& s = client::AppSettings();
    s.PlayWithCpu = 1;
    s.ServerPort = 0;
    s.Surname = "Hosty";
    client::TForm1& main = w.main();
    main.ServerEntameJeu({net::LobbySlot{"CPU", 3, ""}, net::LobbySlot{"Guesty", 1, "127.0.0.1"}}, "127.0.0.1");
    const int port = main.GameHost->Port();
    (void)!::write(child.fds[1], &port, sizeof port);
    const long startKb = statusKb("VmRSS:");
    long peakKb = startKb;
    TickWatch ticks;
    ticks.watch(main.Timer1);
    const long ms = runSampling(child, [&] { return long{main.GameHost->Counts().Handled}; }, 600000, peakKb);
    const auto* log = chatMemo();
    std::printf("chat flood on the host window: %d lines of 300 characters in %ld ms, lines handled %d\n",
                lines, ms, main.GameHost->Counts().Handled);
    std::printf("  memory: start %.1f MB, peak %.1f MB; chat window holds %d lines\n", startKb / 1024.0,
                peakKb / 1024.0, log->blockCount());
    std::printf("  Timer1: %.1f ticks/s, longest gap %lld ms\n", ticks.ticks * 1000.0 / ms,
                static_cast<long long>(ticks.longest));
    return 0;
}

int chatGuest(int argc, char** argv, int lines, bool restart) {
    Child child = fork([lines, restart](int* fd) { hostileHost(fd[1], lines, restart); });
    QApplication app(argc, argv);
    ClientWindows w;
    client::AppSettings().Surname = "Guesty";
    client::TForm1& main = w.main();
    int port = 0;
    (void)!::read(child.fds[0], &port, sizeof port);
    main.ClientEntameJeu("127.0.0.1", port, "127.0.0.1");
    const long startKb = statusKb("VmRSS:");
    long peakKb = startKb;
    TickWatch ticks;
    ticks.watch(main.Timer1);
    const long ms = runSampling(
        child, [&] { return long{main.GameGuest->Counts().Handled + main.GameGuest->Counts().Refused}; }, 600000,
        peakKb);
    if (restart)
        std::printf("start lines on the guest window during its game: %d in %ld ms, handled %d, refused %d\n",
                    lines, ms, main.GameGuest->Counts().Handled, main.GameGuest->Counts().Refused);
    else
        std::printf("chat flood on the guest window: %d lines of 65,000 characters in %ld ms, lines handled %d\n",
                    lines, ms, main.GameGuest->Counts().Handled);
    std::printf("  memory: start %.1f MB, peak %.1f MB; chat window holds %d lines\n", startKb / 1024.0,
                peakKb / 1024.0, chatMemo()->blockCount());
    std::printf("  Timer1: %.1f ticks/s, longest gap %lld ms\n", ticks.ticks * 1000.0 / ms,
                static_cast<long long>(ticks.longest));
    return 0;
}

int dealGuest(int argc, char** argv, int lines) {
    if (::pipe(goPipe) != 0) return 1;
    Child child = fork([lines](int* fd) { dealingHost(fd[1], lines); });
    QApplication app(argc, argv);
    ClientWindows w;
    client::AppSettings().Surname = "Guesty";
    client::TForm1& main = w.main();
    main.FilesBaseUrl.clear();  // the pictures arrive below, as the site's replies would
    constexpr int Side = platform::LargestJpegSide;  // the largest picture the reader takes
    QImage image(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x * 255 / Side, y * 255 / Side, ((x / 50) ^ (y / 50)) & 255);
    }
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 40);
    int port = 0;
    (void)!::read(child.fds[0], &port, sizeof port);
    main.ClientEntameJeu("127.0.0.1", port, "127.0.0.1");
    QElapsedTimer clock;
    clock.start();
    while (!main.CurrentGame && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!main.CurrentGame) return 1;
    QElapsedTimer decode;
    decode.start();
    main.NMHTTPASuccess(picture);
    main.NMHTTPBSuccess(picture);
    const qint64 arrivalMs = decode.elapsed();
    const int dealsBefore = main.CurrentGame->RoundsDealt;
    long peakKb = statusKb("VmRSS:");
    QTimer probe;
    probe.start(100);
    TickWatch ticks;
    ticks.watch(&probe);
    ticks.last = 0;  // a stall from the very start counts
    (void)!::write(goPipe[1], "g", 1);
    int dealt = 0;  // the hands dealt by the burst, while the game is there to count them
    const long before = long{main.GameGuest->Counts().Handled + main.GameGuest->Counts().Refused};
    qint64 allReadMs = -1;
    QElapsedTimer burst;
    burst.start();
    const auto read = [&] {
        if (main.CurrentGame) dealt = main.CurrentGame->RoundsDealt - dealsBefore;
        const long n = long{main.GameGuest->Counts().Handled + main.GameGuest->Counts().Refused};
        if (allReadMs < 0 && n >= before + lines) allReadMs = burst.elapsed();
        return n;
    };
    const long ms = runSampling(child, read, 600000, peakKb);
    std::printf("deal lines on the guest window in the middle of a hand: %d (%zu bytes) in one burst, "
                "pictures %d bytes of %d x %d\n",
                lines, lines * (net::DealLine(net::DealTiles{}).size() + 2), int(picture.size()), Side, Side);
    std::printf("  both pictures arrived and decoded in %lld ms\n", static_cast<long long>(arrivalMs));
    std::printf("  lines handled %d, refused %d; hands dealt %d\n", main.GameGuest->Counts().Handled,
                main.GameGuest->Counts().Refused, dealt);
    std::printf("  every line read %lld ms after the go; 100 ms timer: %ld ticks, longest gap %lld ms (run %ld ms)\n",
                static_cast<long long>(allReadMs), ticks.ticks, static_cast<long long>(ticks.longest), ms);
    return 0;
}

// ---- pictures ----------------------------------------------------------------------------

// A progressive picture of side x side filled up to 1 MiB with empty scans.
QByteArray scanHeavy(int side) {
    const QByteArray picture = jpegtest::Encode(jpegtest::Pattern(side, side), true, 30);
    const int scanBytes = int(jpegtest::WithExtraScans(picture, 1).size() - picture.size());
    return jpegtest::WithExtraScans(picture, int((1 << 20) - picture.size()) / scanBytes);
}

// Made by ImageMagick's convert from noise (empty when it is missing).
QByteArray magickNoise(const QString& folder, const char* options) {
    const QString path = folder + "/magick.jpg";
    QFile::remove(path);
    const std::string command = "convert -size " + std::to_string(platform::LargestJpegSide) + "x" +
                                std::to_string(platform::LargestJpegSide) + " xc: +noise Random " + options +
                                " -interlace Plane '" + path.toStdString() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pictures the reader accepts that cost it the most: noise at the largest size, with as
// many copies of one of its scans (with that scan's data, then empty) as the bounds allow,
// for every scan in turn.
std::vector<std::pair<std::string, QByteArray>> costliest(const QString& folder) {
    const int side = platform::LargestJpegSide;
    const std::pair<std::string, QByteArray> bases[] = {
        {"Qt, 4:2:0, quality 100", jpegtest::Encode(jpegtest::Pattern(side, side, true), true, 100)},
        {"convert, 4:4:4, quality 100", magickNoise(folder, "-sampling-factor 1x1 -quality 100")},
        {"convert, CMYK 4:4:4, quality 95", magickNoise(folder, "-colorspace CMYK -sampling-factor 1x1 -quality 95")},
    };
    std::vector<std::pair<std::string, QByteArray>> pictures;
    for (const auto& [name, base] : bases) {
        const std::vector<jpegtest::Scan> scans = jpegtest::Scans(base);
        if (scans.empty()) continue;
        const int room = platform::MostJpegScans - int(scans.size());
        for (int which = 0; which < int(scans.size()); ++which) {
            const qsizetype scanBytes = scans[which].end - scans[which].header;
            const qsizetype emptyBytes = scans[which].data - scans[which].header;
            int full = 0;
            while (full < room && base.size() + (full + 1) * scanBytes + (room - full - 1) * emptyBytes <=
                                      platform::LargestJpegFile)
                ++full;
            QByteArray picture = jpegtest::WithExtraScans(base, full, true, which);
            picture = jpegtest::WithExtraScans(picture, room - full, false, which);
            pictures.emplace_back(name + ", " + std::to_string(scans.size()) + " scans + " + std::to_string(full) +
                                      " copies of scan " + std::to_string(which) + " + " +
                                      std::to_string(room - full) + " empty",
                                  picture);
        }
    }
    return pictures;
}

// The picture arrives as the site's reply for the left seat while the game's window runs;
// what the reader took, and the longest gap of a 100 ms timer meanwhile.
struct Arrival {
    qint64 readMs = 0, longestGapMs = 0;
    bool shown = false;
};

Arrival arrive(client::TForm1& main, const QByteArray& picture) {
    main.NetPictureFile[0] = "Opponent.jpg";
    QTimer probe;
    probe.start(100);
    TickWatch ticks;
    ticks.watch(&probe);
    ticks.last = 0;
    Arrival arrival;
    QTimer::singleShot(0, [&] {
        QElapsedTimer read;
        read.start();
        main.NMHTTPASuccess(picture);
        arrival.readMs = read.elapsed();
        arrival.shown = main.NetPicture[0].has_value();
    });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    arrival.longestGapMs = std::max(ticks.longest, ticks.clock.elapsed() - ticks.last);
    return arrival;
}

int pictures(int argc, char** argv, bool all) {
    QApplication app(argc, argv);
    ClientWindows w;
    client::TForm1& main = w.main();
    main.NouvellePartieLocal();
    if (!main.CurrentGame) return 1;
    std::printf("bounds: %d pixels a side, %d scans, %lld bytes\n", platform::LargestJpegSide,
                platform::MostJpegScans, platform::LargestJpegFile);
    std::vector<std::pair<std::string, QByteArray>> heavy = {{"2048 x 2048", scanHeavy(2048)}};
    if (all) heavy.emplace_back("5600 x 5600", scanHeavy(5600));
    for (const auto& [name, picture] : heavy) {
        const Arrival a = arrive(main, picture);
        std::printf("scan-heavy %s, %lld bytes, %zu scans: read %lld ms, %s; longest gap of a 100 ms timer %lld ms\n",
                    name.c_str(), static_cast<long long>(picture.size()), jpegtest::Scans(picture).size(),
                    static_cast<long long>(a.readMs), a.shown ? "shown" : "refused",
                    static_cast<long long>(a.longestGapMs));
    }
    Arrival worst;
    std::string worstName;
    for (const auto& [name, picture] : costliest(QString::fromStdString(w.folder.path()))) {
        const Arrival a = arrive(main, picture);
        std::printf("  %s, %lld bytes: read %lld ms, %s\n", name.c_str(), static_cast<long long>(picture.size()),
                    static_cast<long long>(a.readMs), a.shown ? "shown" : "refused");
        if (a.shown && a.readMs > worst.readMs) {
            worst = a;
            worstName = name;
        }
    }
    std::printf("costliest accepted picture: %s: read %lld ms; longest gap of a 100 ms timer %lld ms\n",
                worstName.c_str(), static_cast<long long>(worst.readMs), static_cast<long long>(worst.longestGapMs));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string mode = argc > 1 ? argv[1] : "relay";
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "relay") return relay(argc, argv, n > 0 ? n : 10);
    if (mode == "chat-host") return chatHost(argc, argv, n > 0 ? n : 110000);
    if (mode == "chat-guest") return chatGuest(argc, argv, n > 0 ? n : 20, false);
    if (mode == "start-guest") return chatGuest(argc, argv, n > 0 ? n : 400, true);
    if (mode == "deal-guest") return dealGuest(argc, argv, n > 0 ? n : 100);
    if (mode == "pictures") return pictures(argc, argv, argc > 2 && std::string(argv[2]) == "all");
    std::fprintf(stderr, "usage: bench_flood relay|chat-host|chat-guest|start-guest|deal-guest|pictures [n]\n");
    return 2;
}
