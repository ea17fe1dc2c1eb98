/*
 * Tests the client's language layer: applying a .lng file from the univers folder, looking texts
 * up, listing the files offered, falling back at start-up, switching languages, and checking the
 * key table against the sources and the generator script. The Languages fixture gives each test
 * its own temporary program folder. It resets the global settings and game texts, and records
 * message boxes instead of showing them. Test files are built as text: six header lines followed
 * by key=value entries. Most tests Put a file and then Apply it, which stores the name in
 * LngFilePath before UpDateLangue reads it.
 */
#include "settings/Language.h"
#include "settings/Settings.h"
#include "client/UiText.h"

#include "client_settings/TestFiles.h"
#include "game/JeuMessages.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

using client::AppSettings;
using client::LanguageKeys;
using testfiles::ReadBytes;
using testfiles::WriteBytes;
namespace fs = std::filesystem;

namespace {

using Header = std::vector<std::string>;

// Six header lines. The listing test shows that the first line and the fifth and sixth lines
// (product and version) decide whether a file is offered; the second line is its shown name.
Header GoodHeader(const std::string& name = "Testish") {
    return {"[Description]", name, "Morvatel Dominoes 3.0", "Tester", "Morvatel Dominoes", "3.0"};
}

// The end mark follows every line, the last one too, so a test that wants no final end has to cut
// it off, as the "noend" case does with its last two bytes.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A file with an entry for every key, translated by the function; keys in `skip` are left out.
std::string CompleteFile(const std::function<std::string(const std::string&)>& translate,
                         const Header& header = GoodHeader(),
                         const std::set<std::string>& skip = {},
                         const std::string& end = "\r\n") {
    // The header comes first and the entries follow in LanguageKeys order, so the text is shaped
    // like a real file.
    std::vector<std::string> lines = header;
    for (const std::string& key : LanguageKeys())
        if (!skip.count(key)) lines.push_back(key + "=" + translate(key));
    return Join(lines, end);
}

std::string Tagged(const std::string& tag) {
    // Every entry reads key=tag+key, so tag "B:" gives Game=B:Game, and a lookup shows which file
    // is in force.
    return CompleteFile([tag](const std::string& key) { return tag + key; });
}

class Languages : public ::testing::Test {
protected:
    // Runs before each test, so state left by an earlier test (LngFilePath, game texts, the
    // program folder) cannot change the result.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppSettings() = client::Settings{};
        // Points the program folder at the temporary directory, so every lookup under univers
        // stays inside it.
        client::SetProgramDir(folder());
        fs::create_directories(univers());
        GameTexts() = JeuMessages{};
        // Each message box is answered Ok and its text is recorded, so tests can check what was
        // reported without a dialog blocking; the old handler is kept for TearDown.
        previousHandler = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        // Puts back the handler and the default globals, so later tests, including those outside
        // this fixture, start from the English defaults.
        platform::SetMessageHandler(previousHandler);
        AppSettings() = client::Settings{};
        GameTexts() = JeuMessages{};
    }
    std::string folder() const { return dir.path().toStdString(); }
    std::string univers() const { return folder() + "/univers"; }
    void Put(const std::string& name, const std::string& bytes) const {
        // The name is relative to univers and may hold a subfolder, which must already exist.
        WriteBytes(univers() + "/" + name, bytes);
    }
    bool Apply(const std::string& name) {
        // UpDateLangue reads the file named by LngFilePath, so the name has to be set first; the
        // result tells whether the file was accepted.
        AppSettings().LngFilePath = name;
        return client::UpDateLangue();
    }
    // Puts a complete file whose every text is tag + key and applies it.
    void ApplyTagged(const std::string& name, const std::string& tag) {
        Put(name, Tagged(tag));
        // The acceptance and the tagged "Game" text together make a known baseline that later
        // refusals must leave untouched.
        ASSERT_TRUE(Apply(name));
        ASSERT_EQ(client::Ui("Game"), tag + "Game");
    }

    // Removed, with every file in it, when the fixture is destroyed.
    QTemporaryDir dir;
    platform::MessageHandler previousHandler;
    std::vector<std::string> messages;
};

// ---- Applying a file ---------------------------------------------------------------------

struct ApplyCase {
    const char* what;
    std::string name;
    std::string bytes; // empty: no file is written
    // The result Apply must give for these bytes.
    bool accepted;
};

