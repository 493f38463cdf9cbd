// SPDX-License-Identifier: GPL-2.0-or-later
// Processes, the X server and window dumps for the desktop tests.
#include "desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/run_tools/png.h"

// Runs programs for the desktop tests and turns what they show into pixels that can be compared. A
// program starts by fork, gets its streams redirected and is then executed in a changed
// environment, while the parent keeps its pid until the process is reaped. Window dumps and the
// game's screenshots both become rows of 8-bit RGB triples, so one function compares them. For a
// screen of fewer colours the expected image must pass through KeptBits first, because ReadXwd
// leaves the missing low bits at zero.
extern char** environ;

namespace desktop {
namespace {

constexpr int kPollMs = 10;

// The pointers lead into the strings themselves, so the vector passed in must outlive the exec
// call unchanged. The null at the end marks the end of the list for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment with the changes: "NAME=value" sets a variable, "NAME" removes it.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string name = variable.substr(0, variable.find('='));
    bool changed = false;
    // Without '=' find gives npos and substr keeps the whole text, so "LANG=C" and "LANG" both
    // drop the inherited LANG.
    for (const std::string& c : changes) changed = changed || c.substr(0, c.find('=')) == name;
    if (!changed) all.push_back(variable);
  }
  for (const std::string& c : changes) {
    if (c.find('=') != std::string::npos) all.push_back(c);
  }
  return all;
}

// In the child: the program, or status 127 when it cannot run.
[[noreturn]] void Exec(std::vector<std::string> argv, const std::vector<std::string>& environment) {
  std::vector<std::string> env = Environment(environment);
  // The program is looked up on the caller's PATH, not on one set in env. The call returns only on
  // failure; _exit then ends the child without flushing stdio buffers copied from the parent.
  execvpe(argv[0].c_str(), Pointers(argv).data(), Pointers(env).data());
  _exit(127);
}

// Where char is signed, a byte of 0xFF without the cast would widen to 0xFFFFFFFF and spoil the
// higher bytes. Bytes 00 00 01 04 give 260.
std::uint32_t Big32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

// The number of zero bits below the mask: 0xF800 gives 11. The test for zero keeps an empty mask
// from looping forever.
int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const std::string& dir, const std::string& output) {
  pid_ = fork();
  if (pid_ != 0) return;
  // Opened before chdir, so a relative output path counts from the test's own folder and not from
  // dir.
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0 || chdir(dir.c_str()) != 0) _exit(127);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  Exec(argv, environment);
}

Child::~Child() {
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// Reaps the child as soon as it has ended and keeps its status, so the pid is not waited for
// twice. An end by signal becomes 128 plus its number: SIGKILL, 9, gives 137.
bool Child::Running() {
  if (pid_ <= 0 || status_ != -1) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

int Child::Wait(int timeoutMs) {
  // Time is counted in sleeps, so the real limit is a little longer; a timeout of 0 still checks
  // once.
  for (int waited = 0; Running(); waited += kPollMs) {
    if (waited >= timeoutMs) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      status_ = -1;
      // A status of -1 also stands for "not ended yet", so the pid must go too, or the destructor
      // would treat the reaped child as running.
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return status_;
}

std::string Output(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, int timeoutMs) {
  char path[] = "/tmp/tolimoza-output-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  {
    Child child(argv, environment, ".", path);
    child.Wait(timeoutMs);
  }
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  unlink(path);
  return text;
}

bool Installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // The last entry has no colon, so min ends it at the string's end: in "/usr/bin:/bin" the
    // entries end at 8 and 13, and start becomes 14, which stops the loop.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool Xvfb::Start(std::string& error, const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) {
    error = "no pipe";
    return false;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    // The server picks a free display and writes its number to the pipe once it accepts clients;
    // -noreset keeps it up between one game's window and the next.
    Exec({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten",
          "tcp", "-noreset"},
         {});
  }
  // With the parent's write end still open, the read below would wait forever if the server exited
  // without writing a number.
  close(ready[1]);
  std::string number;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) {
    error = "Xvfb did not start";
    Stop();
    return false;
  }
  display_ = std::atoi(number.c_str());
  return true;
}

