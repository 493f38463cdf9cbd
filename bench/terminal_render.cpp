// SPDX-License-Identifier: GPL-2.0-or-later
// How long the terminal takes to draw one frame at 160 x 50: the graphics screen through chafa
// (whole, and after one card turns) in 16 colours and in truecolour, and the text console.
// Prints the median and the slowest of many frames; the aim is under 10 ms. Not a test.
// Usage: terminal_render [FRAMES]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices/terminal/console_text.h"
#include "platform/devices/terminal/picture.h"
#include "platform/run_tools/png.h"
#include "platform/state/screen.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr terminal::TerminalSize kSize{160, 50};

struct Shots {
  Raster board{};
  Raster turned{};
  Palette palette{};
};

// The game's own pictures: a headless run at level 0 that deals, then turns the first card.
Shots TakeShots() {
  std::string folder = "/tmp/tolimoza-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) std::exit(1);
  const std::string command = "cd " + folder +
                              " && : > result.dat && printf '\"0\" enter shot:board.png enter "
                              "shot:turned.png esc \"x\"' > keys.txt && '" TOLIMOZA_BINARY
                              "' --headless --keys=keys.txt >/dev/null";
  Shots shots;
  std::string error;
  if (std::system(command.c_str()) != 0 ||
      !ReadPng(folder + "/board.png", shots.board, shots.palette, error) ||
      !ReadPng(folder + "/turned.png", shots.turned, shots.palette, error)) {
    std::fprintf(stderr, "terminal_render: no pictures of the game (%s)\n", error.c_str());
    std::exit(1);
  }
  std::filesystem::remove_all(folder);
  return shots;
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

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const Shots shots = TakeShots();
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  ChafaTermInfo* info = terminal::TermInfoFor(environment);

  std::printf("One frame at %d x %d, median of %d (chafa on %d threads):\n", kSize.columns,
              kSize.rows, frames, chafa_get_n_actual_threads());
  for (const bool truecolour : {false, true}) {
    terminal::Picture picture({terminal::GraphicsMode::Symbols, truecolour}, info);
    const char* colours = truecolour ? "truecolour" : "16 colours";
    Print((std::string("the board, whole, ") + colours).c_str(),
          Measure(
              frames, [&] { picture.Fit(kSize); },
              [&] { return picture.Render(shots.board, shots.palette); }));
    Print((std::string("a card turned, ") + colours).c_str(),
          Measure(
              frames,
              [&] {
                picture.Fit(kSize);
                picture.Render(shots.board, shots.palette);
              },
              [&] { return picture.Render(shots.turned, shots.palette); }));
  }
  Console console;
  for (std::size_t i = 0; i < console.cells.size(); ++i) {
    console.cells[i] = {static_cast<std::uint8_t>(0xB2 - i % 3), static_cast<std::uint8_t>(i % 16)};
  }
  Print("the text console, every cell changing",
        Measure(
            frames, [] {},
            [&] { return terminal::ConsoleText(console, kSize.columns, kSize.rows); }));
  chafa_term_info_unref(info);
  std::printf("The aim: a whole frame under 10 ms.\n");
}
