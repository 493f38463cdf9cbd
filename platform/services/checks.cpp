// SPDX-License-Identifier: GPL-2.0-or-later
// Run-time checks: a failed one ends the program with one line on stderr and status 4.
#include "platform/services/checks.h"

#include <cstdio>

#include "platform/run/run.h"

namespace platform {

void RunTimeError(const char* what) {
  std::fprintf(stderr, "tolimoza: run-time error: %s\n", what);
  EndProgram(kExitRunTimeError);
}

std::uint16_t Add16(std::uint16_t a, std::uint16_t b) {
  const unsigned sum = unsigned{a} + unsigned{b};
  if (sum > 0xFFFF) RunTimeError("arithmetic overflow");
  return static_cast<std::uint16_t>(sum);
}

std::uint16_t Sub16(std::uint16_t a, std::uint16_t b) {
  if (b > a) RunTimeError("arithmetic overflow");
  return static_cast<std::uint16_t>(a - b);
}

std::uint16_t Mul16(std::uint16_t a, std::uint16_t b) {
  const unsigned product = unsigned{a} * unsigned{b};
  if (product > 0xFFFF) RunTimeError("arithmetic overflow");
  return static_cast<std::uint16_t>(product);
}

}  // namespace platform
