/*
 * Turns web page titles into client commands: a banner version, a nickname and password pair, and
 * a download order. Each parser first checks a fixed prefix, then splits the rest at "&" or "!"
 * and rejects over-long values, control characters, unsafe file names and out-of-range numbers. A
 * download's kind picks one row of the Kinds table, which supplies every path, URL and unpack
 * folder, so the order takes no folder from the title.
 */
#include "client/WebTitles.h"

#include <cctype>
#include <charconv>

#include "platform/ProgramFolder.h"

namespace client {
namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare limits the count to the text's length, so a text shorter than the prefix compares
    // unequal and does not match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool hasControl(const std::string& s) {
    // Bytes 0 to 31 and 127 count as control characters; bytes from 128 up, as in UTF-8 text,
    // pass.
    for (unsigned char c : s)
        if (c < 32 || c == 127) return true;
    return false;
}

std::optional<long long> wholeNumber(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars accepts a leading minus but no plus sign or spaces. Trailing text leaves p short
    // of end, and a value beyond long long sets an error, so "12x", "" and huge numbers give
    // nothing while "-5" parses.
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}

// ".zip" in any letter case, as the download window tells an archive.
bool isArchiveName(const std::string& name) {
    // A name of three characters or fewer cannot end in ".zip", and the substr start below would
    // underflow.
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".ZIP";
}

struct KindRow {
    int pageOpt;
    const char* localFolder;  // where an archive is saved before it is unpacked
    const char* remoteFolder;
    const char* extractFolder;
    const char* onlyBelow;  // every entry of the archive must land in this folder
    const char* plainFolder;  // where a file that is not an archive is saved
};
constexpr KindRow Kinds[] = {
    {3, "players/", "players/", "", "players", "players/"},
    {1, "themes/", "themes/", "", "themes", "themes/"},
    {4, "univers/", "languages/", "", "univers", "univers/"},
    // A texture that is not an archive goes with the textures: a texture download never
    // replaces or adds a theme file.
    {2, "themes/", "textures/", "themes/textures", "", "themes/textures/"},
};

} // namespace

std::optional<std::string> BannerVersion(const std::string& title) {
    // Characters 9 to 12, counted from zero; substr stops at the end, so "MORVATEL 3.1" gives
    // "3.1".
    if (!startsWith(title, "MORVATEL ")) return std::nullopt;
    return title.substr(9, 4);
}

bool IsNewerVersion(const std::string& announced, const std::string& own) { return announced > own; }

std::optional<LoggingCommand> ParseLoggingTitle(const std::string& title) {
    static const std::string word = "Logging ";
    if (!startsWith(title, word)) return std::nullopt;
    const std::string rest = title.substr(word.size());
    const auto amp = rest.find('&');
    LoggingCommand c;
    // With no "&", amp is npos and the whole rest becomes the nickname, leaving the password
    // empty; "Logging bob&a&b" gives "bob" and "a&b".
    c.Surname = rest.substr(0, amp);
    if (amp != std::string::npos) c.Password = rest.substr(amp + 1);
    if (c.Surname.size() > MaxLoggingValue || c.Password.size() > MaxLoggingValue) return std::nullopt;
    if (hasControl(c.Surname) || hasControl(c.Password)) return std::nullopt;
    return c;
}

DownloadOrder ParseDownloadingTitle(const std::string& title, const std::string& programDir,
                                    const std::string& filesBaseUrl) {
    static const std::string word = "Downloading ";
    DownloadOrder d;
    if (!startsWith(title, word)) return d;
    const std::string rest = title.substr(word.size());
    const auto bang = rest.find('!');
    // Without a "!" the whole rest is the kind text, and the file name below is then empty and
    // refused.
    d.KindText = rest.substr(0, bang);
    const auto kind = wholeNumber(d.KindText);
    if (!kind) {
        d.Result = DownloadOrder::Status::KindNotANumber;
        return d;
    }
    d.Result = DownloadOrder::Status::Refused;
    // Only kinds 0 to 3, the four rows of Kinds, may index the table below.
    if (*kind < 0 || *kind > 3) return d;
    d.Kind = static_cast<int>(*kind);
    const std::string fileAndSize = bang == std::string::npos ? std::string() : rest.substr(bang + 1);
    const auto bang2 = fileAndSize.find('!');
    d.FileName = fileAndSize.substr(0, bang2);
    if (!platform::IsSafeFileName(d.FileName) || hasControl(d.FileName)) return d;
    // A missing, non-numeric or non-positive size becomes 0, and the order is still ready.
    const auto size = bang2 == std::string::npos ? std::nullopt : wholeNumber(fileAndSize.substr(bang2 + 1));
    d.Size = size && *size > 0 ? *size : 0;

    const KindRow& row = Kinds[d.Kind];
    d.PageOpt = row.pageOpt;
    // Example: kind 3 with "pack.zip" gives programDir + "themes/pack.zip", the URL filesBaseUrl +
    // "textures/pack.zip" and ExtractDir programDir + "themes/textures"; "pack.png" would be saved
    // under "themes/textures/".
    d.LocalPath = programDir + (isArchiveName(d.FileName) ? row.localFolder : row.plainFolder) + d.FileName;
    d.RemoteUrl = filesBaseUrl + row.remoteFolder + d.FileName;
    d.ExtractDir = programDir + row.extractFolder;
    // For kinds 0 to 2 the extract folder is empty, so ExtractDir is programDir itself with its
    // trailing "/" dropped.
    if (!d.ExtractDir.empty() && d.ExtractDir.back() == '/') d.ExtractDir.pop_back();
    d.ExtractOnlyBelow = row.onlyBelow;
    d.Label = "Filename : " + d.FileName + " (" + std::to_string(d.Size) + " octets)";
    d.Result = DownloadOrder::Status::Ready;
    return d;
}

} // namespace client
