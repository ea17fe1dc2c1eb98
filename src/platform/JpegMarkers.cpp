#include "JpegMarkers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t Temporary = 0x01;

bool IsRestart(std::uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

// The frame headers SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(std::uint8_t code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

int Word(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

} // namespace

JpegMarkers WalkJpegMarkers(std::string_view bytes) {
    JpegMarkers found;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 2 || data[0] != 0xFF || data[1] != StartOfImage) return found;
    bool frame = false;
    std::size_t at = 2;
    while (at < size) {
        // Anything up to the next 0xFF is entropy-coded data or stray bytes: the decoder
        // passes over both.
        const void* ff = std::memchr(data + at, 0xFF, size - at);
        if (!ff) break;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - data) + 1;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) break;
        const std::uint8_t code = data[at++];
        if (code == 0x00 || IsRestart(code) || code == Temporary) continue;  // no segment follows
        if (code == EndOfImage) break;
        if (code == StartOfImage) return JpegMarkers{};  // a second picture start: the decoder refuses it
        if (size - at < 2) break;
        // A length below 2 is read as 2, as the decoder does with the segments it skips
        // (it refuses such a frame or scan header anyway).
        const std::size_t length = std::max<std::size_t>(Word(data + at), 2);
        if (size - at < length) break;  // cut short
        if (IsFrameHeader(code) && !frame && length >= 8) {
            frame = true;
            found.Height = Word(data + at + 3);
            found.Width = Word(data + at + 5);
        }
        if (code == StartOfScan) {
            if (!frame) return JpegMarkers{};  // a scan before any frame header
            ++found.Scans;
        }
        at += length;
    }
    found.Frame = frame;
    return found;
}

} // namespace platform
