// The download window unpacking archives of many small entries (players kind, fetched from a
// local web server), while a 100 ms timer runs on the same event loop as the main window's
// game loop does: prints, per archive, the time the unpacking took, the timer's ticks per
// second and the longest gap between two ticks.
//   bench_unpack [runs]      each archive `runs` times (default 3)
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "client/VueDownloadsc.h"
#include "client_web/Archives.h"
#include "client_web/TinyWebServer.h"
#include "platform/ProgramFolder.h"
#include "platform/ZipUnpacker.h"
#include "settings/Settings.h"
#include "support/MessageRecorder.h"
#include "support/TempFolder.h"

namespace {

ZipEntries manyEntries(int count, int size) {
    ZipEntries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"players/many/p" + std::to_string(i) + ".txt", std::string(std::size_t(size), 'x')});
    return entries;
}

struct Row {
    const char* what;
    QByteArray archive;
};

struct Run {
    qint64 ms = 0, longestGap = 0;
    long ticks = 0;
    bool extracted = false;
};

Run unpackOnce(TinyWebServer& web, const std::string& remote) {
    TempFolder folder;
    platform::SetProgramFolderForTests(folder.path());
    client::AppSettings() = client::Settings{};
    client::SetProgramDir(folder.path());

    auto* window = new client::TForm10(nullptr);
    window->Url = web.Url() + remote;
    window->LocalPath = folder.path() + "/players/many.zip";
    window->ExtractBaseDir = folder.path();
    window->ExtractOnlyBelow = "players";
    std::optional<client::TForm10::Outcome> outcome;
    QObject::connect(window, &client::TForm10::Finished, [&](client::TForm10::Outcome o) { outcome = o; });

    // The gaps are counted from the transfer's end, when the unpacking starts.
    QElapsedTimer clock;
    qint64 last = -1;
    Run run;
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (last < 0) return;
        const qint64 t = clock.elapsed();
        run.longestGap = std::max(run.longestGap, t - last);
        last = t;
        ++run.ticks;
    });
    QObject::connect(window->NMHTTP1, &platform::HttpComponent::Success, [&] {
        clock.start();
        last = 0;
    });
    tick.start();
    window->DownloadFile();
    QTest::qWaitFor([&] { return outcome.has_value(); }, 120000);
    run.ms = clock.isValid() ? clock.elapsed() : 0;
    if (last >= 0) run.longestGap = std::max(run.longestGap, run.ms - last);
    run.extracted = outcome == client::TForm10::Outcome::Extracted;
    QTest::qWait(50);  // the window deletes itself
    platform::SetProgramFolderForTests("");
    return run;
}

// The unpacker alone, step after step: the first step (the check of every entry) and the
// longest of the others.
void stepsAlone(const QByteArray& archive, const char* what) {
    TempFolder folder;
    const std::string path = folder.path() + "/in.zip";
    WriteBytes(path, archive);
    platform::ZipUnpacker unpacker(path, folder.path() + "/base", "players");
    QElapsedTimer clock;
    qint64 first = -1, longest = 0;
    int steps = 0;
    for (bool more = true; more; ++steps) {
        clock.start();
        more = unpacker.Step();
        const qint64 ns = clock.nsecsElapsed();
        if (first < 0) first = ns;
        else longest = std::max(longest, ns);
    }
    std::printf("  %-32s %5d steps: the check %.1f ms, the longest other step %.1f ms\n", what, steps, first / 1e6,
                longest / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    MessageRecorder boxes(platform::MsgAnswer::Ok);
    TinyWebServer web;
    ZipEntries mixed;
    for (int i = 0; i < 4001; ++i)
        mixed.push_back({"players/mixed/f" + std::to_string(i) + ".vrk", std::string(std::size_t(i % 700), 'a' + i % 26)});
    const Row rows[] = {
        {"4096 empty entries", ZipWithNames(manyEntries(4096, 0))},
        {"4096 entries of 200 bytes", ZipWithNames(manyEntries(4096, 200))},
        {"4001 entries of 0 to 699 bytes", ZipWithNames(mixed)},
    };
    std::printf("unpacking with a 100 ms timer on the same event loop (%d runs each; a step writes %d files or "
                "%d ms, and moves %d files)\n",
                runs, platform::ZipUnpacker::StepWrittenFiles, platform::ZipUnpacker::StepWriteMs,
                platform::ZipUnpacker::StepFiles);
    {
        // The same timer with nothing to do: what the machine's own load costs it.
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        long ticks = 0;
        QTimer tick;
        tick.setInterval(100);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
            ++ticks;
        });
        clock.start();
        tick.start();
        QTest::qWait(3000);
        std::printf("  %-32s          %5lld ms: %.1f ticks/s, longest gap %lld ms\n", "nothing unpacking",
                    clock.elapsed(), ticks * 1000.0 / clock.elapsed(), longest);
    }
    int failures = 0;
    for (const Row& r : rows) {
        const std::string remote = "files/" + std::string(r.what).substr(0, 4) + std::to_string(r.archive.size()) + ".zip";
        web.SetFile("/" + remote, r.archive);
        for (int i = 0; i < runs; ++i) {
            const Run run = unpackOnce(web, remote);
            failures += !run.extracted;
            std::printf("  %-32s %s in %5lld ms: %.1f ticks/s, longest gap %lld ms\n", r.what,
                        run.extracted ? "unpacked" : "FAILED  ", run.ms,
                        run.ms > 0 ? run.ticks * 1000.0 / run.ms : 0.0, run.longestGap);
        }
    }
    std::printf("the unpacker's steps alone\n");
    for (const Row& r : rows) stepsAlone(r.archive, r.what);
    return failures ? 1 : 0;
}
