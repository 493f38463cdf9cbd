// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the whole game, headless, from the title screen to its end, driven by any key stream:
// it must end without a crash or a run-time error, with the points and moves within the rules
// and "result.dat" holding exactly three lines and the end mark.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "board/panel.h"
#include "fuzz/fuzz_support.h"
#include "game/tolimoza.h"
#include "platform/state/font.h"
#include "platform/state/screen.h"

namespace {

constexpr std::uint32_t kHundredthsPerDay = 24 * 60 * 60 * 100;
constexpr std::uint16_t kMostPoints = 18 * 3;  // every pair at level 2
constexpr std::uint16_t kMostMoves = 150;      // the allowance at level 2
constexpr std::size_t kNameLength = 35;
constexpr std::string_view kTable = "30 ANA\r\n20 LUIS\r\n10 PEPE\r\n\x1A";
// Whatever the game waits for after the fuzzer's keys, these end it: Enter ends a line being
// typed, "0" and Enter answer the title screen, Escape leaves a game under way, and Enter gives
// each name and each key that the one or two tables of its ending ask for.
constexpr std::string_view kEnding = "\r0\r\x1B\r\r\r\r";

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number shown in graphics cells from (row, column) on, read back by its glyphs; 65535 + 1
// when the cells show no digits.
unsigned ShownNumber(int row, int column) {
  const platform::Raster& raster = platform::TheScreen().raster;
  unsigned value = 0;
  int digits = 0;
  for (int c = column; c <= 80; ++c, ++digits) {
    int shown = -1;
    for (int code = '0'; code <= '9' && shown < 0; ++code) {
      bool same = true;
      for (int y = 0; y < platform::kGlyphHeight && same; ++y) {
        for (int x = 0; x < platform::kGlyphWidth && same; ++x) {
          const int pixel =
              raster[((row - 1) * platform::kGlyphHeight + y) * platform::kScreenWidth +
                     (c - 1) * platform::kGlyphWidth + x];
          same = (pixel != 0) == ((platform::kFont[code][y] & (0x80 >> x)) != 0);
        }
      }
      if (same) shown = code - '0';
    }
    if (shown < 0) break;
    value = value * 10 + static_cast<unsigned>(shown);
  }
  return digits == 0 ? 65536 : value;
}

// Three lines of digits (no leading zero), a blank, a name of at most 35 bytes and CR LF, then
// the end mark and nothing else.
bool IsWholeTable(std::string_view file) {
  for (int line = 0; line < 3; ++line) {
    const std::size_t blank = file.find(' ');
    if (blank == 0 || blank > 5 || blank == std::string_view::npos) return false;
    const std::string_view digits = file.substr(0, blank);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (digits.size() > 1 && digits[0] == '0') return false;
    const std::size_t end = file.find("\r\n");
    if (end == std::string_view::npos || end < blank || end - blank - 1 > kNameLength) return false;
    const std::string_view name = file.substr(blank + 1, end - blank - 1);
    if (name.find_first_of(std::string_view("\r\n\x1A\0", 4)) != std::string_view::npos)
      return false;
    file.remove_prefix(end + 2);
  }
  return file == "\x1A";
}

}  // namespace

// The input: four bytes for the time of day at the start (which chooses the deal), then keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::span<const std::uint8_t> bytes(data, size);
  const platform::DayHundredths timeOfDay =
      (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24) %
      kHundredthsPerDay;
  std::vector<platform::ScriptKey> keys = fuzzing::KeysFrom(bytes.subspan(4));
  for (const platform::ScriptKey& key : fuzzing::KeysFrom(kEnding)) keys.push_back(key);

  fuzzing::EnterScratchFolder();
  std::ofstream("result.dat", std::ios::binary) << kTable;
  // The game allocates its Board and keeps it to the end of the program; here a program's end
  // comes with each input.
  delete tolimoza::board;
  tolimoza::board = nullptr;
  fuzzing::FreshRun(timeOfDay);
  fuzzing::TypeKeys(std::move(keys));

  tolimoza::MainSequence();

  panel::Board* board = tolimoza::board;
  fuzzing::Require(board != nullptr, "the game ended without a board");
  fuzzing::Require(tolimoza::level <= 2, "a game at a level other than 0, 1 or 2");
  fuzzing::Require(tolimoza::pairsFound <= 18, "more than 18 pairs found");
  const std::uint16_t points = panel::BoardPoints(board);
  fuzzing::Require(points <= kMostPoints, "more than 54 points");
  fuzzing::Require(points == tolimoza::pairsFound * (tolimoza::level + 1),
                   "points that are not the pairs found times the points per pair");
  fuzzing::Require(ShownNumber(5, 13) == points, "the panel shows other points than scored");
  const unsigned movesShown = ShownNumber(7, 71);
  fuzzing::Require(movesShown <= panel::MoveAllowance(board) && movesShown <= kMostMoves,
                   "the panel shows more moves than allowed: the count wrapped below 0");
  fuzzing::Require(IsWholeTable(ReadWhole("result.dat")),
                   "result.dat is not three lines and the end mark");
  fuzzing::LeaveScratchFolder();
  return 0;
}
