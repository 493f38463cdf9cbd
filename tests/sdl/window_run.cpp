// SPDX-License-Identifier: GPL-2.0-or-later
// The window tests' fixture: one X server per test, stopped with it, and a folder per test that
// is kept when the test fails, for a look at the screenshots.
#include "window_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace window_run {
namespace {

// Runs the game's binary headless or in a window on a private X server and gives the tests its
// files, pixels and exit status. SetUp comes first: the folders hang off root_, and the window
// helpers need the running server. What a window shows is awaited by PollUntil, which repeats a
// search or capture until it satisfies a predicate or time runs out. The deal helpers use headless
// runs alone, scripting the clock to find a start whose cards hold still.
constexpr int kPollMs = 50;
constexpr int kRunMs = 30'000;

}  // namespace

// A skip or failed assertion returns at once, and TearDown still runs, so it can meet an empty
// root_.
void WindowRunTest::SetUp() {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
    if (!desktop::Installed(tool)) {
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps test installs it)";
    }
  }
  const char* binary = std::getenv("TOLIMOZA_BINARY");
  ASSERT_NE(binary, nullptr) << "TOLIMOZA_BINARY names the game to test";
  binary_ = binary;
  std::string error;
  ASSERT_TRUE(xvfb_.Start(error)) << error;
  // mkdtemp replaces the X's inside this string, so root_ is taken from it only after success.
  std::string pattern = ::testing::TempDir() + "tolimoza-window-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
}

void WindowRunTest::UseScreen(int width, int height, int depth) {
  // Windows already open lose their display here, so a test calls this before StartWindow.
  xvfb_.Stop();
  std::string error;
  ASSERT_TRUE(xvfb_.Start(
      error, std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth)))
      << error;
  screenWidth_ = width;
  screenHeight_ = height;
}

void WindowRunTest::TearDown() {
  xvfb_.Stop();
  if (root_.empty()) return;
  if (HasFailure()) {
    std::cerr << "the runs' folders are kept in " << root_ << "\n";
  } else {
    std::filesystem::remove_all(root_);
  }
}

std::string WindowRunTest::GameFolder(const std::string& name, const std::string& scores) {
  const std::string dir = root_ + "/" + name;
  std::filesystem::create_directories(dir);
  WriteFile(dir + "/result.dat", scores);
  return dir;
}

void WindowRunTest::WriteFile(const std::string& path, const std::string& text) {
  // Binary mode keeps bytes such as \r\n and \x1A as given. The temporary stream closes at the end
  // of the statement, before a run started next reads the file.
  std::ofstream(path, std::ios::binary) << text;
}

// A file that does not exist reads as empty, so a recording can be polled before the game has
// created it.
std::string WindowRunTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int WindowRunTest::Headless(const std::string& dir, const std::vector<std::string>& options) {
  std::vector<std::string> argv = {binary_, "--headless"};
  argv.insert(argv.end(), options.begin(), options.end());
  desktop::Child child(argv, {}, dir, dir + "/headless-output.txt");
  return child.Wait(kRunMs);
}

std::vector<std::string> WindowRunTest::PairedCard(const std::string& dir, std::uint32_t start) {
  // Cells count row by row on a board six wide, and cell 0 is the first card itself. Cell 8 gives
  // 8 % 6 = 2 steps right and 8 / 6 = 1 down.
  for (int cell = 1; cell < 36; ++cell) {
    std::vector<std::string> steps(cell % 6, "Right");
    steps.insert(steps.end(), cell / 6, "Down");
    // The first enter confirms the level and the second turns the top left card; the enter added
    // after the steps turns the candidate.
    std::string script = TimeOfDay(start) + " \"1\" enter enter";
    for (const std::string& step : steps) script += step == "Right" ? " right" : " down";
    WriteFile(dir + "/pair.keys", script + " enter");
    Headless(dir, {"--keys=pair.keys", "--sound-log=pair.log"});
    // The tune of a pair opens at 500 Hz, a pitch no step or card makes.
    if (ReadFile(dir + "/pair.log").find(" 500\n") != std::string::npos) return steps;
  }
  return {};
}

std::unique_ptr<desktop::Child> WindowRunTest::StartWindow(
    const std::string& dir, const std::vector<std::string>& options,
    const std::vector<std::string>& environment) {
  std::vector<std::string> argv = {binary_};
  argv.insert(argv.end(), options.begin(), options.end());
  std::vector<std::string> env = {xvfb_.DisplayVariable(), "WAYLAND_DISPLAY",
                                  "SDL_VIDEODRIVER=x11"};
  env.insert(env.end(), environment.begin(), environment.end());
  // The player's own settings neither change a test's window nor take what a test changes.
  const bool ownConfig = std::any_of(environment.begin(), environment.end(), [](const auto& e) {
    return e.rfind("XDG_CONFIG_HOME=", 0) == 0;
  });
  if (!ownConfig) env.push_back("XDG_CONFIG_HOME=" + ConfigFolder());
  return std::make_unique<desktop::Child>(argv, env, dir, dir + "/window-output.txt");
}

