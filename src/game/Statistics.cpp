/*
 * Keeps the local player's four game counters: bounded additions, reading them from a four-line
 * decimal file, and writing them back.
 */
#include "game/Statistics.h"

#include <limits>

#include "platform/TextFile.h"

void AddToCounter(int& counter, int amount) {
    constexpr int limit = std::numeric_limits<int>::max();
    // The test amount > limit - counter never forms a sum past INT_MAX: INT_MAX - 1 plus 5 gives
    // INT_MAX.
    counter = amount > limit - counter ? limit : counter + amount;
}

std::optional<Statistics> TryReadStatisticsFile(const std::string& path) {
    auto lines = platform::ReadLines(path);
    // Lines after the fourth are ignored.
    if (!lines || lines->size() < 4) return std::nullopt;
    using platform::ParseDecimalLine;
    Statistics read;
    if (!ParseDecimalLine((*lines)[0], read.Played) || !ParseDecimalLine((*lines)[1], read.PigsGiven) ||
        !ParseDecimalLine((*lines)[2], read.Won) || !ParseDecimalLine((*lines)[3], read.Lost))
        return std::nullopt;
    if (read.Played < 0 || read.PigsGiven < 0 || read.Won < 0 || read.Lost < 0) return std::nullopt;
    return read;
}

Statistics ReadStatisticsFile(const std::string& path) {
    return TryReadStatisticsFile(path).value_or(Statistics{});
}

bool WriteStatisticsFile(const std::string& path, const Statistics& s) {
    return platform::WriteLinesAtomic(path, {std::to_string(s.Played), std::to_string(s.PigsGiven),
                                             std::to_string(s.Won), std::to_string(s.Lost)});
}
