// SPDX-License-Identifier: GPL-2.0-or-later
// Running the program as a subprocess and reading back what it wrote.
#include "tests/support/game_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/run_tools/png.h"
#include "platform/state/font.h"

namespace testing_support {
namespace {

// Starts the program under test through the shell, in a folder made for that run, and gathers what
// it leaves there into a GameRun. Keys and an optional result.dat are written before the start.
// The output names in the command line are the same names read back afterwards, so both must
// change together. Text in a picture is recovered by comparing the pixels of each cell with the
// font, and tones come from pairing each sound log entry with the next.
std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteWhole(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Single quotes stop the shell from expanding anything. A quote in the text closes the string,
// adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

GameRun RunGame(const RunSetup& setup) {
  GameRun run;
  const char* binary = std::getenv("TOLIMOZA_BINARY");
  EXPECT_NE(binary, nullptr) << "TOLIMOZA_BINARY names the program under test";
  // EXPECT_NE records a failure but goes on, so this return keeps the null pointer out of Quoted.
  // The caller then gets exit status -1 and no screenshot.
  if (binary == nullptr) return run;
  std::string folder = testing::TempDir() + "tolimoza-run-XXXXXX";
  // mkdtemp replaces the X's in place, so folder holds the real name only after this call.
  EXPECT_NE(mkdtemp(folder.data()), nullptr);
  run.folder = folder;
  WriteWhole(folder + "/keys.txt", setup.keys);
  if (setup.resultDat) WriteWhole(folder + "/result.dat", *setup.resultDat);

  // The cd comes first so that the relative names land in the run's folder; a relative path to the
  // binary would be resolved from there too.
  std::string command = "cd " + Quoted(folder) + " && " + Quoted(binary) +
                        " --headless --keys=keys.txt --screenshot=screen.png"
                        " --sound-log=sound.log --text-dump=text.txt";
  for (const std::string& argument : setup.extraArguments) command += " " + Quoted(argument);
  command += " >stdout.txt 2>stderr.txt </dev/null";
  const int status = std::system(command.c_str());
  // The status is the shell's, so a failed cd also shows up here as a non-zero exit.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  run.standardOutput = ReadWhole(folder + "/stdout.txt").value_or("");
  run.standardError = ReadWhole(folder + "/stderr.txt").value_or("");
  std::istringstream log(ReadWhole(folder + "/sound.log").value_or(""));
  std::int64_t ms = 0;
  unsigned hz = 0;
  while (log >> ms >> hz) run.soundLog.emplace_back(ms, static_cast<std::uint16_t>(hz));
  std::istringstream dump(ReadWhole(folder + "/text.txt").value_or(""));
  for (std::string row; std::getline(dump, row);) run.textDump.push_back(row);
  run.screenshot = std::make_unique<platform::Raster>();
  std::string error;
  if (!platform::ReadPng(folder + "/screen.png", *run.screenshot, run.palette, error)) {
    run.screenshot.reset();
  }
  run.resultDat = ReadWhole(folder + "/result.dat");
  return run;
}

std::string GameRun::TextAt(int row, int column, int length) const {
  return testing_support::TextAt(*screenshot, row, column, length);
}

GameRun RunGame(const std::string& keys) {
  return RunGame(RunSetup{keys, std::nullopt, {}});
}

std::unique_ptr<platform::Raster> LoadScreenshot(const std::string& path) {
  auto picture = std::make_unique<platform::Raster>();
  platform::Palette palette;
  std::string error;
  if (!platform::ReadPng(path, *picture, palette, error)) return nullptr;
  return picture;
}

std::string TextAt(const platform::Raster& picture, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    platform::Glyph shown{};
    for (int y = 0; y < platform::kGlyphHeight; ++y) {
      for (int x = 0; x < platform::kGlyphWidth; ++x) {
        const int px = (c - 1) * platform::kGlyphWidth + x;
        const int py = (row - 1) * platform::kGlyphHeight + y;
        // Any colour but 0 counts as ink. With 8 x 14 glyphs, the cell at row 2, column 3 starts
        // at pixel (16, 14).
        if (picture[py * platform::kScreenWidth + px] != 0) {
          shown[y] |= static_cast<std::uint8_t>(0x80 >> x);
        }
      }
    }
    char found = '?';
    for (int code = 32; code < 256 && found == '?'; ++code) {
      if (platform::kFont[code] == shown) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

std::vector<Tone> Tones(const std::vector<std::pair<std::int64_t, std::uint16_t>>& soundLog) {
  std::vector<Tone> tones;
  for (std::size_t i = 0; i < soundLog.size(); ++i) {
    if (soundLog[i].second == 0) continue;
    // A tone lasts until the next entry: (100, 440), (150, 0) gives 50 ms at 440 Hz. A tone in the
    // last entry has no known end and gets length 0.
    const std::int64_t endMs = i + 1 < soundLog.size() ? soundLog[i + 1].first : soundLog[i].first;
    tones.push_back({soundLog[i].first, endMs - soundLog[i].first, soundLog[i].second});
  }
  return tones;
}

}  // namespace testing_support
