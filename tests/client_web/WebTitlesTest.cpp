/*
 * Checks how the client reads commands carried in page titles (a banner version, a login, a
 * download order), how a built page address is encoded for its request, and which navigations may
 * lead to a document that commands. Every test is table driven: each row pairs an input with what
 * is expected, and the input is streamed into each failure message so the failing row is named.
 * The trust test replays Requested and Loaded calls on a fresh NavigationTrust per row and reads
 * only DocumentTrusted at the end.
 */
#include <gtest/gtest.h>

#include "client/PageAddress.h"
#include "client/NavigationTrust.h"
#include "client/WebTitles.h"

using client::DownloadOrder;

// The rows expect no version when the word is in another case or has no space after it, and a
// shorter version when fewer than four characters follow. For example "MORVATEL 4" gives "4",
// which counts as newer than "3.0.3", while "MORVATEL " gives an empty version that is not newer.
TEST(BannerTitle, TheVersionIsTheFourCharactersAfterTheProductWord) {
    struct Row {
        const char* title;
        std::optional<std::string> version;
        bool newer;
    };
    const Row rows[] = {
        {"MORVATEL 3.1.0", "3.1.", true},
        {"MORVATEL 3.0.9", "3.0.", false},  // only "3.0." is compared with "3.0.3"
        {"MORVATEL 3.0.3", "3.0.", false},
        {"MORVATEL 4", "4", true},
        {"MORVATEL ", "", false},
        {"Morvatel 3.1.0", std::nullopt, false},
        {"MORVATEL3.1.0", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Row& r : rows) {
        const auto v = client::BannerVersion(r.title);
        EXPECT_EQ(v, r.version) << r.title;
        if (v) {
            // The comparison is only checked for titles that yielded a version.
            EXPECT_EQ(client::IsNewerVersion(*v, "3.0.3"), r.newer) << r.title;
        }
    }
}

// The rows fix the split: the surname keeps its spaces and may be empty, a missing '&' gives an
// empty password, and later '&' or '=' stay in the password. A title is refused when it has a
// 256-character password (255 is taken), a line break, no space after the word, or a lowercase
// word.
TEST(LoggingTitle, NicknameRunsToTheFirstAmpersandAndThePasswordIsTheWholeRest) {
    struct Row {
        std::string title;
        bool taken;
        std::string surname, password;
    };
    const Row rows[] = {
        {"Logging bob&secret", true, "bob", "secret"},
        {"Logging bob&pa&ss=w+rd", true, "bob", "pa&ss=w+rd"},
        {"Logging bob", true, "bob", ""},
        {"Logging &pw", true, "", "pw"},
        {"Logging  spaced name &x", true, " spaced name ", "x"},
        {"Logging bob&" + std::string(255, 'p'), true, "bob", std::string(255, 'p')},
        {"Logging bob&" + std::string(256, 'p'), false, "", ""},
        {"Logging bob\r\nX=1&pw", false, "", ""},
        {"Logging", false, "", ""},
        {"logging bob&pw", false, "", ""},
    };
    for (const Row& r : rows) {
        const auto c = client::ParseLoggingTitle(r.title);
        ASSERT_EQ(c.has_value(), r.taken) << r.title;
        if (!c) continue;
        EXPECT_EQ(c->Surname, r.surname) << r.title;
        EXPECT_EQ(c->Password, r.password) << r.title;
    }
}

// A title reads "Downloading kind!name!size", and the kind picks the page option, the local and
// remote folders and the folder to extract into. For example kind 2 with "fr.zip" gives option 4,
// saves to "/prog/univers/fr.zip", fetches from "files/languages/" and extracts into "/prog". A
// size that is missing, negative or not a number becomes 0.
TEST(DownloadingTitle, EachKindHasItsPageFoldersAndAddress) {
    const std::string dir = "/prog/", files = "http://site/files/";
    struct Row {
        const char* title;
        int opt;
        const char *local, *remote, *extract;
        long long size;
    };
    // Kind 3 saves only archives among the themes, and the ".Zip" row shows the extension is
    // matched whatever its case. Kind 1 saves a ".thm" among the themes all the same.
    const Row rows[] = {
        {"Downloading 0!bob.zip!1234", 3, "/prog/players/bob.zip", "http://site/files/players/bob.zip", "/prog", 1234},
        {"Downloading 1!night.zip!10", 1, "/prog/themes/night.zip", "http://site/files/themes/night.zip", "/prog", 10},
        {"Downloading 2!fr.zip!7", 4, "/prog/univers/fr.zip", "http://site/files/languages/fr.zip", "/prog", 7},
        {"Downloading 3!wood.zip!lots", 2, "/prog/themes/wood.zip", "http://site/files/textures/wood.zip",
         "/prog/themes/textures", 0},
        {"Downloading 0!my pack.zip", 3, "/prog/players/my pack.zip", "http://site/files/players/my pack.zip", "/prog", 0},
        {"Downloading 0!a.zip!-5", 3, "/prog/players/a.zip", "http://site/files/players/a.zip", "/prog", 0},
        // A texture that is not an archive is saved with the textures, never among the themes.
        {"Downloading 3!Standard Theme.thm!10", 2, "/prog/themes/textures/Standard Theme.thm",
         "http://site/files/textures/Standard Theme.thm", "/prog/themes/textures", 10},
        {"Downloading 3!oak.jpg!5", 2, "/prog/themes/textures/oak.jpg", "http://site/files/textures/oak.jpg",
         "/prog/themes/textures", 5},
        {"Downloading 3!OAK.Zip!5", 2, "/prog/themes/OAK.Zip", "http://site/files/textures/OAK.Zip",
         "/prog/themes/textures", 5},
        {"Downloading 1!night.thm!3", 1, "/prog/themes/night.thm", "http://site/files/themes/night.thm", "/prog", 3},
    };
    for (const Row& r : rows) {
        const DownloadOrder d = client::ParseDownloadingTitle(r.title, dir, files);
        ASSERT_EQ(d.Result, DownloadOrder::Status::Ready) << r.title;
        EXPECT_EQ(d.PageOpt, r.opt) << r.title;
        EXPECT_EQ(d.LocalPath, r.local) << r.title;
        EXPECT_EQ(d.RemoteUrl, r.remote) << r.title;
        EXPECT_EQ(d.ExtractDir, r.extract) << r.title;
        EXPECT_EQ(d.Size, r.size) << r.title;
    }
    // The label shows the parsed size, so "x" appears as 0 octets.
    EXPECT_EQ(client::ParseDownloadingTitle("Downloading 3!wood.zip!x", dir, files).Label,
              "Filename : wood.zip (0 octets)");
}

// A kind that is empty or not a number gives KindNotANumber. A kind outside 0 to 3, a name that is
// empty, holds "..", "/" or "\", or a title with missing parts gives Refused. Any other first word
// gives NotACommand. In every case no local path is set.
TEST(DownloadingTitle, BadKindsAndNamesThatLeaveTheirFolderAreRefused) {
    using S = DownloadOrder::Status;
    const std::pair<const char*, S> rows[] = {
        {"Downloading x!a.zip!1", S::KindNotANumber}, {"Downloading !a.zip!1", S::KindNotANumber},
        {"Downloading 4!a.zip!1", S::Refused},        {"Downloading -1!a.zip!1", S::Refused},
        {"Downloading 0!../x!1", S::Refused},          {"Downloading 0!..!1", S::Refused},
        {"Downloading 0!/etc/passwd!1", S::Refused},   {"Downloading 0!sub/a.zip!1", S::Refused},
        {"Downloading 0!a\\b.zip!1", S::Refused},      {"Downloading 0!!1", S::Refused},
        {"Downloading 0", S::Refused},                 {"Download 0!a.zip!1", S::NotACommand},
        {"Logging a&b", S::NotACommand},
    };
    for (auto [title, status] : rows) {
        const DownloadOrder d = client::ParseDownloadingTitle(title, "/prog/", "http://site/files/");
        EXPECT_EQ(d.Result, status) << title;
        EXPECT_TRUE(d.LocalPath.empty()) << title;
    }
}

// Spaces, non-ASCII bytes, a '%' not followed by two hex digits, and characters not allowed in a
// URL are percent-encoded. An existing "%26" and the separators '&', '=' and '?' are kept, so the
// query splits as it was built. For example, byte 0xE9 becomes "%E9", while "50%" becomes "50%25".
TEST(PageAddress, WhatTheAccountHoldsIsRequestedAsBuilt) {
    const std::string page = "http://site:8080/red/index.php?lg=";
    const std::pair<std::string, std::string> rows[] = {
        {page + "Jo Jo&pw=a b&dwl=1&opt=10&lang=us", page + "Jo%20Jo&pw=a%20b&dwl=1&opt=10&lang=us"},
        {page + "Ren\xe9&pw=x", page + "Ren%E9&pw=x"},
        {page + "a&pw=50%&opt=3", page + "a&pw=50%25&opt=3"},
        {page + "a&pw=%26%zz", page + "a&pw=%26%25zz"},
        {page + "a&pw=<\"|\\^`{}>", page + "a&pw=%3C%22%7C%5C%5E%60%7B%7D%3E"},
        {page + "a&pw=p&w=d?x", page + "a&pw=p&w=d?x"},
    };
    for (const auto& [built, requested] : rows) {
        const QUrl url = client::PageRequestUrl(built);
        ASSERT_TRUE(url.isValid()) << built << ": " << url.errorString().toStdString();
        EXPECT_EQ(url.toEncoded().toStdString(), requested) << built;
        EXPECT_EQ(url.scheme().toStdString(), "http");
    }
    // A host with a space gives an invalid address rather than an encoded one.
    EXPECT_FALSE(client::PageRequestUrl("http://bad host/x").isValid());
}

// The navigations that may lead to a commanding document: the program's, its redirections on
// the site, and those a document so reached starts. Anything another page starts, and every
// later step of the same chain, commands nothing until the program's next Go.
TEST(NavigationTrust, OnlyTheProgramAndTheSitesOwnPagesLeadToACommandingDocument) {
    using Start = client::NavigationTrust::Start;
    struct Step {
        bool load;  // a load's end, else a navigation's start
        Start start;
        bool site;  // the address is the site's (for a load: the document's)
    };
    // go is a navigation the program starts itself; loaded is a load's end, and the Start it
    // carries is not used because the loop passes only the success flag and the site flag.
    const auto go = [](bool site) { return Step{false, Start::Program, site}; };
    const auto nav = [](Start s, bool site) { return Step{false, s, site}; };
    const auto loaded = [](bool site) { return Step{true, Start::Program, site}; };
    const struct {
        const char* what;
        std::vector<Step> steps;
        bool trusted;
    } rows[] = {
        {"the program's page of the site", {go(true), loaded(true)}, true},
        {"the program's page of another site", {go(false), loaded(false)}, false},
        {"a link of the site's page", {go(true), loaded(true), nav(Start::Page, true), loaded(true)}, true},
        {"the site's redirection", {go(true), nav(Start::Redirect, true), loaded(true)}, true},
        {"another site's redirection to the site", {go(false), nav(Start::Redirect, true), loaded(true)}, false},
        {"another site's refresh to the site",
         {go(false), loaded(false), nav(Start::Redirect, true), loaded(true)}, false},
        {"another site's refresh before its load's end", {go(false), nav(Start::Redirect, true), loaded(true)}, false},
        {"another site's form to the site", {go(false), loaded(false), nav(Start::Page, true), loaded(true)}, false},
        {"the site's page reached from another site, then its link",
         {go(false), loaded(false), nav(Start::Page, true), loaded(true), nav(Start::Page, true), loaded(true)},
         false},
        {"the site's page reached from another site, then its refresh",
         {go(false), loaded(false), nav(Start::Page, true), loaded(true), nav(Start::Redirect, true), loaded(true)},
         false},
        {"... until the program's next Go",
         {go(false), loaded(false), nav(Start::Page, true), loaded(true), go(true), loaded(true)}, true},
        {"a link of the site's page to another site, back to the site",
         {go(true), loaded(true), nav(Start::Page, false), loaded(false), nav(Start::Page, true), loaded(true)},
         false},
        {"a reload of the site's page", {go(true), loaded(true), nav(Start::Reload, true), loaded(true)}, true},
        {"a step back", {go(true), loaded(true), go(true), loaded(true), nav(Start::History, true), loaded(true)},
         false},
        {"a step back, before its load's end", {go(true), loaded(true), nav(Start::History, true)}, false},
    };
    // Each row replays its steps in order on its own tracker, so no trust carries from one row to
    // the next.
    for (const auto& row : rows) {
        client::NavigationTrust trust;
        for (const Step& s : row.steps) {
            // Every load in the table ends in success; only the check below feeds a failed one.
            if (s.load) trust.Loaded(true, s.site);
            else trust.Requested(s.start, s.site);
        }
        EXPECT_EQ(trust.DocumentTrusted(), row.trusted) << row.what;
    }
    // The program's own Go to the site, followed by a load that fails, still leaves the document
    // untrusted.
    client::NavigationTrust failed;
    failed.Requested(Start::Program, true);
    failed.Loaded(false, true);
    EXPECT_FALSE(failed.DocumentTrusted()) << "an error page commands nothing";
}
