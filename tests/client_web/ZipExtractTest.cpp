#include <gtest/gtest.h>

#include "Archives.h"
#include "platform/ZipExtract.h"
#include "platform/ZipUnpacker.h"

using platform::ExtractZip;
using platform::ZipResult;

namespace {
struct ZipCase : ::testing::Test {
    QTemporaryDir dir;
    std::string root() const { return dir.path().toStdString(); }
    std::string base() const { return root() + "/base"; }
    std::string archive(const QByteArray& bytes) {
        const std::string path = root() + "/in.zip";
        WriteBytes(path, bytes);
        return path;
    }
};
} // namespace

TEST(ZipEntryNames, OnlyNamesThatStayBelowTheirBaseAreSafe) {
    const std::pair<const char*, bool> rows[] = {
        {"players/bob.vrk", true},   {"players/bob/", true},      {"a/./b", true},
        {"x..y", true},              {"../x", false},             {"a/../../x", false},
        {"a/..", false},             {"/etc/passwd", false},      {"a\\b", false},
        {"C:/x", false},             {"", false},                 {"..", false},
    };
    for (auto [name, safe] : rows) EXPECT_EQ(platform::IsSafeEntryName(name), safe) << name;
}

TEST_F(ZipCase, ExtractsEveryEntryWithItsFoldersAndOverwritesFiles) {
    WriteBytes(base() + "/players/bob.vrk", "old");
    const std::string binary("\x00\r\n\xff\x1a", 5);
    const auto path = archive(ZipWithTool({{"players/bob.vrk", "new"}, {"players/bob/bob.jpg", binary},
                                           {"players/bob/voices/begin.wav", "w"}}));
    const auto out = ExtractZip(path, base());
    EXPECT_EQ(out.Result, ZipResult::Extracted) << out.Detail;
    EXPECT_EQ(ReadText(base() + "/players/bob.vrk"), "new");
    EXPECT_EQ(ReadText(base() + "/players/bob/bob.jpg"), binary);
    EXPECT_EQ(ReadText(base() + "/players/bob/voices/begin.wav"), "w");
}

TEST_F(ZipCase, OneEntryThatLeavesTheFolderRefusesTheWholeArchiveBeforeAnythingIsWritten) {
    for (const char* bad : {"../outside.txt", "/tmp/morvatel-abs-entry.txt", "a\\..\\x.txt", "ok/../../x.txt"}) {
        QTemporaryDir fresh;
        const std::string b = fresh.path().toStdString() + "/base";
        const std::string path = fresh.path().toStdString() + "/in.zip";
        // The good entry comes first: it must not be written either.
        WriteBytes(path, ZipWithNames({{"good.txt", "g"}, {bad, "evil"}}));
        const auto out = ExtractZip(path, b);
        EXPECT_EQ(out.Result, ZipResult::Refused) << bad;
        EXPECT_EQ(FilesBelow(fresh.path().toStdString()), QStringList{"in.zip"}) << bad;
        EXPECT_FALSE(Exists("/tmp/morvatel-abs-entry.txt"));
    }
}

// The names as the archive stores them: an entry without a name, or a name holding a
// control byte (which the zip library would hand out converted to a symbol), refuses the
// archive before anything is written. The library reads a NUL as a blank, so a control
// byte behind one is seen all the same; so is a control character of 128 to 159 in UTF-8.
TEST_F(ZipCase, EmptyNamesAndControlBytesInStoredNamesRefuseTheArchive) {
    std::vector<std::string> bad = {"", std::string("a\0\x1b.txt", 7), std::string("\0\n", 2), "sub/a\xc2\x9b.txt"};
    for (int c : {0x01, 0x09, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F}) bad.push_back("sub/a" + std::string(1, char(c)) + ".txt");
    for (const std::string& name : bad) {
        QTemporaryDir fresh;
        const std::string path = fresh.path().toStdString() + "/in.zip";
        WriteBytes(path, ZipWithNames({{"good.txt", "g"}, {name, "evil"}}));
        const auto out = ExtractZip(path, fresh.path().toStdString() + "/base");
        EXPECT_EQ(out.Result, ZipResult::Refused) << QByteArray::fromStdString(name).toHex().toStdString();
        EXPECT_EQ(FilesBelow(fresh.path().toStdString()), QStringList{"in.zip"})
            << QByteArray::fromStdString(name).toHex().toStdString();
    }
    // Names beyond ASCII that are not UTF-8 (read as CP437) still unpack, as do UTF-8 names,
    // and a NUL is written as the blank the library reads.
    const std::string latin1 = "caf\xe9.txt", utf8 = "caf\xc3\xa9.txt", nul("a\0b.txt", 7);
    const auto out = ExtractZip(archive(ZipWithNames({{latin1, "1"}, {"sub/" + utf8, "2"}, {nul, "3"}})), base());
    EXPECT_EQ(out.Result, ZipResult::Extracted) << out.Detail;
    EXPECT_EQ(FilesBelow(base()).size(), 3);
    EXPECT_EQ(ReadText(base() + "/a b.txt"), "3");
}

