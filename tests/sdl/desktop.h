// SPDX-License-Identifier: GPL-2.0-or-later
// A desktop for tests of the real window: a private X server (Xvfb) on a free display, child
// processes started and stopped by the test, and captures of a window's pixels read from xwd.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// A child process; a child still running when it goes is killed.
class Child {
 public:
  // Starts argv[0] (found on PATH) in folder dir, with changes to its environment ("NAME=value"
  // sets a variable, "NAME" removes it), its output and errors going to the file output.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const std::string& dir, const std::string& output);
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  pid_t Pid() const { return pid_; }
  bool Running();
  // Its exit status once it has ended within timeoutMs; -1 if it had not, and was killed then.
  int Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// Runs a program to its end (at most timeoutMs) and gives what it wrote on standard output.
std::string Output(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, int timeoutMs = 20'000);

// Whether a program is installed.
bool Installed(const std::string& program);

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() { Stop(); }
  // Starts a server on a free display number with one screen of this size (WIDTHxHEIGHTxDEPTH);
  // false with the reason in error.
  bool Start(std::string& error, const std::string& screen = "1280x1024x24");
  void Stop();
  // "DISPLAY=:N", for a child's environment.
  std::string DisplayVariable() const { return "DISPLAY=:" + std::to_string(display_); }

 private:
  pid_t pid_ = -1;
  int display_ = -1;
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel, rows from the top
  bool operator==(const RgbImage&) const = default;
  const std::uint8_t* At(int x, int y) const { return &rgb[(y * width + x) * 3]; }
};

// Empty when the images are equal, else how they differ.
std::string Difference(const RgbImage& shown, const RgbImage& expected);

// An X window dump (xwd's format) of a 16- or 32-bit TrueColor visual; false with the reason
// when it is not.
bool ReadXwd(const std::string& bytes, RgbImage& image, std::string& error);
// The image with only the top bits of each channel (red, green, blue) that a screen keeps.
RgbImage KeptBits(RgbImage image, const int bits[3]);
// The screenshot PNG that the game writes, with its palette applied.
RgbImage ReadScreenshot(const std::string& path);

}  // namespace desktop
