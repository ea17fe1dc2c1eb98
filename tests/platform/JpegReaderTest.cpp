// The JPEG reader: what it takes and what it refuses before decoding, and the marker walk
// that judges a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/JpegMarkers.h"
#include "support/JpegFiles.h"
#include "support/TempFolder.h"

using platform::JpegMarkers;
using platform::LargestJpegFile;
using platform::LargestJpegSide;
using platform::LoadJpeg;
using platform::MostJpegScans;
using platform::WalkJpegMarkers;

namespace {

std::string Bytes(const QByteArray& bytes) { return bytes.toStdString(); }

class JpegReader : public ::testing::Test {
protected:
    // Writes the bytes to a file of the folder and gives its path.
    std::string File(const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
        return folder.path() + "/" + name;
    }
    TempFolder folder;
};

TEST_F(JpegReader, OrdinaryPicturesLoadAtTheirSize) {
    struct Case {
        const char* name;
        int width, height;
        bool progressive, grey;
        int scans;
    } cases[] = {
        {"baseline", 64, 48, false, false, 1},
        {"progressive", 64, 48, true, false, 10},
        {"progressive grey", 40, 40, true, true, 6},
        {"widest", LargestJpegSide, 8, true, false, 10},
        {"tallest", 8, LargestJpegSide, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = jpegtest::Pattern(c.width, c.height);
        if (c.grey) image = image.convertToFormat(QImage::Format_Grayscale8);
        const QByteArray jpeg = jpegtest::Encode(image, c.progressive);
        ASSERT_EQ(jpegtest::Scans(jpeg).size(), static_cast<std::size_t>(c.scans));
        const JpegMarkers walked = WalkJpegMarkers(Bytes(jpeg));
        EXPECT_TRUE(walked.Frame);
        EXPECT_EQ(walked.Width, c.width);
        EXPECT_EQ(walked.Height, c.height);
        EXPECT_EQ(walked.Scans, c.scans);
        const auto loaded = LoadJpeg(File("picture.jpg", Bytes(jpeg)));
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->Width(), c.width);
        EXPECT_EQ(loaded->Height(), c.height);
        // Red is full at the pattern's right edge: the picture was decoded, not just sized.
        const int corner = loaded->Pixel(c.width - 1, c.height - 1);
        EXPECT_GT(corner & 0xFF, 0xA0) << std::hex << corner;
    }
}

// Every picture and texture the program ships loads, and lies well inside the bounds.
TEST_F(JpegReader, ShippedPicturesLoadWithRoomToSpare) {
    int seen = 0;
    QDirIterator it(QString(MORVATEL_SOURCE_DIR) + "/data", {"*.jpg", "*.jpeg"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const std::string path = it.next().toStdString();
        SCOPED_TRACE(path);
        ++seen;
        EXPECT_TRUE(LoadJpeg(path).has_value());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const JpegMarkers walked = WalkJpegMarkers(bytes);
        EXPECT_LE(walked.Width * 4, LargestJpegSide);
        EXPECT_LE(walked.Height * 4, LargestJpegSide);
        EXPECT_LE(walked.Scans * 3, MostJpegScans);
        EXPECT_LE(static_cast<long long>(bytes.size()) * 1024, LargestJpegFile);
    }
    EXPECT_GE(seen, 10) << "the seat pictures, the textures and the splash";
}

// A progressive picture of 1 MiB that is nearly all empty scans took the decoder half a
// minute; it is refused from its markers alone, and the file is left as it was.
TEST_F(JpegReader, AScanHeavyProgressivePictureIsRefusedBeforeDecoding) {
    const QByteArray picture = jpegtest::Encode(jpegtest::Pattern(2048, 2048), true, 30);
    const int scanBytes = static_cast<int>(jpegtest::WithExtraScans(picture, 1).size() - picture.size());
    const std::string heavy = Bytes(jpegtest::WithExtraScans(picture, ((1 << 20) - picture.size()) / scanBytes));
    ASSERT_LE(heavy.size(), 1u << 20);
    ASSERT_GT(WalkJpegMarkers(heavy).Scans, 50000);
    const std::string path = File("Opponent.jpg", heavy);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(LoadJpeg(path).has_value());
    EXPECT_LT(clock.elapsed(), 1000) << "decoding it stops the window for half a minute";
    EXPECT_EQ(folder.read("Opponent.jpg"), heavy);
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"Opponent.jpg"});
}