TEST_F(ZipCase, DamagedEmptyAndOversizedArchives) {
    // Bytes that do not compress, so the first entry's data fills the archive's first part.
    std::string noise(5000, '\0');
    for (std::size_t i = 0, x = 12345; i < noise.size(); ++i) noise[i] = char((x = x * 1103515245 + 12345) >> 16);
    const QByteArray real = ZipWithTool({{"a.txt", noise}});
    const QByteArray three = ZipWithTool({{"a.txt", noise}, {"b.txt", "b"}, {"c.txt", "c"}});
    QByteArray corrupt = real;
    corrupt[1000] = char(corrupt[1000] ^ 0x55);
    struct Row {
        const char* what;
        QByteArray bytes;
        platform::ZipLimits limits;
        ZipResult expect;
    };
    const Row rows[] = {
        {"not a zip", QByteArray("hello, this is not an archive"), {}, ZipResult::Damaged},
        {"cut short", real.left(real.size() / 2), {}, ZipResult::Damaged},
        {"corrupt data", corrupt, {}, ZipResult::Damaged},
        {"no entry", EmptyZip(), {}, ZipResult::Empty},
        {"too many entries", three, {2, 1 << 20}, ZipResult::Refused},
        {"too many bytes", three, {100, 5001}, ZipResult::Refused},
        {"within the bounds", three, {3, 5002}, ZipResult::Extracted},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ExtractZip(archive(r.bytes), base(), r.limits).Result, r.expect) << r.what;
    }
    EXPECT_EQ(platform::ZipEntryCount(archive(three)), 3);
    EXPECT_EQ(platform::ZipEntryCount(archive(EmptyZip())), 0);
    EXPECT_EQ(platform::ZipEntryCount(archive("junk")), -1);
}

TEST(ZipEntryNames, BackslashesAreReadAsSlashesThenChecked) {
    const std::pair<const char*, const char*> rows[] = {
        {"players\\bob.vrk", "players/bob.vrk"}, {"players\\bob\\", "players/bob"}, {"./a//b/./c", "a/b/c"},
        {"..\\morvatel", nullptr},                {"players\\..\\..\\x", nullptr},   {"\\etc\\passwd", nullptr},
        {"C:\\x", nullptr},                        {"a\nb", nullptr},                  {"a\rb", nullptr},
        {"a\x1b[2Jb", nullptr},                    {"a\x7f", nullptr},                 {"./", nullptr},
    };
    for (auto [stored, path] : rows) {
        const auto got = platform::EntryPath(stored);
        if (path) EXPECT_EQ(got.value_or("(refused)"), path) << stored;
        else EXPECT_FALSE(got) << stored << " gave " << got.value_or("");
    }
    EXPECT_TRUE(platform::LiesBelow("players/a", "players"));
    EXPECT_TRUE(platform::LiesBelow("players", "players"));
    EXPECT_FALSE(platform::LiesBelow("playersX/a", "players"));
    EXPECT_FALSE(platform::LiesBelow("morvatel", "players"));
}

