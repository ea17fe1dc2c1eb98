#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The entry names of a zip archive as its central directory stores them: the bytes and the
// length as they are. (libzip hands out a name that is not UTF-8 converted from CP437, so
// control bytes come back as symbols, and cut at a NUL.) Nothing when the directory cannot be
// found or read whole.
std::optional<std::vector<std::string>> RawEntryNames(const std::string& archive);

} // namespace platform
