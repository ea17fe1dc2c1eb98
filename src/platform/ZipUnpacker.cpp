#include "platform/ZipUnpacker.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <vector>
#include <zip.h>

namespace platform {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

Archive openArchive(const std::string& path, std::string& detail) {
    int error = 0;
    zip_t* z = zip_open(FileSystemName(path).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        detail = zip_error_strerror(&e);
        zip_error_fini(&e);
    }
    return Archive(z);
}


// What is wrong with an entry's name as the archive stores it, or null. The name is the
// library's own raw one, the one it converts for the file it writes; a name whose UTF-8 holds a
// control character of 128 to 159 is refused as well.
const char* rawNameProblem(zip_t* z, zip_uint64_t index) {
    const char* raw = zip_get_name(z, index, ZIP_FL_ENC_RAW);
    const char* written = zip_get_name(z, index, 0);
    if (!raw || !written) return "entry names unreadable";
    if (!*raw) return "an entry without a name";
    for (const char* c = raw; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == 127) return "a control character in an entry name";
    for (const char* c = written; *c; ++c)
        if (static_cast<unsigned char>(c[0]) == 0xC2 && static_cast<unsigned char>(c[1]) >= 0x80 &&
            static_cast<unsigned char>(c[1]) < 0xA0)
            return "a control character in an entry name";
    return nullptr;
}

// A folder entry such as "./" names the base itself: nothing to make.
bool namesOnlyTheBase(const std::string& stored) {
    for (char c : stored)
        if (c != '.' && c != '/' && c != '\\') return false;
    return stored.find("..") == std::string::npos && !stored.empty() && stored.front() != '/';
}

struct PlannedEntry {
    zip_uint64_t index;
    std::string path;  // cleaned, relative to the base
    zip_uint64_t size;
    bool folder;
};

// A file moved into place, and the file it replaced (kept in the staging folder).
struct MovedFile {
    QString target;
    QString backup;  // empty when nothing was there
    bool placed = false;
};

} // namespace

struct ZipUnpacker::State {
    enum class Phase { Check, Write, Commit, TakeBack, Done };
    Phase phase = Phase::Check;
    std::string archivePath, baseDir, onlyBelow;
    ZipLimits limits;
    ZipOutcome outcome;

    Archive zip;
    std::vector<PlannedEntry> plan;
    std::size_t next = 0;
    std::unique_ptr<QTemporaryDir> staging;
    QDir base;

    Entry reading;  // the entry being written, across steps
    std::unique_ptr<QSaveFile> writing;
    zip_uint64_t written = 0;
    std::vector<char> buffer;

    std::vector<MovedFile> moved;
    std::vector<QString> madeFolders;
    std::size_t cleared = 0;  // staged files removed after a cancel

    QString staged(std::size_t i) const { return staging->filePath(QString::number(i)); }

    void end(ZipResult result, std::string detail = {}) {
        if (result != ZipResult::Extracted) takeBack();
        outcome.Result = result;
        outcome.Detail = std::move(detail);
        phase = Phase::Done;
        release();
    }

    void release() {
        writing.reset();  // an uncommitted file is discarded
        reading.reset();
        zip.reset();
        staging.reset();  // removes the staging folder and all in it
    }