TEST_F(Languages, ApplyAcceptsOnlyCompleteFilesAndKeepsThePreviousLanguageOtherwise) {
    const auto tr = [](const std::string& k) { return "T:" + k; };
    // A version line other than the listed one is still accepted, because only the presence of
    // every key decides. Keys that differ by a trailing space or by case count as absent.
    const std::vector<ApplyCase> cases = {
        {"complete, CR LF", "crlf.lng", CompleteFile(tr), true},
        {"complete, LF only", "lf.lng", CompleteFile(tr, GoodHeader(), {}, "\n"), true},
        {"complete, no end on the last line", "noend.lng",
         CompleteFile(tr).substr(0, CompleteFile(tr).size() - 2), true},
        {"complete with an extra unknown entry and a line without '='", "extra.lng",
         CompleteFile(tr) + "Unknown text=x\r\njust a line\r\n", true},
        // Listing checks do not decide applying; only the texts do.
        {"complete, other version line", "v31.lng",
         CompleteFile(tr, {"[Description]", "X", "", "", "Morvatel Dominoes", "3.1"}), true},
        {"one game text missing", "nosulks.lng", CompleteFile(tr, GoodHeader(), {"sulks"}), false},
        {"one window text missing", "nogame.lng", CompleteFile(tr, GoodHeader(), {"Game"}), false},
        {"the last key missing", "nolast.lng",
         CompleteFile(tr, GoodHeader(), {LanguageKeys().back()}), false},
        {"key with a trailing space only", "space.lng",
         CompleteFile(tr, GoodHeader(), {"Game"}) + "Game =T:Game\r\n", false},
        {"key in another case only", "case.lng",
         CompleteFile(tr, GoodHeader(), {"Game"}) + "game=T:Game\r\n", false},
        {"six header lines and no entries", "empty.lng", Join(GoodHeader()), false},
        {"empty file", "zero.lng", std::string(), false},
        {"no such file", "missing.lng", std::string(), false},
        {"empty name", "", std::string(), false},
    };
    // Each case first applies base.lng, so a refused file must leave the "B:" texts in force, and
    // the game texts are saved to compare against.
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ApplyTagged("base.lng", "B:");
        const JeuMessages before = GameTexts();
        // Empty bytes normally mean no file at all; the "empty file" case writes a zero-byte file
        // so it differs from "no such file".
        if (!c.bytes.empty() || std::string(c.what) == "empty file") Put(c.name, c.bytes);

        EXPECT_EQ(Apply(c.name), c.accepted);
        // The missing-translation flag is set exactly when the file is refused.
        EXPECT_EQ(client::TranslationMissing(), !c.accepted);
        if (c.accepted) {
            // Window texts, the last key and the game texts all come from the new file.
            EXPECT_EQ(client::Ui("Game"), "T:Game");
            EXPECT_EQ(client::Ui(LanguageKeys().back()), "T:" + LanguageKeys().back());
            EXPECT_EQ(GameTexts().Sulks, "T:sulks");
            EXPECT_EQ(GameTexts().HaveWonTheRound, "T:have won the round");
        } else {
            // Refused as a whole: not even the texts it has are taken.
            EXPECT_EQ(client::Ui("Game"), "B:Game");
            // Both Ui and Traduit still answer from the base file.
            EXPECT_EQ(client::Ui("Sound"), "B:Sound");
            EXPECT_EQ(client::Traduit("Sound"), "B:Sound");
            EXPECT_EQ(GameTexts().Sulks, before.Sulks);
            // The "points" entry of base.lng is what the game text Points takes.
            EXPECT_EQ(GameTexts().Points, "B:points");
        }
    }
}

// The texts a language file must hold, written down apart from the code's table: a file of
// exactly these is accepted, and one lacking any of them is refused.
std::vector<std::string> ListedTexts() {
    std::vector<std::string> texts;
    // The fixture file holds one text per line.
    std::string all = ReadBytes(std::string(MORVATEL_SOURCE_DIR) +
                                "/tests/client_language/required-texts.txt");
    std::size_t start = 0;
    // Empty lines are skipped because end equals start there; text after the last newline is never
    // taken, because the loop stops when find gives npos.
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) texts.push_back(all.substr(start, end - start));
    return texts;
}