// Each bound takes its value and refuses one more; bytes after the end of the picture count
// for the file's size (they are read), never as scans.
TEST_F(JpegReader, EachBoundTakesItsValueAndRefusesOneMore) {
    const QByteArray small = jpegtest::Encode(jpegtest::Pattern(32, 32), true);
    const int scans = static_cast<int>(jpegtest::Scans(small).size());
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"most scans", Bytes(jpegtest::WithExtraScans(small, MostJpegScans - scans)), true},
        {"one scan more", Bytes(jpegtest::WithExtraScans(small, MostJpegScans - scans + 1)), false},
        {"widest", Bytes(jpegtest::Encode(jpegtest::Pattern(LargestJpegSide, 4), false)), true},
        {"one column more", Bytes(jpegtest::Encode(jpegtest::Pattern(LargestJpegSide + 1, 4), false)), false},
        {"one row more", Bytes(jpegtest::Encode(jpegtest::Pattern(4, LargestJpegSide + 1), false)), false},
        {"largest file", Bytes(small) + std::string(LargestJpegFile - small.size(), '\xFF'), true},
        {"one byte more", Bytes(small) + std::string(LargestJpegFile - small.size() + 1, '\xFF'), false},
        {"scans after the end", Bytes(small) + Bytes(jpegtest::WithExtraScans(small, 3 * MostJpegScans)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadJpeg(File("picture.jpg", c.bytes)).has_value(), c.loads);
    }
}

// Bytes that hide scans from a walk that stops too early: stray bytes after a segment (the
// decoder passes over them up to the next marker), a segment whose length is below 2 (the
// decoder reads it as empty). The scans behind them count.
TEST_F(JpegReader, ScansBehindStrayBytesOrABadLengthStillCount) {
    const QByteArray small = jpegtest::Encode(jpegtest::Pattern(32, 32), true);
    const std::vector<jpegtest::Scan> scans = jpegtest::Scans(small);
    const qsizetype last = scans.back().end;  // the end-of-image marker
    const QByteArray extra = jpegtest::WithExtraScans(small, MostJpegScans).mid(last, -1).chopped(2);
    const QByteArray fewer = jpegtest::WithExtraScans(small, 2).mid(last, -1).chopped(2);
    const QByteArray hiders[] = {QByteArray("\xFF\xFE\x00\x04ok", 6) + "stray bytes", QByteArray("\xFF\xFE\x00\x00", 4),
                                 QByteArray("\xFF\xFE\x00\x01", 4)};
    for (const QByteArray& hider : hiders) {
        SCOPED_TRACE(hider.toHex().toStdString());
        const QByteArray many = small.left(last) + hider + extra + small.mid(last);
        EXPECT_EQ(WalkJpegMarkers(Bytes(many)).Scans, static_cast<int>(scans.size()) + MostJpegScans);
        EXPECT_FALSE(LoadJpeg(File("many.jpg", Bytes(many))).has_value());
        // The decoder passes over them too: with a few scans the picture loads.
        const QByteArray few = small.left(last) + hider + fewer + small.mid(last);
        EXPECT_EQ(WalkJpegMarkers(Bytes(few)).Scans, static_cast<int>(scans.size()) + 2);
        EXPECT_TRUE(LoadJpeg(File("few.jpg", Bytes(few))).has_value());
    }
}