std::vector<std::string> WindowRunTest::X(std::vector<std::string> command) const {
  std::istringstream lines(desktop::Output(command, {xvfb_.DisplayVariable()}));
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  return out;
}

std::string WindowRunTest::FindWindow() {
  std::vector<std::string> found;
  PollUntil(
      [&] {
        // The anchors accept only a window with exactly this title. The assignment keeps the last
        // result, so found tells success from timeout.
        return !(found = X({"xdotool", "search", "--name", "^tolimoza$"})).empty();
      },
      kRunMs);
  return found.empty() ? std::string() : found.front();
}

desktop::RgbImage WindowRunTest::Capture(const std::string& window) {
  desktop::RgbImage image;
  std::string error;
  desktop::ReadXwd(desktop::Output({"xwd", "-silent", "-id", window}, {xvfb_.DisplayVariable()}),
                   image, error);
  return image;
}

desktop::RgbImage WindowRunTest::CaptureUntil(
    const std::string& window, const std::function<bool(const desktop::RgbImage&)>& wanted,
    int timeoutMs) {
  desktop::RgbImage image;
  // The predicate stores each capture before judging it, so after a timeout the caller still has
  // the last picture to compare.
  PollUntil([&] { return wanted(image = Capture(window)); }, timeoutMs);
  return image;
}

bool WindowRunTest::PollUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tested before the deadline, so it runs at least once even with a timeout of
  // 0. A slow check is not interrupted and can outlast the limit.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return true;
}

void WindowRunTest::PressKeys(const std::string& window, const std::vector<std::string>& keys) {
  // Without a window argument, xdotool's key command types into the focused window, so focus must
  // come first.
  X({"xdotool", "windowfocus", window});
  std::vector<std::string> command = {"xdotool", "key", "--delay", "40"};
  command.insert(command.end(), keys.begin(), keys.end());
  X(command);
}

void WindowRunTest::TypeText(const std::string& window, const std::string& text) {
  X({"xdotool", "windowfocus", window});
  X({"xdotool", "type", "--delay", "60", text});
}

void WindowRunTest::Click(const std::string& window, int x, int y) {
  // The click lands wherever the pointer is, so the move has to finish before it.
  X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y)});
  X({"xdotool", "click", "1"});
}

// Each shot is taken before the step to the next card. The PNG bytes are joined undecoded, since
// deals are only compared for equality.
std::string WindowRunTest::DealAt(const std::string& dir, std::uint32_t hundredths, char level) {
  std::string script = TimeOfDay(hundredths) + " \"" + level + "\" enter enter";
  for (int shot = 0; shot < 6; ++shot) {
    script += " shot:card" + std::to_string(shot) + ".png right enter";
  }
  WriteFile(dir + "/probe.keys", script);
  Headless(dir, {"--keys=probe.keys"});
  std::string deal;
  for (int shot = 0; shot < 6; ++shot) {
    deal += ReadFile(dir + "/card" + std::to_string(shot) + ".png");
  }
  return deal;
}

std::optional<std::uint32_t> WindowRunTest::StableStart(const std::string& dir, char level) {
  constexpr std::uint32_t kNoon = 12 * 360'000;
  constexpr int kSteady = 5;
  std::vector<std::string> deals;
  for (std::uint32_t h = kNoon; h < kNoon + 40; ++h) deals.push_back(DealAt(dir, h, level));
  // Index 0 has no predecessor to show a change, and i stops at 35 so that five deals remain. If
  // deals 0 to 2 match and 3 to 7 share another deal, the result is noon plus 3 hundredths.
  for (std::size_t i = 1; i + kSteady <= deals.size(); ++i) {
    if (deals[i] == deals[i - 1]) continue;
    bool steady = true;
    for (std::size_t j = i; j < i + kSteady; ++j) steady = steady && deals[j] == deals[i];
    if (steady) return kNoon + static_cast<std::uint32_t>(i);
  }
  return std::nullopt;
}

// For example, 4,320,003 hundredths become time-of-day:12:00:00.03.
std::string WindowRunTest::TimeOfDay(std::uint32_t h) {
  char text[40];
  std::snprintf(text, sizeof text, "time-of-day:%02u:%02u:%02u.%02u", h / 360'000, h / 6'000 % 60,
                h / 100 % 60, h % 100);
  return text;
}

bool SameTable(const desktop::RgbImage& shown, const desktop::RgbImage& expected) {
  if (shown.width != expected.width || shown.height != expected.height) return false;
  // Both bounds are inclusive, so the pictures must be at least 603 by 303 pixels. Three bytes are
  // compared per pixel.
  for (int y = 219; y <= 302; ++y) {
    for (int x = 200; x <= 602; ++x) {
      if (!std::equal(shown.At(x, y), shown.At(x, y) + 3, expected.At(x, y))) return false;
    }
  }
  return true;
}

}  // namespace window_run