std::string FileOf(const std::vector<std::string>& texts, const std::string& tag,
                   const std::string& skip = {}) {
    // The header, then text=tag+text for each listed text except the one named by skip.
    std::vector<std::string> lines = GoodHeader();
    for (const std::string& text : texts)
        if (text != skip) lines.push_back(text + "=" + tag + text);
    return Join(lines);
}

TEST_F(Languages, AFileOfExactlyTheListedTextsIsAcceptedAndOneLackingAnyIsRefused) {
    const std::vector<std::string> listed = ListedTexts();
    // Guards the fixture: if lines were lost, the refusal loop below would test fewer texts.
    ASSERT_EQ(listed.size(), 220u) << "the fixture lost lines";
    Put("listed.lng", FileOf(listed, "L:"));
    ASSERT_TRUE(Apply("listed.lng"));
    EXPECT_EQ(client::Ui("Preferences"), "L:Preferences");
    EXPECT_EQ(GameTexts().IsThePig, "L:is the pig!");
    // Texts beyond the list show in English.
    for (const std::string& text : client::OtherLanguageTexts()) EXPECT_EQ(client::Ui(text), text);

    // Each pass drops exactly one listed text; every such file must be refused.
    for (const std::string& lacking : listed) {
        Put("lacking.lng", FileOf(listed, "X:", lacking));
        EXPECT_FALSE(Apply("lacking.lng")) << "accepted without \"" << lacking << "\"";
        // Because every refused file is refused as a whole, listed.lng stays in force, even when
        // the text dropped is "Game" itself.
        EXPECT_EQ(client::Ui("Game"), "L:Game") << lacking;
    }
}

TEST_F(Languages, TextsBeyondTheListTakeTheFilesWordingOrStayEnglish) {
    const std::vector<std::string> listed = ListedTexts();
    // Asked for before any language: the English wording, refreshed by every pass.
    const std::string& play = client::Ui("Play");
    const std::string& unlisted = client::Ui("A text only a new window shows");
    EXPECT_EQ(play, "Play");
    // more.lng adds entries for two texts beyond the list; less.lng has the listed texts only.
    Put("more.lng", FileOf(listed, "M:") + "Play=M:Play\r\nA text only a new window shows=M:new\r\n");
    Put("less.lng", FileOf(listed, "E:"));
    ASSERT_TRUE(Apply("more.lng"));
    EXPECT_EQ(play, "M:Play");
    EXPECT_EQ(unlisted, "M:new");
    // A text that the file does not translate stays English even while the file is in force.
    EXPECT_EQ(client::Ui("Eject"), "Eject") << "the file has no entry for it";
    EXPECT_EQ(client::Ui("Asked for the first time now"), "Asked for the first time now");
    ASSERT_TRUE(Apply("less.lng"));
    // An apply rebuilds every text from the new file, so a wording from the file before does not
    // survive.
    EXPECT_EQ(play, "Play") << "the next file lacks it: back to English, not the last wording";
    EXPECT_EQ(unlisted, "A text only a new window shows");
    EXPECT_EQ(client::Ui("Game"), "E:Game");
}

TEST_F(Languages, ListenersRunAfterEveryAppliedFileOnly) {
    Put("good.lng", Tagged("G:"));
    Put("bad.lng", CompleteFile([](const std::string& k) { return k; }, GoodHeader(), {"Game"}));
    std::vector<std::string> heard;
    // The owner's address identifies the listener, so the same address can later replace or remove
    // it.
    const int owner = 0;
    // The listener records Ui("Game") when it runs, so the recorded texts show whether the new
    // texts were already in place.
    client::SetLanguageListener(&owner, [&] { heard.push_back(client::Ui("Game")); });
    EXPECT_TRUE(Apply("good.lng"));
    // A refused file calls no listener.
    EXPECT_FALSE(Apply("bad.lng"));
    // SwitchLanguage applies the file too, so it calls the listener a second time.
    EXPECT_TRUE(client::SwitchLanguage("good.lng", "Error"));
    EXPECT_EQ(heard, (std::vector<std::string>{"G:Game", "G:Game"})) << "the texts are in place first";
    // An empty function removes this owner's listener, and the next apply adds nothing.
    client::SetLanguageListener(&owner, {});
    EXPECT_TRUE(Apply("good.lng"));
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Languages, EveryGameTextTakesItsOwnTranslation) {
    ApplyTagged("g.lng", "G:");
    const JeuMessages& t = GameTexts();
    const JeuMessages english;
    // Each pair holds the game text after applying and its English default; because the file is
    // tagged, each must equal "G:" plus that default.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {t.Points, english.Points},           {t.Point, english.Point},
        {t.AllTaken, english.AllTaken},       {t.AllReceiving, english.AllReceiving},
        {t.PlaysDouble, english.PlaysDouble}, {t.Plays, english.Plays},
        {t.Of, english.Of},                   {t.Sulks, english.Sulks},
        {t.And, english.And},                 {t.IsThePig, english.IsThePig},
        {t.AreThePigs, english.AreThePigs},   {t.HasWonTheRound, english.HasWonTheRound},
        {t.HaveWonTheRound, english.HaveWonTheRound},
    };
    // Here the name key is the English default, which is also the file's key for that text.
    for (const auto& [translated, key] : pairs) EXPECT_EQ(translated, "G:" + key);
}