// Marker streams made by hand: what the walk finds in each.
TEST(JpegMarkerWalk, FindsTheFrameAndCountsScansAsTheDecoderMeetsThem) {
    const std::string soi = "\xFF\xD8", eoi = std::string("\xFF\xD9");
    // A frame header of 3 x 2 pixels, one component; a scan header of one component.
    const std::string sof = std::string("\xFF\xC0\x00\x0B\x08\x00\x02\x00\x03\x01\x01\x11\x00", 13);
    const std::string sos = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    const std::string data = "\x12\x34\x56";
    struct Case {
        const char* name;
        std::string bytes;
        bool frame;
        int scans;
    } cases[] = {
        {"nothing", "", false, 0},
        {"a start marker alone", soi, false, 0},
        {"no start marker", sof + sos + data + eoi, false, 0},
        {"one scan", soi + sof + sos + data + eoi, true, 1},
        {"stuffed bytes, restart and fill bytes in the data",
         soi + sof + sos + std::string("\x01\xFF\x00\x02\xFF\xD3\x03\xFF\xFF\xFF", 10) + sos + data + eoi, true, 2},
        {"a scan marker inside a comment", soi + sof + std::string("\xFF\xFE\x00\x06\xFF\xDA\xFF\xDA", 8) + sos + eoi,
         true, 1},
        {"a scan after the end", soi + sof + sos + data + eoi + sos + data + sos + eoi, true, 1},
        {"cut inside the data", soi + sof + sos + sos + "\x12", true, 2},
        {"cut inside a scan header", soi + sof + sos + sos.substr(0, 6), true, 1},
        {"cut inside the frame header", soi + sof.substr(0, 9), false, 0},
        {"cut after a marker's first byte", soi + sof + sos + "\xFF", true, 1},
        {"a scan before the frame", soi + sos + data + sof + sos + eoi, false, 0},
        {"a second start marker", soi + sof + sos + data + soi + sof + sos + eoi, false, 0},
        {"a frame header too short", soi + std::string("\xFF\xC2\x00\x05\x08\x00\x02", 7) + sos + eoi, false, 0},
        {"a temporary marker", soi + sof + std::string("\xFF\x01", 2) + sos + eoi, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JpegMarkers walked = WalkJpegMarkers(c.bytes);
        EXPECT_EQ(walked.Frame, c.frame);
        EXPECT_EQ(walked.Scans, c.frame ? c.scans : 0);
        if (c.frame) {
            EXPECT_EQ(walked.Width, 3);
            EXPECT_EQ(walked.Height, 2);
        }
    }
    // The first frame header gives the size (the decoder refuses a second one anyway).
    const std::string second = std::string("\xFF\xC2\x00\x0B\x08\x10\x00\x10\x00\x01\x01\x11\x00", 13);
    const JpegMarkers two = WalkJpegMarkers(soi + sof + second + sos + eoi);
    EXPECT_EQ(two.Width, 3);
    EXPECT_EQ(two.Height, 2);
}

// A real picture cut at every length: the walk stays inside the bytes (the sanitizer build
// watches), never finds more than the whole file holds, and the reader gives a picture or
// nothing.
TEST_F(JpegReader, EveryCutOfAProgressivePictureIsHandled) {
    const std::string whole = Bytes(jpegtest::Encode(jpegtest::Pattern(24, 16), true));
    const JpegMarkers all = WalkJpegMarkers(whole);
    ASSERT_EQ(all.Scans, 10);
    int previous = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string cut = whole.substr(0, length);
        const JpegMarkers walked = WalkJpegMarkers(std::string_view(cut));
        EXPECT_GE(walked.Scans, previous);
        EXPECT_LE(walked.Scans, all.Scans);
        previous = walked.Scans;
        if (length % 5 == 0) {
            const auto loaded = LoadJpeg(File("cut.jpg", cut));
            if (loaded) {
                EXPECT_EQ(loaded->Width(), 24);
            }
        }
    }
    EXPECT_EQ(previous, all.Scans);
}

} // namespace
