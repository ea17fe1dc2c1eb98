#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The entry names of every central directory a zip archive holds, as each stores them: the
// bytes and the length as they are. (libzip hands out a name that is not UTF-8 converted from
// CP437, so control bytes come back as symbols, and a NUL as a blank.) An archive may hold
// more than one end record, each naming a directory, and libzip reads the files from one of
// them. Directories that cannot be read whole are left out; at most 64 end records are read.
std::vector<std::vector<std::string>> RawDirectories(const std::string& archive);

} // namespace platform