TEST_F(Languages, UiIsTheKeyUntilALanguageIsAppliedAndForTextsOutsideTheTable) {
    // A key asked for before any file applies, and one that no file translates.
    const std::string& early = client::Ui("Exit");
    EXPECT_EQ(client::Ui("A text the table does not hold"), "A text the table does not hold");
    ApplyTagged("a.lng", "A:");
    // The same reference now reads the applied file's text, so a window that kept it needs no new
    // lookup.
    EXPECT_EQ(early, "A:Exit") << "a reference handed out earlier shows the new language";
    // Texts outside the key table stay as they are, before and after an apply.
    EXPECT_EQ(client::Ui("A text the table does not hold"), "A text the table does not hold");
}

TEST_F(Languages, EightBitTextIsKeptByteForByte) {
    // Eight-bit bytes, and an equals sign inside the value, which stays part of it because only
    // the first equals sign splits an entry.
    const std::string latin = "Fran\xE7" "ais \xE9\xE8\xE0 \x80\xFF \xA0=\xC9";
    Put("latin.lng", CompleteFile([&](const std::string& k) { return k == "Game" ? latin : k; },
                                  GoodHeader("Fran\xE7" "ais")));
    // The header name also carries an eight-bit byte, so the listing must keep it unchanged.
    ASSERT_TRUE(Apply("latin.lng"));
    EXPECT_EQ(client::Ui("Game"), latin);
    const auto list = client::ListLanguages();
    // Only latin.lng is in univers, so the list holds exactly it.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, "Fran\xE7" "ais");
}

// ---- Looking a text up -------------------------------------------------------------------

TEST_F(Languages, TraduitTakesTheFirstEntryAndEverythingAfterItsFirstEqualsSign) {
    client::LanguageFile file;
    // The header name is never searched, even when it looks like an entry.
    file.Name = "Game=header lines are never entries";
    file.Entries = {
        "no equals sign on this line",
        "Lead= with a leading space",
        "Formula=a=b=c",
        "Twice=first",
        "Twice=second",
        "Empty=",
        "Trail =with a space in the key",
        "=empty key",
    };
    struct Lookup { std::string key, expected; };
    // A lookup needs the key to match exactly, case and spaces included. It takes the first of
    // duplicate entries and everything after the first equals sign; anything not found gives the
    // marker "*!*".
    const std::vector<Lookup> lookups = {
        {"Lead", " with a leading space"},
        {"Formula", "a=b=c"},
        {"Twice", "first"},
        {"Empty", ""},
        {"Trail ", "with a space in the key"},
        {"Trail", "*!*"},
        {"twice", "*!*"},
        {"Game", "*!*"},
        {"no equals sign on this line", "*!*"},
        {"Unknown", "*!*"},
    };
    for (const Lookup& l : lookups) EXPECT_EQ(client::Traduit(file, l.key), l.expected) << l.key;
}

