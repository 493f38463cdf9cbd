// SPDX-License-Identifier: GPL-2.0-or-later
// How long the terminal takes to draw one frame at 160 x 50: the graphics screen in symbols
// (whole, and after one card turns) in 16 colours and in truecolour, as sixel and kitty images
// for cells of 6 x 13 pixels, and the text console. Prints the median and the slowest of many
// frames; the aim is a whole board within 5 ms and a card turned within 1 ms in symbols. The
// screens are the game's own, played in this process on the headless device. Not a test.
// Usage: terminal_render [FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/tolimoza.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/picture.h"
#include "platform/run/run.h"
#include "platform/run_tools/keyscript.h"
#include "platform/state/screen.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr terminal::TerminalSize kSize{160, 50};

struct Shots {
  Screen board{};
  Screen turned{};
  Palette palette{};
};

// The game at level 0 deals, then turns the first card: the screen as the game then waits for
// its next key each time.
void PlayForShots(const std::function<void(const Shots&)>& measure) {
  static HeadlessDevice device;
  BeginRun(device);
  std::string error;
  std::optional<KeyScript> keys = ParseKeyScript("\"0\" enter enter esc", error);
  TypeKeyScript(std::move(*keys));
  static Shots shots;
  OnKeyWait([measure](std::size_t taken) {
    if (taken == 2) shots.board = TheScreen();
    if (taken != 3) return;
    shots.turned = TheScreen();
    shots.palette = CurrentPalette();
    measure(shots);
    std::exit(0);
  });
  tolimoza::MainSequence();
}

struct Timing {
  double medianMs;
  double slowestMs;
  std::size_t bytes;
};

// frame() draws one frame and gives its output; prepare() runs before each, untimed.
Timing Measure(int frames, const std::function<void()>& prepare,
               const std::function<std::string()>& frame) {
  std::vector<double> ms;
  std::size_t bytes = 0;
  for (int i = 0; i < frames; ++i) {
    prepare();
    const auto start = Clock::now();
    bytes = frame().size();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back(), bytes};
}

void Print(const char* what, const Timing& timing) {
  std::printf("  %-40s %7.2f ms  (slowest %6.2f ms)  %7zu bytes\n", what, timing.medianMs,
              timing.slowestMs, timing.bytes);
}

void MeasureAll(int frames, const Shots& shots) {
  std::printf("One frame at %d x %d, median of %d:\n", kSize.columns, kSize.rows, frames);
  for (const bool truecolour : {false, true}) {
    terminal::Picture picture({terminal::GraphicsMode::Symbols, truecolour, true, false});
    const char* colours = truecolour ? "truecolour" : "16 colours";
    // The first frame learns the symbols of the game's looks; a run keeps them.
    picture.Fit(kSize);
    picture.Render(shots.board, shots.palette);
    Print((std::string("symbols, the board whole, ") + colours).c_str(),
          Measure(
              frames, [&] { picture.Fit(kSize); },
              [&] { return picture.Render(shots.board, shots.palette); }));
    Print((std::string("symbols, a card turned, ") + colours).c_str(),
          Measure(
              frames,
              [&] {
                picture.Fit(kSize);
                picture.Render(shots.board, shots.palette);
              },
              [&] { return picture.Render(shots.turned, shots.palette); }));
  }
  // xterm's default font: cells of 6 x 13 pixels.
  const terminal::TerminalSize pixels{kSize.columns, kSize.rows, 6 * kSize.columns,
                                      13 * kSize.rows};
  for (const auto& [graphics, name] : {std::pair{terminal::GraphicsMode::Sixel, "sixel"},
                                       std::pair{terminal::GraphicsMode::Kitty, "kitty"}}) {
    terminal::Picture picture({graphics, true, true, false});
    picture.Fit(pixels);
    Print((std::string(name) + ", the board whole (6 x 13 cells)").c_str(),
          Measure(
              frames, [&] { picture.Fit(pixels); },
              [&] { return picture.Render(shots.board, shots.palette); }));
  }
  Console console;
  for (std::size_t i = 0; i < console.cells.size(); ++i) {
    console.cells[i] = {static_cast<std::uint8_t>(0xB2 - i % 3), static_cast<std::uint8_t>(i % 16)};
  }
  Print("the text console, every cell changing",
        Measure(
            frames, [] {},
            [&] { return terminal::ConsoleText(console, kSize.columns, kSize.rows); }));
  std::printf("The aim in symbols: the whole board within 5 ms, a card turned within 1 ms.\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  PlayForShots([frames](const Shots& shots) { MeasureAll(frames, shots); });
}
