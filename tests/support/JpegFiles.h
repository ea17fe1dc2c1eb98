#pragma once
// JPEG files made at test time: ordinary pictures written by Qt's encoder, and copies with
// extra scans spliced in before the end of the picture.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <string>
#include <vector>

namespace jpegtest {

// A picture with smooth gradients and a checker, or with noise in every pixel (the most
// entropy-coded data per pixel).
inline QImage Pattern(int width, int height, bool noise = false) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = noise ? (random.generate() | 0xFF000000u)
                            : qRgb(x * 255 / width, y * 255 / height, ((x / 16) ^ (y / 16)) & 1 ? 220 : 30);
    }
    return image;
}

inline QByteArray Encode(const QImage& image, bool progressive, int quality = 80) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

// A scan of a file: where its header starts, where its entropy-coded data starts and where
// the next marker starts. Read here with a plain walk of Qt's well-formed output, not with
// the program's own marker walk.
struct Scan {
    qsizetype header = 0;
    qsizetype data = 0;
    qsizetype end = 0;
};

inline std::vector<Scan> Scans(const QByteArray& jpeg) {
    std::vector<Scan> scans;
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const int code = byte(at + 1);
        if (code == 0xD9) break;
        const qsizetype length = (byte(at + 2) << 8) | byte(at + 3);
        const qsizetype next = at + 2 + length;
        if (code != 0xDA) {
            at = next;
            continue;
        }
        qsizetype end = next;
        while (end + 1 < jpeg.size() &&
               !(byte(end) == 0xFF && byte(end + 1) != 0 && !(byte(end + 1) >= 0xD0 && byte(end + 1) <= 0xD7)))
            ++end;
        scans.push_back({at, next, end});
        at = end;
    }
    return scans;
}

// The file with `copies` more scans after its last one, each a copy of scan `which` (the last
// when negative): with no entropy-coded data (an empty scan), or with the data of that scan.
inline QByteArray WithExtraScans(const QByteArray& jpeg, int copies, bool withData = false, int which = -1) {
    const std::vector<Scan> scans = Scans(jpeg);
    if (scans.empty() || which >= static_cast<int>(scans.size())) return {};
    const Scan& last = scans.back();
    const Scan& copied = which < 0 ? last : scans[static_cast<std::size_t>(which)];
    const QByteArray scan = jpeg.mid(copied.header, (withData ? copied.end : copied.data) - copied.header);
    QByteArray spliced = jpeg.left(last.end);
    spliced.reserve(jpeg.size() + scan.size() * copies);
    for (int i = 0; i < copies; ++i) spliced += scan;
    spliced += jpeg.mid(last.end);
    return spliced;
}

} // namespace jpegtest
