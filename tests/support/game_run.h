// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs of the game as a player would make them: the program run headless in a folder of
// its own with a key script, and everything it left behind read back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/screen.h"

namespace testing_support {

struct GameRun {
  int exitStatus = -1;
  std::string standardOutput;
  std::string standardError;
  std::vector<std::pair<std::int64_t, std::uint16_t>> soundLog;  // (ms, hz)
  std::vector<std::string> textDump;                             // rows 1..25
  std::unique_ptr<platform::Raster> screenshot;                  // null when the run wrote none
  platform::Palette palette{};
  std::optional<std::string> resultDat;  // the table's file afterwards, if there is one
  std::string folder;                    // where the run took place

  std::uint8_t Pixel(int x, int y) const { return (*screenshot)[y * platform::kScreenWidth + x]; }
  // The text that the screenshot shows in graphics cells (row, column from 1) onwards: each
  // cell read back by its glyph, '?' for a cell that holds none.
  std::string TextAt(int row, int column, int length) const;
};

// Text shown in graphics cells of a picture, as GameRun::TextAt reads it.
std::string TextAt(const platform::Raster& picture, int row, int column, int length);
// A screenshot the run wrote, such as one a key script's shot: token asked for; null if none.
std::unique_ptr<platform::Raster> LoadScreenshot(const std::string& path);

struct RunSetup {
  std::string keys;                      // the key script
  std::optional<std::string> resultDat;  // "result.dat" in the folder before the run
  std::vector<std::string> extraArguments;
};

// Runs the program built beside the tests ($TOLIMOZA_BINARY) headless, with screenshot, sound log
// and text dump, in a fresh temporary folder.
GameRun RunGame(const RunSetup& setup);
GameRun RunGame(const std::string& keys);

// The tones of a sound log as (start ms, length ms, hz).
struct Tone {
  std::int64_t startMs;
  std::int64_t lengthMs;
  std::uint16_t hz;
  bool operator==(const Tone&) const = default;
};
std::vector<Tone> Tones(const std::vector<std::pair<std::int64_t, std::uint16_t>>& soundLog);

}  // namespace testing_support