    // Undoes up to `limit` moves, newest first; once none is left, removes the folders made
    // for them. True when everything is taken back.
    bool takeBack(std::size_t limit = SIZE_MAX) {
        for (std::size_t done = 0; !moved.empty() && done < limit; ++done) {
            const MovedFile& m = moved.back();
            if (m.placed) QFile::remove(m.target);
            if (!m.backup.isEmpty()) QFile::rename(m.backup, m.target);
            moved.pop_back();
        }
        if (!moved.empty()) return false;
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it) QDir().rmdir(*it);
        madeFolders.clear();
        return true;
    }

    // One step of giving up a cancelled unpacking: the files moved into place are taken
    // back, then the staged files are removed, StepFiles at a time; the staging folder goes
    // last, empty by then.
    void takeBackStep() {
        if (!takeBack(StepFiles)) return;
        for (int done = 0; cleared < plan.size() && done < StepFiles; ++cleared, ++done)
            QFile::remove(staged(cleared));
        if (cleared < plan.size()) return;
        outcome.Result = ZipResult::WriteFailed;
        outcome.Detail = "cancelled";
        phase = Phase::Done;
        release();
    }

    // Makes a folder and those above it up to the base, remembering the ones it made.
    bool makeFolder(const QString& folder) {
        std::vector<QString> missing;
        for (QString f = QDir::cleanPath(folder); f != QDir::cleanPath(base.path()) && !QFileInfo(f).isDir();
             f = QFileInfo(f).path()) {
            if (QFileInfo(f).exists() || QFileInfo(f).isSymLink()) return false;  // a file in the way
            missing.push_back(f);
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (!QDir().mkdir(*it)) return false;
            madeFolders.push_back(*it);
        }
        return true;
    }

    void check() {
        std::string detail;
        zip = openArchive(archivePath, detail);
        if (!zip) return end(ZipResult::Damaged, detail);
        const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
        if (count <= 0) return end(ZipResult::Empty);
        outcome.Entries = count > limits.MaxEntries ? limits.MaxEntries + 1 : static_cast<int>(count);
        if (count > limits.MaxEntries) return end(ZipResult::Refused, "too many entries");
        // The names as the library stores them for the entries it writes: its usual names are
        // converted from CP437 when they are not UTF-8, so a control byte would come through
        // as a symbol. (It reads a NUL in a stored name as a blank, so nothing hides behind one.)
        for (zip_int64_t i = 0; i < count; ++i)
            if (const char* problem = rawNameProblem(zip.get(), static_cast<zip_uint64_t>(i)))
                return end(ZipResult::Refused, problem);

        base = QDir(FileSystemPath(baseDir));
        if (!base.mkpath(QStringLiteral("."))) return end(ZipResult::WriteFailed, "base folder: " + baseDir);
        staging = std::make_unique<QTemporaryDir>(base.filePath(QStringLiteral(".unpack-XXXXXX")));
        if (!staging->isValid()) return end(ZipResult::WriteFailed, "staging folder below: " + baseDir);
        const QString stagingName = QFileInfo(staging->path()).fileName();

        std::uint64_t total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
                return end(ZipResult::Damaged, "unreadable entry");
            const std::string stored = st.name;
            if (stored.empty()) return end(ZipResult::Refused, "an entry without a name");
            const bool folder = stored.back() == '/' || stored.back() == '\\';
            const auto path = EntryPath(stored);
            if (!path) {
                if (folder && namesOnlyTheBase(stored)) continue;
                return end(ZipResult::Refused, "entry name: " + stored);
            }
            // Only in its own folder: a file must lie below it, a folder may be the folder itself.
            if (!LiesBelow(*path, onlyBelow) || (!folder && *path == onlyBelow) ||
                ArchiveEntryName(*path).section('/', 0, 0) == stagingName)
                return end(ZipResult::Refused, "entry outside its folder: " + stored);
            total += st.size;
            if (total > limits.MaxTotalBytes) return end(ZipResult::Refused, "archive too large");
            plan.push_back({static_cast<zip_uint64_t>(i), *path, st.size, folder});
        }
        buffer.resize(64 * 1024);
        phase = Phase::Write;
    }

    // Writes up to StepBytes into the staging folder, one file per entry, and at most
    // StepWrittenFiles files or StepWriteMs: each file costs an open, a commit and a sync
    // however small it is.
    void write() {
        std::uint64_t budget = StepBytes;
        QElapsedTimer clock;
        clock.start();
        for (int files = 0; next < plan.size(); ++files) {
            if (files == StepWrittenFiles || clock.elapsed() >= StepWriteMs) return;
            const PlannedEntry& e = plan[next];
            if (e.folder) {
                ++next;
                continue;
            }
            if (!writing) {
                reading.reset(zip_fopen_index(zip.get(), e.index, 0));
                if (!reading) return end(ZipResult::Damaged, "cannot open entry: " + e.path);
                writing = std::make_unique<QSaveFile>(staged(next));
                if (!writing->open(QIODevice::WriteOnly)) return end(ZipResult::WriteFailed, "file: " + e.path);
                written = 0;
            }
            for (;;) {
                if (budget == 0) return;
                const zip_int64_t n = zip_fread(reading.get(), buffer.data(), buffer.size());
                if (n < 0) return end(ZipResult::Damaged, "cannot read entry: " + e.path);
                if (n == 0) break;
                written += static_cast<zip_uint64_t>(n);
                // The stored size is the entry's bound: a stream that runs past it is damaged.
                if (written > e.size) return end(ZipResult::Damaged, "entry longer than stored: " + e.path);
                if (writing->write(buffer.data(), n) != n) return end(ZipResult::WriteFailed, "file: " + e.path);
                budget -= std::min<std::uint64_t>(budget, static_cast<std::uint64_t>(n));
            }
            const bool saved = writing->commit();
            writing.reset();
            reading.reset();
            if (!saved) return end(ZipResult::WriteFailed, "file: " + e.path);
            ++next;
        }
        next = 0;
        phase = Phase::Commit;
    }

    // Moves up to StepFiles staged files into place.
    void commit() {
        for (int done = 0; next < plan.size() && done < StepFiles; ++next, ++done) {
            const PlannedEntry& e = plan[next];
            const QString target = base.filePath(ArchiveEntryName(e.path));
            if (e.folder) {
                if (!makeFolder(target)) return end(ZipResult::WriteFailed, "folder: " + e.path);
                continue;
            }
            if (!makeFolder(QFileInfo(target).path())) return end(ZipResult::WriteFailed, "folder of: " + e.path);
            MovedFile m{target, {}, false};
            const QFileInfo there(target);
            if (there.isDir() && !there.isSymLink()) return end(ZipResult::WriteFailed, "a folder in the way: " + e.path);
            if (there.exists() || there.isSymLink()) {
                const QString backup = staging->filePath("old-" + QString::number(next));
                if (!QFile::rename(target, backup)) return end(ZipResult::WriteFailed, "cannot replace: " + e.path);
                m.backup = backup;
            }
            moved.push_back(m);
            if (!QFile::rename(staged(next), target)) return end(ZipResult::WriteFailed, "file: " + e.path);
            moved.back().placed = true;
        }
        if (next == plan.size()) end(ZipResult::Extracted);
    }
};