TEST_F(ZipCase, AnArchiveKeptToItsFolderRefusesAnyEntryElsewhereAndLeavesNothing) {
    WriteBytes(base() + "/morvatel", "the program");
    WriteBytes(base() + "/param.ini", "settings");
    WriteBytes(base() + "/players/old.vrk", "old");
    struct Row {
        const char* what;
        ZipEntries entries;
        ZipResult expect;
    };
    const Row rows[] = {
        {"the program", {{"players/a.vrk", "a"}, {"morvatel", "evil"}}, ZipResult::Refused},
        {"the settings", {{"players/a.vrk", "a"}, {"param.ini", "evil"}}, ZipResult::Refused},
        {"a \\ path out", {{"players/a.vrk", "a"}, {"players\\..\\param.ini", "evil"}}, ZipResult::Refused},
        {"a folder beside", {{"players/a.vrk", "a"}, {"playersX/a", "evil"}}, ZipResult::Refused},
        {"the folder as a file", {{"players", "evil"}}, ZipResult::Refused},
        {"a line end in a name", {{"players/a.vrk", "a"}, {"players/b\n.vrk", "b"}}, ZipResult::Refused},
        {"a file where a folder must go", {{"players/old.vrk/x", "x"}}, ZipResult::WriteFailed},
    };
    const QStringList before = FilesBelow(root()) << "in.zip";
    for (const Row& r : rows) {
        const auto out = ExtractZip(archive(ZipWithNames(r.entries)), base(), {}, "players");
        EXPECT_EQ(out.Result, r.expect) << r.what << ": " << out.Detail;
        EXPECT_EQ(FilesBelow(root()), before) << r.what;
        EXPECT_EQ(ReadText(base() + "/morvatel"), "the program") << r.what;
        EXPECT_EQ(ReadText(base() + "/param.ini"), "settings") << r.what;
        EXPECT_EQ(ReadText(base() + "/players/old.vrk"), "old") << r.what;
    }
    EXPECT_FALSE(QDir(QString::fromStdString(base() + "/players/a.vrk")).exists());

    // Written on another system: "\" separators land where "/" would.
    const auto out = ExtractZip(archive(ZipWithNames({{"players\\new\\a.jpg", "j"}, {"players\\old.vrk", "new"}})),
                                base(), {}, "players");
    EXPECT_EQ(out.Result, ZipResult::Extracted) << out.Detail;
    EXPECT_EQ(ReadText(base() + "/players/new/a.jpg"), "j");
    EXPECT_EQ(ReadText(base() + "/players/old.vrk"), "new");
}

TEST_F(ZipCase, ALastEntryThatCannotBeReadLeavesNothingOfTheArchive) {
    WriteBytes(base() + "/players/keep.vrk", "kept");
    std::string noise(5000, '\0');
    for (std::size_t i = 0, x = 777; i < noise.size(); ++i) noise[i] = char((x = x * 1103515245 + 12345) >> 16);
    // The good entries first; the last one's data is damaged after its name.
    QByteArray bytes = ZipWithNames({{"players/a.vrk", "a"}, {"players/keep.vrk", "new"}, {"players/z.bin", noise}});
    const qsizetype at = bytes.indexOf("players/z.bin") + 13 + 2500;
    bytes[at] = char(bytes[at] ^ 0x55);
    const QStringList before = FilesBelow(root());
    const auto out = ExtractZip(archive(bytes), base(), {}, "players");
    EXPECT_EQ(out.Result, ZipResult::Damaged) << out.Detail;
    EXPECT_EQ(FilesBelow(root()), QStringList(before) << "in.zip");
    EXPECT_EQ(ReadText(base() + "/players/keep.vrk"), "kept");
}

TEST_F(ZipCase, AnUnpackingEndedHalfWayTakesBackWhatItPlaced) {
    WriteBytes(base() + "/players/p0.vrk", "old");
    ZipEntries many;
    for (int i = 0; i < 3 * platform::ZipUnpacker::StepFiles; ++i) many.push_back({"players/p" + std::to_string(i) + ".vrk", "new"});
    const std::string path = archive(ZipWithNames(many));
    const QStringList before = FilesBelow(root());
    {
        platform::ZipUnpacker unpacker(path, base(), "players");
        // Until the first files have been moved into place.
        while (unpacker.Step() && !Exists(base() + "/players/p1.vrk")) {
        }
        ASSERT_FALSE(unpacker.Done());
        ASSERT_EQ(ReadText(base() + "/players/p0.vrk"), "new");
    }
    EXPECT_EQ(FilesBelow(root()), before);
    EXPECT_EQ(ReadText(base() + "/players/p0.vrk"), "old");
}

