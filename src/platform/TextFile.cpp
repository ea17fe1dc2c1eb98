/*
 * Reads and writes whole text files as lists of lines. ReadLines loads the bytes of a regular file
 * and splits them with SplitLines. WriteLinesAtomic joins the lines with the given end, writes
 * them to a fresh "<name>.tmp" beside the target, syncs it and renames it over the target, then
 * syncs the folder. The remaining helpers strip or test line ends, parse a number line and test
 * for a regular file.
 */
#include "TextFile.h"

#include "ProgramFolder.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    bool pending = false;
    // pending marks bytes after the last LF: "a\r\nb" gives "a" and "b", "a\n" gives only "a",
    // "\n\n" gives two empty lines, and "" gives none.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // Only a CR directly before the LF is removed; a CR elsewhere in a line stays.
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(current);
            current.clear();
            pending = false;
        } else {
            current.push_back(c);
            pending = true;
        }
    }
    if (pending) {
        if (!current.empty() && current.back() == '\r') current.pop_back();
        lines.push_back(current);
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    if (!FileExists(path)) return std::nullopt;  // a folder is no file
    try {
        std::ifstream in(FileSystemName(path), std::ios::binary);
        if (!in) return std::nullopt;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reaching the end of the file is expected here, so only a real read error, bad(), counts
        // as failure.
        if (in.bad()) return std::nullopt;
        return SplitLines(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without making
        // progress.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; some file systems cannot sync a folder, which is no error.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "name" gives ".", "/name" gives "/", and "a/b/c" gives "a/b".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteLinesAtomic(const std::string& modelPath, const std::vector<std::string>& lines,
                      const char* lineEnd) {
    const std::string path = FileSystemName(modelPath);
    const std::string temp = path + ".tmp";
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
    // A stray temporary file (an interrupted save) goes first; whatever takes its name
    // then, even a link planted there, is never written through.
    ::unlink(temp.c_str());
    // O_EXCL refuses any existing name, and O_NOFOLLOW refuses a link.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own failure also fails the save.
    ok = ::close(fd) == 0 && ok;
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
    return out;
}

// The explicit length of 3 keeps the NUL, which a plain literal would end at.
bool IsOneLine(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

bool ParseDecimalLine(std::string_view line, int& value) {
    if (line.empty()) return false;
    int parsed = 0;
    const char* last = line.data() + line.size();
    const auto [ptr, ec] = std::from_chars(line.data(), last, parsed, 10);
    // Text after the digits, as in "12x", fails the parse, and from_chars reports a value outside
    // int's range as an error.
    if (ec != std::errc() || ptr != last) return false;
    value = parsed;
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts as one.
    return ::stat(FileSystemName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace platform
