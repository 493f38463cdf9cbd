// SPDX-License-Identifier: GPL-2.0-or-later
// The table of best scores as "result.dat" holds it: three entries, read by the file's reading
// rules and written back in its format, and the rule by which new points take an entry's place.
// HighScores is their one user in the game; the tests and the fuzzer check these very procedures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/files.h"

namespace marcador {

inline constexpr std::uint16_t kNameLength = 35;
inline constexpr std::size_t kEntryCount = 3;
inline constexpr std::string_view kScoreFile = "result.dat";

// One entry of the table. The name ends at its first NUL, or fills all 35 characters.
struct ScoreEntry {
  std::array<char, kNameLength> name;
  std::uint16_t points;
};

using Table = std::array<ScoreEntry, kEntryCount>;

// The characters of the name before its NUL.
std::string_view NameOf(const ScoreEntry& entry);
// The next entry of the open file.
void ReadEntry(platform::FileHandle handle, ScoreEntry& entry);
// The whole table of the file.
Table ReadTable(std::string_view fileName = kScoreFile);
// The table as the file's new content: three lines, then the end mark.
void WriteTable(const Table& table, std::string_view fileName = kScoreFile);
// The new entry replaces the first entry, in file order, whose points are lower, if there is one.
void PlaceScore(Table& table, const ScoreEntry& placed);

}  // namespace marcador