TEST_F(Languages, AMissingTextInTheLanguageInForceGivesTheMarkerAndSetsTheFlag) {
    ApplyTagged("a.lng", "A:");
    EXPECT_FALSE(client::TranslationMissing());
    // A text that is found leaves the flag cleared.
    EXPECT_EQ(client::Traduit("Author"), "A:Author");
    EXPECT_FALSE(client::TranslationMissing());
    // A key the language in force lacks gives the marker and sets the flag for the caller to
    // check.
    EXPECT_EQ(client::Traduit("Not a text of the program"), client::MissingTranslation);
    EXPECT_TRUE(client::TranslationMissing());
    ASSERT_TRUE(Apply("a.lng"));
    // Applying clears the flag before reading, so a miss before this apply does not carry over.
    EXPECT_FALSE(client::TranslationMissing()) << "each pass starts with the flag cleared";
}

// ---- Names from outside ------------------------------------------------------------------

TEST_F(Languages, UnsafeNamesAreNeverOpened) {
    // A complete file waits behind each name, so only the name check can refuse it.
    const std::string complete = Tagged("EVIL:");
    // This copy sits in the program folder, one level above univers, where "../evil.lng" would
    // lead.
    WriteBytes(folder() + "/evil.lng", complete);
    fs::create_directories(univers() + "/sub");
    Put("sub/evil.lng", complete);
    // On a file system where a backslash is a plain character, this is one file in univers whose
    // name holds a backslash.
    Put("sub\\evil.lng", complete);
    // A double dot inside a name is refused even without any separator.
    Put("a..b.lng", complete);
    ApplyTagged("base.lng", "B:");
    for (const std::string name :
         {"../evil.lng", "sub/evil.lng", "sub\\evil.lng", "a..b.lng", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        // The name is refused at every step: no path, no file read, no apply, and the base texts
        // stay.
        EXPECT_FALSE(client::LanguagePath(name));
        EXPECT_FALSE(client::ReadLanguageFile(name));
        EXPECT_FALSE(Apply(name));
        EXPECT_EQ(client::Ui("Game"), "B:Game");
    }
    // A plain name is resolved under the program folder's univers directory.
    EXPECT_EQ(client::LanguagePath("base.lng"), folder() + "/univers/base.lng");
}

// ---- Listing -----------------------------------------------------------------------------

TEST_F(Languages, OnlyFilesWithTheProductAndVersionAreOffered) {
    struct ListCase { std::string file; Header header; bool offered; };
    // The product line is compared without regard to case but otherwise exactly, so a trailing
    // space is refused; the version and the first header line must match exactly, and a five-line
    // header is refused.
    const std::vector<ListCase> cases = {
        {"good.lng", GoodHeader("Good"), true},
        {"lower.lng", {"[Description]", "Lower", "", "", "morvatel dominoes", "3.0"}, true},
        {"UPPER.LNG", {"[Description]", "Upper", "", "", "MORVATEL DOMINOES", "3.0"}, true},
        {"product.lng", {"[Description]", "P", "", "", "MVT SERVER", "3.0"}, false},
        {"product2.lng", {"[Description]", "P", "", "", "Morvatel Dominoes ", "3.0"}, false},
        {"v16.lng", {"[Description]", "V", "", "", "Morvatel Dominoes", "1.6"}, false},
        {"vspace.lng", {"[Description]", "V", "", "", "Morvatel Dominoes", "3.0 "}, false},
        {"desc.lng", {"[description]", "D", "", "", "Morvatel Dominoes", "3.0"}, false},
        {"short.lng", {"[Description]", "S", "", "", "Morvatel Dominoes"}, false},
        {"good.txt", GoodHeader("Not a language file"), false},
    };
    // These files have header lines only; listing reads no entries.
    for (const ListCase& c : cases) Put(c.file, Join(c.header));
    // Header lines only: listing never needs the texts.
    fs::create_directories(univers() + "/folder.lng");
    // LF-only header lines are read the same way.
    Put("lf.lng", Join(GoodHeader("Lf"), "\n"));

    std::vector<std::pair<std::string, std::string>> got;
    // Only .lng names, in any case, that are files are offered. The expected order follows the
    // file names compared byte by byte, so "UPPER.LNG" comes before the lower-case names.
    for (const auto& e : client::ListLanguages()) got.emplace_back(e.FileName, e.Name);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"UPPER.LNG", "Upper"}, {"good.lng", "Good"}, {"lf.lng", "Lf"}, {"lower.lng", "Lower"}};
    EXPECT_EQ(got, expected);

    for (const ListCase& c : cases) {
        if (c.file.ends_with(".txt")) continue;
        // Reading succeeds even for headers that listing refuses, so the offer is decided by
        // IsOfferedLanguage alone, case by case.
        auto file = client::ReadLanguageFile(c.file);
        ASSERT_TRUE(file) << c.file;
        EXPECT_EQ(client::IsOfferedLanguage(*file), c.offered) << c.file;
    }
}

