/*
 * Decides by content whether a file can be handed to the player. The suffix picks the check, and
 * only the start of the file is read: the RIFF chunk list for ".wav", the first four bytes for
 * ".mp3". Any other suffix, a file that does not open, or a short read counts as not playable.
 */
#include "client/SoundFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>

#include "platform/ProgramFolder.h"

namespace client {

namespace {

// Little-endian reads; every caller first checks that the read returned enough bytes.
std::uint32_t le32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t le16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// The chunks of a RIFF WAVE file: a usable "fmt " chunk, then a "data" chunk holding bytes.
bool playableWave(QFile& file) {
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
    bool format = false;
    // A damaged size could send the walk anywhere: a bounded number of chunks is read.
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) return false;
        const QByteArray id = chunk.left(4);
        const std::uint32_t size = le32(chunk, 4);
        if (id == "fmt ") {
            if (size < 16) return false;
            const QByteArray fmt = file.read(16);
            if (fmt.size() < 16) return false;
            const std::uint16_t kind = le16(fmt, 0), channels = le16(fmt, 2), bits = le16(fmt, 14);
            const std::uint32_t rate = le32(fmt, 4);
            // These bounds only reject garbage headers: format 1, 2 channels, 44100 Hz and 16 bits
            // pass.
            if (kind == 0 || channels == 0 || channels > 32 || rate == 0 || rate > 1'000'000 || bits > 64)
                return false;
            format = true;
            // Skips the rest of a longer fmt chunk plus its pad byte: an 18-byte chunk skips 2, a
            // 17-byte one 1 and then 1.
            if (!file.seek(file.pos() + (size - 16) + (size & 1))) return false;
        } else if (id == "data") {
            // A data chunk met before any fmt chunk fails. Its declared size is not checked
            // against the bytes left, only that at least one byte remains.
            return format && size > 0 && file.size() - file.pos() > 0;
        } else if (!file.seek(file.pos() + static_cast<qint64>(size) + (size & 1)) || file.atEnd()) {
            return false;
        }
    }
    return false;
}

bool playableMp3(QFile& file) {
    const QByteArray head = file.read(4);
    if (head.size() < 4) return false;
    if (head.startsWith("ID3")) return true;
    // An MPEG audio frame header: 11 sync bits, a layer, a bit rate and a sample rate.
    const auto b1 = static_cast<std::uint8_t>(head[1]), b2 = static_cast<std::uint8_t>(head[2]);
    // The 0xFF byte and the top three bits of byte 1 are the 11 sync bits. Layer 00, bit-rate
    // index 1111 and sample-rate index 11 are reserved values and are rejected.
    return static_cast<std::uint8_t>(head[0]) == 0xFF && (b1 & 0xE0) == 0xE0 && (b1 & 0x06) != 0 &&
           (b2 & 0xF0) != 0xF0 && (b2 & 0x0C) != 0x0C;
}

} // namespace

bool IsPlayableSound(const std::string& path) {
    QFile file(platform::FileSystemPath(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString suffix = QFileInfo(file.fileName()).suffix().toLower();
    if (suffix == "wav") return playableWave(file);
    if (suffix == "mp3") return playableMp3(file);
    return false;
}

} // namespace client
