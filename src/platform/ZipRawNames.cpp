/*
 * Reads the last 22 + 65535 bytes of the archive and scans them backwards for end records ("PK" 5
 * 6) whose comment fits inside that tail. Each record found gives the size, offset and entry count
 * of a central directory. When a field is saturated, these come from the Zip64 end record named by
 * the locator just before it. The directory is then read whole, and every header's name is
 * collected as raw bytes.
 */
#include "platform/ZipRawNames.h"

#include <QFile>
#include <algorithm>

#include "platform/ProgramFolder.h"

namespace platform {
namespace {

constexpr qint64 EndRecordSize = 22;
constexpr qint64 MaxCommentSize = 0xFFFF;
constexpr qint64 Zip64LocatorSize = 20;
constexpr qint64 Zip64EndRecordSize = 56;
constexpr qint64 CentralHeaderSize = 46;
constexpr qint64 MaxDirectoryBytes = qint64(64) << 20;

// Little-endian, up to 8 bytes: the bytes 0x34 0x12 give 0x1234. The caller keeps at + bytes
// within b.
std::uint64_t le(const QByteArray& b, qint64 at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

bool signatureAt(const QByteArray& b, qint64 at, char third, char fourth) {
    return at >= 0 && at + 4 <= b.size() && b[at] == 'P' && b[at + 1] == 'K' && b[at + 2] == third &&
           b[at + 3] == fourth;
}

QByteArray readAt(QFile& f, qint64 at, qint64 size) {
    if (at < 0 || size < 0 || !f.seek(at)) return {};
    return f.read(size);
}

} // namespace

namespace {

// The names of the directory that the end record at `end` of the tail names, or nothing.
std::optional<std::vector<std::string>> directoryOf(QFile& f, const QByteArray& tail, qint64 end, qint64 fileSize) {
    // Offset 10 holds the total entry count, 12 the directory size and 16 its offset.
    std::uint64_t count = le(tail, end + 10, 2), size = le(tail, end + 12, 4), offset = le(tail, end + 16, 4);
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
        // The 20-byte locator ("PK" 6 7) sits right before the end record, and its bytes 8 to 15
        // hold the Zip64 record's offset. The top bit is masked so that the offset stays a
        // positive qint64.
        const qint64 locator = end - Zip64LocatorSize;
        if (!signatureAt(tail, locator, 6, 7)) return std::nullopt;
        const QByteArray record = readAt(f, qint64(le(tail, locator + 8, 8) & 0x7FFFFFFFFFFFFFFF), Zip64EndRecordSize);
        if (record.size() != Zip64EndRecordSize || !signatureAt(record, 0, 6, 6)) return std::nullopt;
        count = le(record, 32, 8), size = le(record, 40, 8), offset = le(record, 48, 8);
    }
    // Each central header takes at least 46 bytes, so a 460-byte directory can hold at most 11
    // entries.
    if (size > std::uint64_t(MaxDirectoryBytes) || offset > std::uint64_t(fileSize) ||
        count > size / CentralHeaderSize + 1)
        return std::nullopt;
    const QByteArray dir = readAt(f, qint64(offset), qint64(size));
    if (dir.size() != qint64(size)) return std::nullopt;

    std::vector<std::string> names;
    qint64 at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (at + CentralHeaderSize > dir.size() || !signatureAt(dir, at, 1, 2)) return std::nullopt;
        const qint64 nameSize = qint64(le(dir, at + 28, 2));
        // The header is followed by the name (length at 28), the extra field (30) and the comment
        // (32).
        const qint64 next = at + CentralHeaderSize + nameSize + qint64(le(dir, at + 30, 2)) + qint64(le(dir, at + 32, 2));
        if (next > dir.size()) return std::nullopt;
        // The length is given explicitly, so NULs and control bytes in a name are kept.
        names.emplace_back(dir.constData() + at + CentralHeaderSize, static_cast<std::size_t>(nameSize));
        at = next;
    }
    return names;
}

// At most this many end records are read: each costs a read of its directory.
constexpr int MaxEndRecords = 64;

} // namespace

std::vector<std::vector<std::string>> RawDirectories(const std::string& archive) {
    std::vector<std::vector<std::string>> out;
    QFile f(FileSystemPath(archive));
    if (!f.open(QIODevice::ReadOnly)) return out;
    const qint64 fileSize = f.size();
    // A file shorter than 22 + 65535 bytes is read whole.
    const qint64 tailStart = std::max<qint64>(0, fileSize - EndRecordSize - MaxCommentSize);
    const QByteArray tail = readAt(f, tailStart, fileSize - tailStart);
    if (tail.size() != fileSize - tailStart) return out;
    int records = 0;
    // A candidate counts toward the limit even when its directory cannot be read.
    for (qint64 at = tail.size() - EndRecordSize; at >= 0 && records < MaxEndRecords; --at) {
        // A signature whose comment length, at offset 20, runs past the tail is not an end record.
        if (!signatureAt(tail, at, 5, 6) || at + EndRecordSize + qint64(le(tail, at + 20, 2)) > tail.size()) continue;
        ++records;
        if (auto names = directoryOf(f, tail, at, fileSize)) out.push_back(std::move(*names));
    }
    return out;
}

} // namespace platform