void Xvfb::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // Makes a later Stop, such as the destructor's, do nothing.
  pid_ = -1;
}

bool ReadXwd(const std::string& bytes, RgbImage& image, std::string& error) {
  constexpr std::size_t kHeaderWords = 25;
  constexpr std::size_t kColourBytes = 12;
  if (bytes.size() < kHeaderWords * 4) {
    error = "too short for a window dump";
    return false;
  }
  const auto word = [&](std::size_t i) { return Big32(bytes, i * 4); };
  const std::uint32_t headerSize = word(0);
  const std::uint32_t format = word(2);
  const std::uint32_t width = word(4);
  const std::uint32_t height = word(5);
  const bool msbFirst = word(7) == 1;
  const std::uint32_t bitsPerPixel = word(11);
  const std::uint32_t bytesPerLine = word(12);
  const std::uint32_t masks[3] = {word(14), word(15), word(16)};
  // Pixels follow the header and the colour table: a 120-byte header and 256 colours put them at
  // 120 + 256 * 12 = 3192.
  const std::size_t data = headerSize + word(19) * kColourBytes;
  if (format != 2 || (bitsPerPixel != 16 && bitsPerPixel != 32) ||
      data + std::size_t{bytesPerLine} * height > bytes.size()) {
    error = "not a 16- or 32-bit ZPixmap window dump";
    return false;
  }
  const std::size_t pixelBytes = bitsPerPixel / 8;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.assign(std::size_t{width} * height * 3, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = data + std::size_t{y} * bytesPerLine + x * pixelBytes;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < pixelBytes; ++i) {
        const std::size_t byte = msbFirst ? i : pixelBytes - 1 - i;
        pixel = pixel << 8 | static_cast<std::uint8_t>(bytes[at + byte]);
      }
      for (int channel = 0; channel < 3; ++channel) {
        // A channel of fewer than 8 bits is its value's top bits, as a screen of fewer colours
        // keeps them.
        const std::uint32_t mask = masks[channel];
        // With mask 0xF800 there are 5 bits, so a full channel of 31 becomes 31 << 3 = 248.
        const int bits = std::popcount(mask);
        image.rgb[(std::size_t{y} * width + x) * 3 + channel] =
            static_cast<std::uint8_t>(((pixel & mask) >> Shift(mask)) << (8 - bits));
      }
    }
  }
  return true;
}

RgbImage KeptBits(RgbImage image, const int bits[3]) {
  for (std::size_t i = 0; i < image.rgb.size(); ++i) {
    // Five kept bits turn 255 into 248, the same value ReadXwd gives for a full 5-bit channel.
    image.rgb[i] = static_cast<std::uint8_t>(image.rgb[i] & (0xFF << (8 - bits[i % 3])));
  }
  return image;
}

std::string Difference(const RgbImage& shown, const RgbImage& expected) {
  // Sizes come first because At works out its offset from each image's own width.
  if (shown.width != expected.width || shown.height != expected.height) {
    return std::to_string(shown.width) + " x " + std::to_string(shown.height) + " instead of " +
           std::to_string(expected.width) + " x " + std::to_string(expected.height);
  }
  int differing = 0;
  std::string first;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (std::equal(shown.At(x, y), shown.At(x, y) + 3, expected.At(x, y))) continue;
      if (differing++ == 0)
        first = " (the first at " + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ" + first;
}

RgbImage ReadScreenshot(const std::string& path) {
  platform::Raster pixels{};
  platform::Palette palette{};
  std::string error;
  RgbImage image;
  // A failed read gives a 0 x 0 image, which Difference reports as a wrong size against a real
  // capture.
  if (!platform::ReadPng(path, pixels, palette, error)) return image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  for (const std::uint8_t colour : pixels) {
    const platform::Rgb& rgb = palette[colour & 0x0F];
    image.rgb.insert(image.rgb.end(), {rgb.red, rgb.green, rgb.blue});
  }
  return image;
}

}  // namespace desktop