TEST_F(Languages, AnEmptyOrMissingFolderOffersNothing) {
    // An empty folder, and then one that does not exist, both give an empty list.
    EXPECT_TRUE(client::ListLanguages().empty());
    fs::remove_all(univers());
    EXPECT_TRUE(client::ListLanguages().empty());
}

// ---- Start-up and switching --------------------------------------------------------------

TEST_F(Languages, StartUpFallsBackToTheEnglishFileWhenTheSetOneIsRefused) {
    // The fallback file maps every key to itself, so its texts are the English ones.
    Put(client::FallbackLngFile, CompleteFile([](const std::string& k) { return k; },
                                              GoodHeader("English")));
    Put("broken.lng", CompleteFile([](const std::string& k) { return "X" + k; }, GoodHeader(),
                                   {"Cancel"}));
    // At a real start no language is in force and Ui() gives the English text; the English
    // file gives the same texts, whatever an earlier test applied.
    ASSERT_TRUE(Apply(client::FallbackLngFile));
    // An incomplete file, an absent file, a name leading out of univers, and no name at all.
    for (const std::string set : {"broken.lng", "absent.lng", "../broken.lng", ""}) {
        SCOPED_TRACE(set);
        messages.clear();
        AppSettings().LngFilePath = set;
        // Start-up still succeeds: it falls back to the English file, saves that name in the
        // setting, and reports the problem once.
        EXPECT_TRUE(client::StartLanguage());
        EXPECT_EQ(AppSettings().LngFilePath, client::FallbackLngFile);
        EXPECT_EQ(messages, std::vector<std::string>{"The selected LNG file is erroneous or non-existent"});
        EXPECT_EQ(client::Ui("Game"), "Game");
    }
    messages.clear();
    Put("fr.lng", Tagged("F:"));
    AppSettings().LngFilePath = "fr.lng";
    EXPECT_TRUE(client::StartLanguage());
    // A set file that is accepted gives no message and keeps its name.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(AppSettings().LngFilePath, "fr.lng");
}

TEST_F(Languages, SwitchingSavesOnSuccessAndRestoresTheKeptFileOnFailure) {
    ApplyTagged("old.lng", "O:");
    // The saved settings file is kept as bytes, so a refused switch can be shown to leave it
    // untouched.
    ASSERT_TRUE(client::SaveIniFile());
    const std::string savedBefore = ReadBytes(AppSettings().IniFilePath);

    Put("bad.lng", CompleteFile([](const std::string& k) { return "N:" + k; }, GoodHeader(),
                                {"Reset"}));
    // The refusal keeps the old file name and texts.
    EXPECT_FALSE(client::SwitchLanguage("bad.lng", "The selected LNG file is erroneous or non-existent"));
    EXPECT_EQ(AppSettings().LngFilePath, "old.lng");
    // The failure is told in the language still in force.
    EXPECT_EQ(messages, std::vector<std::string>{"O:The selected LNG file is erroneous or non-existent"});
    EXPECT_EQ(client::Ui("Game"), "O:Game");
    EXPECT_EQ(ReadBytes(AppSettings().IniFilePath), savedBefore);

    Put("new.lng", Tagged("N:"));
    // A successful switch changes the texts and the setting, and saves the setting to disk.
    EXPECT_TRUE(client::SwitchLanguage("new.lng", "The selected LNG file is erroneous or non-existent"));
    EXPECT_EQ(AppSettings().LngFilePath, "new.lng");
    EXPECT_EQ(client::Ui("Game"), "N:Game");
    client::Settings reread;
    // The setting is read back from disk, which proves it was saved and not only set in memory.
    client::LoadIniFile(reread, AppSettings().IniFilePath);
    EXPECT_EQ(reread.LngFilePath, "new.lng");
    // Only the earlier refusal produced a message.
    EXPECT_EQ(messages.size(), 1u);
}

// ---- The shipped files and the key table -------------------------------------------------

