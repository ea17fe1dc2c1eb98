#pragma once
#include <QString>
#include <memory>
#include <string>

#include "platform/ZipExtract.h"

// Unpacks an archive in bounded steps, so that the event loop can run between them while a
// large archive is written. Every entry is checked first; the files are written into a
// hidden staging folder, and only when all of them are there are they moved into place.
// A failure at any point, or destroying the unpacker before it has finished, takes back
// what was moved and removes the staging folder: nothing of a refused or unfinished
// archive stays on disk, and the files it would have replaced are as they were.
namespace platform {

class ZipUnpacker {
public:
    // Bytes and files written, and files moved, per step. Every written file is synced to
    // the disk, which costs far more than a rename, and far more again on a busy disk: a
    // write step also ends after the file that takes it past StepWriteMs.
    static constexpr std::uint64_t StepBytes = 1u << 20;
    static constexpr int StepWrittenFiles = 16;
    static constexpr int StepWriteMs = 20;
    static constexpr int StepFiles = 64;

    ZipUnpacker(std::string archive, std::string baseDir, std::string onlyBelow = {}, ZipLimits limits = {});
    ~ZipUnpacker();
    ZipUnpacker(const ZipUnpacker&) = delete;
    ZipUnpacker& operator=(const ZipUnpacker&) = delete;

    // Does one bounded piece of the work; false once the unpacking has ended (Outcome()).
    bool Step();
    // Gives the unpacking up: nothing more is written; the following steps take back the
    // files already moved into place, then remove the staged ones, StepFiles at a time.
    void Cancel();
    bool Done() const;
    const ZipOutcome& Outcome() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Cancels an unpacker whose owner goes (a window being closed) and takes back its placed
// files in steps on the event loop, so that the program keeps answering meanwhile.
void TakeBackInSteps(std::unique_ptr<ZipUnpacker> unpacker);

} // namespace platform