ZipUnpacker::ZipUnpacker(std::string archive, std::string baseDir, std::string onlyBelow, ZipLimits limits)
    : state_(std::make_unique<State>()) {
    state_->archivePath = std::move(archive);
    state_->baseDir = std::move(baseDir);
    state_->onlyBelow = EntryPath(onlyBelow).value_or(std::string());
    state_->limits = limits;
}

ZipUnpacker::~ZipUnpacker() {
    if (state_->phase != State::Phase::Done) {
        state_->takeBack();
        state_->release();
    }
}

bool ZipUnpacker::Step() {
    switch (state_->phase) {
    case State::Phase::Check: state_->check(); break;
    case State::Phase::Write: state_->write(); break;
    case State::Phase::Commit: state_->commit(); break;
    case State::Phase::TakeBack: state_->takeBackStep(); break;
    case State::Phase::Done: break;
    }
    return state_->phase != State::Phase::Done;
}

void ZipUnpacker::Cancel() {
    switch (state_->phase) {
    case State::Phase::Check: state_->end(ZipResult::WriteFailed, "cancelled"); break;
    // Files are staged, some maybe in place: they are taken back and removed in steps.
    case State::Phase::Write:
        state_->writing.reset();
        state_->reading.reset();
        state_->phase = State::Phase::TakeBack;
        break;
    case State::Phase::Commit: state_->phase = State::Phase::TakeBack; break;
    case State::Phase::TakeBack:
    case State::Phase::Done: break;
    }
}

namespace {

// Takes an unpacker's files back in steps once its owner has gone; the application
// object holds it, so a program that ends first takes back the rest at once.
class TakeBackAfterOwner : public QObject {
public:
    explicit TakeBackAfterOwner(std::unique_ptr<ZipUnpacker> unpacker)
        : QObject(QCoreApplication::instance()), unpacker_(std::move(unpacker)) {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (unpacker_->Step()) return;
            timer_.stop();
            deleteLater();
        });
        timer_.start();
    }

private:
    std::unique_ptr<ZipUnpacker> unpacker_;
    QTimer timer_;
};

} // namespace

void TakeBackInSteps(std::unique_ptr<ZipUnpacker> unpacker) {
    if (!unpacker || unpacker->Done()) return;
    unpacker->Cancel();
    // Without an event loop to step it, it takes back the rest as it goes.
    if (unpacker->Done() || !QCoreApplication::instance()) return;
    new TakeBackAfterOwner(std::move(unpacker));
}

bool ZipUnpacker::Done() const { return state_->phase == State::Phase::Done; }

const ZipOutcome& ZipUnpacker::Outcome() const { return state_->outcome; }

int ZipEntryCount(const std::string& archive) {
    std::string detail;
    Archive z = openArchive(archive, detail);
    if (!z) return -1;
    return static_cast<int>(zip_get_num_entries(z.get(), 0));
}

} // namespace platform