TEST_F(Languages, BothShippedFilesAreOfferedAndLoadCompletely) {
    const std::string shipped = std::string(MORVATEL_SOURCE_DIR) + "/data/univers/";
    // The shipped files are copied into the test's own univers folder, so listing sees these two
    // only.
    for (const char* name : {"morvatel30_english.lng", "morvatel30_francais.lng"})
        fs::copy_file(shipped + name, univers() + "/" + name);

    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& e : client::ListLanguages()) got.emplace_back(e.FileName, e.Name);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"morvatel30_english.lng", "English"}, {"morvatel30_francais.lng", "Fran\xE7" "ais"}};
    EXPECT_EQ(got, expected);

    ASSERT_TRUE(Apply("morvatel30_english.lng"));
    // In the English file every key translates to itself, and the game texts equal their built-in
    // defaults.
    for (const std::string& key : LanguageKeys()) EXPECT_EQ(client::Ui(key), key);
    EXPECT_EQ(GameTexts().AllTaken, JeuMessages{}.AllTaken);

    // Every English text is its key, but the language's code.
    for (const std::string& text : client::OtherLanguageTexts())
        EXPECT_EQ(client::Ui(text), text == client::LanguageCodeKey ? "en" : text);

    ASSERT_TRUE(Apply("morvatel30_francais.lng"));
    const auto french = client::ReadLanguageFile("morvatel30_francais.lng");
    ASSERT_TRUE(french);
    // The entry count equals the keys plus the further texts, so the French file has one entry for
    // each.
    EXPECT_EQ(french->Entries.size(), LanguageKeys().size() + client::OtherLanguageTexts().size());
    for (const std::string& key : LanguageKeys()) EXPECT_FALSE(client::Ui(key).empty()) << key;
    for (const std::string& text : client::OtherLanguageTexts())
        EXPECT_EQ(client::Ui(text), client::Traduit(*french, text)) << text;
    EXPECT_EQ(client::Ui("Previous"), "Pr\xE9" "c\xE9" "dent") << "a text beyond the listed ones";
    EXPECT_EQ(client::Ui("Preferences"), "Pr\xE9" "f\xE9" "rences");
    EXPECT_EQ(client::Ui(client::LanguageCodeKey), "fr");
    // The game texts are also taken from the French file.
    EXPECT_EQ(GameTexts().Sulks, "boude");
    EXPECT_EQ(GameTexts().IsThePig, "est le cochon !");
}

TEST(LanguageKeys, HoldEveryGameTextOnceAndNoEqualsSign) {
    const std::vector<std::string>& keys = LanguageKeys();
    const std::set<std::string> unique(keys.begin(), keys.end());
    // A set of the keys that is as large as the list means no key appears twice.
    EXPECT_EQ(unique.size(), keys.size());
    for (const std::string& key : keys) {
        EXPECT_FALSE(key.empty());
        // An equals sign in a key would split its entry in the wrong place, since the first one
        // separates key from value.
        EXPECT_EQ(key.find('='), std::string::npos) << key;
    }
    const JeuMessages english;
    for (const std::string& text :
         {english.Points, english.Point, english.AllTaken, english.AllReceiving,
          english.PlaysDouble, english.Plays, english.Of, english.Sulks, english.And,
          english.IsThePig, english.AreThePigs, english.HasWonTheRound, english.HaveWonTheRound})
        EXPECT_TRUE(unique.count(text)) << text;
    // The key holds SiteCaption, so the table and this check build it the same way.
    const std::string editorNotice = std::string("Vrk Editor not found. You can download it at ") +
                                     platform::SiteCaption + ".";
    EXPECT_TRUE(unique.count(editorNotice)) << editorNotice;
}

std::string Unescape(const std::string& literal) {
    // Removes each backslash and keeps the character after it, so a\"b becomes a"b; a backslash at
    // the very end is kept.
    std::string text;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) ++i;
        text += literal[i];
    }
    return text;
}