// Cancelled while its files are being written or moved into place, an unpacker takes them
// back and removes what it staged in steps of StepFiles, as it placed them: a window closed
// then keeps answering.
TEST_F(ZipCase, ACancelledUnpackingTakesItsFilesBackAndRemovesItsStagedFilesInSteps) {
    const int step = platform::ZipUnpacker::StepFiles;
    const int count = 4 * step;
    ZipEntries many;
    for (int i = 0; i < count; ++i) many.push_back({"players/p" + std::to_string(i) + ".vrk", "new"});
    const auto placed = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i) n += ReadText(base() + "/players/p" + std::to_string(i) + ".vrk") == "new";
        return n;
    };
    const auto staged = [&] { return int(FilesBelow(root()).filter("/.unpack-").size()); };
    // Cancelled half way through the writing (nothing placed yet), or through the commit.
    for (bool committing : {false, true}) {
        QDir(QString::fromStdString(base())).removeRecursively();
        WriteBytes(base() + "/players/p0.vrk", "old");
        const std::string path = archive(ZipWithNames(many));
        const QStringList before = FilesBelow(root());
        platform::ZipUnpacker unpacker(path, base(), "players");
        while (unpacker.Step() && (committing ? placed() < 2 * step : staged() < count / 2)) {
        }
        ASSERT_FALSE(unpacker.Done()) << committing;
        const int atCancel = placed();
        EXPECT_EQ(atCancel > 0, committing);
        ASSERT_GE(staged(), count / 2) << committing;
        unpacker.Cancel();
        EXPECT_EQ(placed(), atCancel) << "nothing is taken back before a step";
        int steps = 0;
        int lastPlaced = atCancel, lastFiles = int(FilesBelow(root()).size());
        while (unpacker.Step()) {
            ++steps;
            EXPECT_GE(placed(), lastPlaced - step) << "more than one step's files at once";
            EXPECT_GE(int(FilesBelow(root()).size()), lastFiles - step) << "more than one step's files removed at once";
            lastPlaced = placed();
            lastFiles = int(FilesBelow(root()).size());
        }
        EXPECT_GE(steps, 1);
        EXPECT_TRUE(unpacker.Done());
        EXPECT_EQ(unpacker.Outcome().Result, ZipResult::WriteFailed);
        EXPECT_EQ(FilesBelow(root()), before) << committing;
        EXPECT_EQ(ReadText(base() + "/players/p0.vrk"), "old");
        EXPECT_EQ(QDir(QString::fromStdString(base())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"players"});
    }
}

