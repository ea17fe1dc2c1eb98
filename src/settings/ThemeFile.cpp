/*
 * Reads and writes theme files, which are a fixed run of header and value line pairs.
 * ThemeFileLines lays out the pairs and ReadThemeFile takes them back in the same order by
 * position, skipping each header unread, so the two must change together. LoadThmFile and
 * SaveThmFile apply this to the theme values of AppSettings() in the program's "themes" folder,
 * and they refuse a file name that IsSafeFileName rejects.
 */
#include "ThemeFile.h"

#include "Settings.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace client {
namespace {

// A texture path as stored: one line, "/" separators.
std::string withSlashes(const std::string& text) {
    std::string path = platform::OneLine(text);
    // Backslashes become "/", so a path saved on any system reads back with the same separators.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A value line: a decimal integer, blanks around it allowed.
bool parseDecimal(const std::string& line, int& value) {
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && (line[begin] == ' ' || line[begin] == '\t')) ++begin;
    while (end > begin && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    // Only the trimmed slice is parsed, so " 12\t" gives 12.
    return platform::ParseDecimalLine(std::string_view(line).substr(begin, end - begin), value);
}

} // namespace

// A size below MinFontSize becomes MinFontSize and one above MaxFontSize becomes MaxFontSize.
int ClampFontSize(int size) { return std::clamp(size, MinFontSize, MaxFontSize); }

void ResetThemeDefaults(ThemeValues& theme) {
    // A default-constructed ThemeValues supplies every default. The three texture paths are not
    // copied, so they keep their current values.
    const ThemeValues defaults;
    theme.TableColor = defaults.TableColor;
    theme.DominoesColor = defaults.DominoesColor;
    theme.DominoesDotsColor = defaults.DominoesDotsColor;
    theme.DominoesBackColor = defaults.DominoesBackColor;
    theme.DominoesBorderColor = defaults.DominoesBorderColor;
    theme.NormalTextColor = defaults.NormalTextColor;
    theme.LightedTextColor = defaults.LightedTextColor;
    theme.SelectedDominoColor = defaults.SelectedDominoColor;
    theme.FontSize = defaults.FontSize;
    theme.InfoTextColor = defaults.InfoTextColor;
    theme.InfoBackColor = defaults.InfoBackColor;
    theme.BackDominoesBorder = defaults.BackDominoesBorder;
}

std::vector<std::string> ThemeFileLines(const ThemeValues& t) {
    auto n = [](int v) { return std::to_string(v); };
    // There are 19 pairs, 38 lines in all: eleven numbers, four empty pairs, three paths, then the
    // back border. ReadThemeFile expects exactly this order.
    return {
        "[Table Color]", n(t.TableColor),
        "[Dominoes Color]", n(t.DominoesColor),
        "[Dominoes Dots Color]", n(t.DominoesDotsColor),
        "[Dominoes Back Color]", n(t.DominoesBackColor),
        "[Dominoes Border Color]", n(t.DominoesBorderColor),
        "[Normal Text Color]", n(t.NormalTextColor),
        "[Lighted Text Color]", n(t.LightedTextColor),
        "[Selected Domino Color]", n(t.SelectedDominoColor),
        "[Font Size]", n(t.FontSize),
        "[Info Text Color]", n(t.InfoTextColor),
        "[Info Back Color]", n(t.InfoBackColor),
        "[Empty]", "",
        "[Empty]", "",
        "[Empty]", "",
        "[Empty]", "",
        "[Background Texture Path]", withSlashes(t.BackgroundTexturePath),
        "[Dominoes Texture Path]", withSlashes(t.DominoesTexturePath),
        "[Back Dominoes Texture Path]", withSlashes(t.BackDominoesTexturePath),
        "[Back Dominoes Border]", n(t.BackDominoesBorder),
    };
}

bool ReadThemeFile(const std::string& path, ThemeValues& theme) {
    std::optional<std::vector<std::string>> lines;
    try {
        lines = platform::ReadLines(path);
    } catch (const std::exception&) {
        // This returns before any field is touched, so the theme is unchanged.
        return false; // a read error counts as a missing file
    }
    if (!lines) return false;
    platform::LineReader reader(std::move(*lines));

    // Each value follows its header line, which is skipped unread.
    auto number = [&reader](int& field) {
        reader.next();
        return parseDecimal(reader.next(), field);
    };
    auto text = [&reader](std::string& field) {
        reader.next();
        field = withSlashes(reader.next());
    };

    // The theme is filled in place, so on false every field read before the failing number keeps
    // its new value.
    if (!number(theme.TableColor) || !number(theme.DominoesColor) ||
        !number(theme.DominoesDotsColor) || !number(theme.DominoesBackColor) ||
        !number(theme.DominoesBorderColor) || !number(theme.NormalTextColor) ||
        !number(theme.LightedTextColor) || !number(theme.SelectedDominoColor) ||
        !number(theme.FontSize))
        return false;
    // The size is clamped before the next reads, so it stays in range even if a later number
    // fails.
    theme.FontSize = ClampFontSize(theme.FontSize);
    if (!number(theme.InfoTextColor) || !number(theme.InfoBackColor)) return false;
    // Eight lines are skipped: a header and a value for each of the four empty pairs.
    for (int i = 0; i < 8; ++i) reader.next(); // the four "[Empty]" pairs
    // Text values cannot fail, so after this point only the back border number decides the result.
    text(theme.BackgroundTexturePath);
    text(theme.DominoesTexturePath);
    text(theme.BackDominoesTexturePath);
    return number(theme.BackDominoesBorder);
}

bool WriteThemeFile(const std::string& path, const ThemeValues& theme) {
    return platform::WriteLinesAtomic(path, ThemeFileLines(theme));
}

std::string CurrentThemeFile() { return InProgramDir("themes/" + AppSettings().ThemeFilePath); }

bool LoadThmFile() {
    // The name is checked before any path is built, so the read stays inside "themes".
    if (!platform::IsSafeFileName(AppSettings().ThemeFilePath)) return false;
    return ReadThemeFile(CurrentThemeFile(), AppSettings());
}

bool SaveThmFile() { return SaveThmFileAs(AppSettings().ThemeFilePath, AppSettings()); }

bool SaveThmFileAs(const std::string& fileName, const ThemeValues& theme) {
    if (!platform::IsSafeFileName(fileName)) return false;
    const std::string folder = InProgramDir("themes");
    std::error_code error;
    // A missing folder is created first. If that fails, nothing is written.
    std::filesystem::create_directories(platform::FileSystemName(folder), error);
    if (error) return false;
    return WriteThemeFile(folder + "/" + fileName, theme);
}

} // namespace client