// Every text the sources hand to the translation: Ui("..."), WindowText("..."),
// SetCaption(control, "..."), SetHint(control, "..."), SetItems(list, {"...", ...}),
// Translate("...") and Translate(NAME) or WindowText(NAME) where NAME is a string constant of
// the same file, in every folder but the server's. The shipped files translate them all.
TEST(LanguageKeys, HoldEveryTextTheSourcesTranslate) {
    // Captures the body of a double-quoted literal, including escaped characters such as \".
    const std::string lit = R"re("((?:[^"\\]|\\.)*)")re";
    // Matches a call whose only argument is one literal; calls with other arguments are not
    // matched.
    const std::regex direct(R"re(\b(?:Ui|Translate|WindowText)\(\s*)re" + lit + R"re(\s*\))re");
    // The first argument may be anything without a comma, semicolon or parenthesis; the literal
    // after it is the text.
    const std::regex caption(R"re(\b(?:SetCaption|SetHint)\([^,;()]+,\s*)re" + lit);
    // Matches a call whose argument is a bare name; its value is looked up later in the same file.
    const std::regex named(R"re(\b(?:Translate|WindowText)\(\s*(\w+)\s*\))re");
    // Captures a braced list with no closing brace inside; each literal in it is taken separately.
    const std::regex items(R"re(\bSetItems\([^,;()]+,\s*\{([^}]*)\})re");
    const std::regex literal(lit);

    std::set<std::string> table(LanguageKeys().begin(), LanguageKeys().end());
    table.insert(client::OtherLanguageTexts().begin(), client::OtherLanguageTexts().end());
    std::set<std::string> found, missing;
    // Walks every folder under src.
    for (const auto& entry :
         fs::recursive_directory_iterator(std::string(MORVATEL_SOURCE_DIR) + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // The server's windows take their texts from the server's own language files.
        if (entry.path().parent_path().filename() == "server") continue;
        const std::string source = ReadBytes(entry.path().string());
        const std::string where = entry.path().filename().string();
        // Records each text, and lists it as missing, with its file name, when neither table holds
        // it.
        auto take = [&](const std::string& text) {
            found.insert(text);
            if (!table.count(text)) missing.insert(where + ": \"" + text + "\"");
        };
        for (const std::regex* re : {&direct, &caption})
            for (std::sregex_iterator m(source.begin(), source.end(), *re), end; m != end; ++m)
                take(Unescape((*m)[1]));
        for (std::sregex_iterator m(source.begin(), source.end(), items), end; m != end; ++m) {
            const std::string list = (*m)[1];
            for (std::sregex_iterator k(list.begin(), list.end(), literal); k != end; ++k) take(Unescape((*k)[1]));
        }
        for (std::sregex_iterator m(source.begin(), source.end(), named), end; m != end; ++m) {
            // Looks for NAME = "..." in the same file and takes the first match only.
            const std::regex constant("\\b" + (*m)[1].str() + R"re(\s*=\s*)re" + lit);
            std::smatch value;
            if (std::regex_search(source, value, constant)) take(Unescape(value[1]));
        }
    }
    // Texts known to be in the sources prove that each pattern kind still finds something.
    EXPECT_TRUE(found.count("One of the players have left the game.")) << "the scan finds nothing";
    for (const char* text : {"This character cannot be used here", "Server", "Invalid nickname. No * & ; ] please."})
        EXPECT_TRUE(found.count(text)) << "the scan misses WindowText(NAME), SetItems or WindowText(\"...\"): " << text;
    EXPECT_GE(found.size(), 10u);
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    // Names every missing text with its file, so a failing run shows what to add.
    EXPECT_TRUE(missing.empty()) << "texts the shipped files do not translate (add them to the "
                                    "further texts of Language.cpp and run "
                                    "data/tools/make-languages.py):" << list;
}

} // namespace

// The shipped language files are the generator's output: it runs, and what it writes is
// what ships, byte for byte.
TEST(LanguageGenerator, RunsAndWritesTheShippedFiles) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const std::string source = MORVATEL_SOURCE_DIR;
    // Needs python3 and a shell that understands single quotes and /dev/null; the script's
    // ordinary output is thrown away.
    const std::string command = "python3 '" + source + "/data/tools/make-languages.py' '" +
                                out.path().toStdString() + "' > /dev/null";
    // A non-zero exit status means the script failed, and then no file is compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* file : {"morvatel30_english.lng", "morvatel30_francais.lng"}) {
        SCOPED_TRACE(file);
        const std::string made = ReadBytes(out.path().toStdString() + "/" + file);
        EXPECT_FALSE(made.empty());
        // The comparison is byte for byte, so line endings and encoding must match too.
        EXPECT_TRUE(made == ReadBytes(source + "/data/univers/" + file)) << "run data/tools/make-languages.py";
    }
}