namespace {
quint32 Le32(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
    return v;
}
void PutLe(QByteArray& b, qsizetype at, quint64 v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
QByteArray Le(quint64 v, int bytes) {
    QByteArray b(bytes, '\0');
    PutLe(b, 0, v, bytes);
    return b;
}
constexpr int EndSize = 22;

// Sixteen entries in "players", named with a control sequence, and the same names made clean.
std::pair<ZipEntries, ZipEntries> BadAndClean() {
    ZipEntries bad, clean;
    for (int i = 0; i < 16; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        bad.push_back({"players/p" + n + "\x1b[2J.vrk", "x"});
        clean.push_back({"players/p" + n + "_[2J.vrk", "x"});
    }
    return {bad, clean};
}

// `first` whole, then in its end record's comment a copy of the directory of `second` (same
// entry count, names inconsistent with the local headers), `decoys` end records that name no
// directory, and an end record of that second directory, last in the file.
QByteArray WithSecondDirectory(const QByteArray& first, const QByteArray& second, int decoys) {
    const quint32 secondDirSize = Le32(second, second.size() - EndSize + 12);
    const QByteArray secondDir = second.mid(qsizetype(Le32(second, second.size() - EndSize + 16)), secondDirSize);
    QByteArray file = first;
    const quint32 secondDirAt = quint32(file.size());
    file += secondDir;
    for (int i = 0; i < decoys; ++i)
        file += QByteArray("PK\x05\x06", 4) + Le(0, 4) + Le(1, 2) + Le(1, 2) + Le(46, 4) + Le(0xFFFFFFF0u, 4) + Le(0, 2);
    QByteArray end = second.right(EndSize);
    PutLe(end, 16, secondDirAt, 4);
    file += end;
    PutLe(file, first.size() - 2, quint64(file.size() - first.size()), 2);
    return file;
}

// One end record naming the directory of `shown` (clean names), and before it a zip64
// locator naming a zip64 end record of the directory of `hidden`, which the local headers match.
QByteArray WithZip64Locator(const QByteArray& hidden, const QByteArray& shown) {
    const quint32 localSize = Le32(hidden, hidden.size() - EndSize + 16);
    const quint32 count = quint32(quint8(hidden[hidden.size() - EndSize + 10]));
    const QByteArray hiddenDir = hidden.mid(localSize, Le32(hidden, hidden.size() - EndSize + 12));
    const QByteArray shownDir = shown.mid(qsizetype(Le32(shown, shown.size() - EndSize + 16)),
                                          Le32(shown, shown.size() - EndSize + 12));
    QByteArray file = hidden.left(localSize);
    const quint64 shownAt = quint64(file.size());
    file += shownDir;
    const quint64 hiddenAt = quint64(file.size());
    file += hiddenDir;
    const quint64 record = quint64(file.size());
    file += QByteArray("PK\x06\x06", 4) + Le(44, 8) + Le(45, 2) + Le(45, 2) + Le(0, 4) + Le(0, 4) + Le(count, 8) +
            Le(count, 8) + Le(quint64(hiddenDir.size()), 8) + Le(hiddenAt, 8);
    file += QByteArray("PK\x06\x07", 4) + Le(0, 4) + Le(record, 8) + Le(1, 4);
    file += QByteArray("PK\x05\x06", 4) + Le(0, 4) + Le(count, 2) + Le(count, 2) + Le(quint64(shownDir.size()), 4) +
            Le(shownAt, 4) + Le(0, 2);
    return file;
}
} // namespace

// An archive may hold more than one end record, each naming a central directory, and a zip64
// locator before its end record. Whatever directory the zip library writes from, the names it
// writes are the ones checked: control bytes there refuse the archive, and nothing is written.
TEST_F(ZipCase, ControlBytesInTheDirectoryTheFilesComeFromRefuseTheArchiveWhateverTheOtherDirectoriesHold) {
    const auto [bad, clean] = BadAndClean();
    const QByteArray withBad = ZipWithNames(bad), withClean = ZipWithNames(clean);
    struct Row {
        const char* what;
        QByteArray bytes;
        ZipResult expect;
    };
    const Row rows[] = {
        {"a clean directory last", WithSecondDirectory(withBad, withClean, 0), ZipResult::Refused},
        {"a clean directory last and 63 decoy end records", WithSecondDirectory(withBad, withClean, 63),
         ZipResult::Refused},
        {"a zip64 locator naming the directory with control bytes", WithZip64Locator(withBad, withClean),
         ZipResult::Refused},
        {"a clean archive with 63 decoy end records", WithSecondDirectory(withClean, withBad, 63),
         ZipResult::Extracted},
        {"a clean archive behind a zip64 locator", WithZip64Locator(withClean, withBad), ZipResult::Extracted},
    };
    for (const Row& r : rows) {
        QTemporaryDir fresh;
        const std::string path = fresh.path().toStdString() + "/in.zip";
        WriteBytes(path, r.bytes);
        const auto out = platform::ExtractZip(path, fresh.path().toStdString() + "/base", {}, "players");
        EXPECT_EQ(out.Result, r.expect) << r.what << ": " << out.Detail;
        const QStringList files = FilesBelow(fresh.path().toStdString());
        if (r.expect == ZipResult::Extracted) {
            EXPECT_EQ(files.size(), 17) << r.what;
            EXPECT_TRUE(files.contains("base/players/p15_[2J.vrk")) << r.what;
        } else {
            EXPECT_EQ(files.join(" | ").toStdString(), "in.zip") << r.what;
        }
    }
}
