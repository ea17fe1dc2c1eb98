/*
 * Reads and writes the server's settings as a fixed sequence of lines, and holds the single
 * settings and statistics stores. ReadSettingsFile walks the lines in the same order SettingsLines
 * writes them, skipping the headers and blanks. A number that fails to parse stops the reading,
 * and ApplyDefaults then overwrites its fields. WriteSettingsFile hands the 37 lines to an atomic
 * write.
 */
#include "server/ServerSettings.h"

#include <vector>

#include "settings/Password.h"
#include "platform/TextFile.h"

namespace server {

namespace {

// A text value is one line of the file: a line end inside it would shift every later line.
using platform::OneLine;

// The two encodings of a flag. On reading, isOne accepts only "1" and isTrue only "TRUE", so any
// other text reads as false.
const char* flag(bool on) { return on ? "1" : "0"; }
const char* boolean(bool on) { return on ? "TRUE" : "FALSE"; }

} // namespace

// Positions are clamped: -1 or 0 gives the left seat, 1 gives me, and 2 or 5 gives the right seat.
std::string& SeatProfileSetting(ServerSettings& s, int position) {
    return position <= 0 ? s.LeftPlayerFile : position == 1 ? s.MeFile : s.RightPlayerFile;
}

// Reuses the non-const overload; the reference it returns is const, so nothing is written through
// the cast.
const std::string& SeatProfileSetting(const ServerSettings& s, int position) {
    return SeatProfileSetting(const_cast<ServerSettings&>(s), position);
}

// Only these fields are reset; proxy, SOCKS, start-up and language fields keep whatever they held.
void ApplyDefaults(ServerSettings& s) {
    s.ThemeFilePath = DefaultTheme;
    s.LngFilePath = DefaultLngFile;
    s.LeftPlayerFile = s.MeFile = s.RightPlayerFile = DefaultProfile;
    s.Surname.clear();
    s.NetPassword.clear();
    s.PlayWithCpu = 1;
    s.BeServer = 0;
    s.ApplyTactic = true;
    s.ServerPort = DefaultServerPort;
}

bool ReadSettingsFile(const std::string& path, ServerSettings& s) {
    auto lines = platform::ReadLines(path);
    if (!lines) {
        ApplyDefaults(s);
        return false;
    }
    platform::LineReader in(std::move(*lines));
    const auto skip = [&](int n) {
        for (int i = 0; i < n; ++i) in.next();
    };
    const auto number = [&](int& out) { return platform::ParseDecimalLine(in.next(), out); };
    const auto isOne = [&] { return in.next() == "1"; };
    const auto isTrue = [&] { return in.next() == "TRUE"; };

    skip(2);                                   // 1, 2
    s.ApplyTactic = isOne();                   // 3
    skip(1);                                   // 4
    s.LeftPlayerFile = in.next();              // 5
    s.MeFile = in.next();                      // 6
    s.RightPlayerFile = in.next();             // 7
    skip(1);                                   // 8
    s.ThemeFilePath = in.next();               // 9
    skip(1);                                   // 10
    s.LngFilePath = in.next();                 // 11
    skip(2);                                   // 12, 13
    bool ok = number(s.PlayWithCpu);           // 14
    if (ok) {
        s.Surname = in.next();                 // 15
        s.NetPassword = client::DecodePassword(in.next());  // 16
        ok = number(s.BeServer);               // 17
    }
    if (ok) {
        s.IsProxy = isOne();                   // 18
        s.ProxyAddress = in.next();            // 19
        ok = number(s.ProxyPort) && number(s.ServerPort);  // 20, 21
    }
    if (ok) {
        s.IsSocksProxy = isOne();              // 22
        s.ProxySocksAddress = in.next();       // 23
        ok = number(s.ProxySocksPort);         // 24
    }
    if (!ok) {
        ApplyDefaults(s);
        return false;
    }
    s.IsAuthentificationSocks = isOne();       // 25
    s.ProxySocksLogin = in.next();             // 26
    s.ProxySocksPassword = in.next();          // 27
    skip(1);                                   // 28
    s.GeneralFlag = isTrue();                  // 29
    s.LaunchAtStartup = isTrue();              // 30
    return true;                               // 31 to 39 are not read
}

// Exactly 37 entries, each at the position ReadSettingsFile expects. Text values pass through
// OneLine, numbers through std::to_string, and the password is encoded.
std::vector<std::string> SettingsLines(const ServerSettings& s) {
    return {"[Game]",
            "",
            flag(s.ApplyTactic),
            "[Players]",
            OneLine(s.LeftPlayerFile),
            OneLine(s.MeFile),
            OneLine(s.RightPlayerFile),
            "[Theme]",
            OneLine(s.ThemeFilePath),
            "[Language]",
            OneLine(s.LngFilePath),
            "[Network]",
            "-Connexion",
            std::to_string(s.PlayWithCpu),
            OneLine(s.Surname),
            client::EncodePassword(s.NetPassword),
            std::to_string(s.BeServer),
            flag(s.IsProxy),
            OneLine(s.ProxyAddress),
            std::to_string(s.ProxyPort),
            std::to_string(s.ServerPort),
            flag(s.IsSocksProxy),
            OneLine(s.ProxySocksAddress),
            std::to_string(s.ProxySocksPort),
            flag(s.IsAuthentificationSocks),
            OneLine(s.ProxySocksLogin),
            OneLine(s.ProxySocksPassword),
            "[General]",
            boolean(s.GeneralFlag),
            boolean(s.LaunchAtStartup),
            "",
            OneLine(s.UniversLanguage),
            "[Sound]",
            "",
            "",
            "",
            ""};
}

// Returns the atomic write's result; the caller decides what a false means.
bool WriteSettingsFile(const std::string& path, const ServerSettings& s) {
    return platform::WriteLinesAtomic(path, SettingsLines(s));
}

// Function-local statics: one instance each, built on the first call and shared by every caller.
ServerSettings& AppSettings() {
    static ServerSettings settings;
    return settings;
}

Statistics& AppStatistics() {
    static Statistics stats;
    return stats;
}

// On failure the counters are reset to a default-constructed Statistics rather than kept, and
// false is returned.
bool ReadStaFile(const std::string& path, Statistics& stats) {
    if (auto read = TryReadStatisticsFile(path)) {
        stats = *read;
        return true;
    }
    stats = Statistics{};
    return false;
}

} // namespace server
