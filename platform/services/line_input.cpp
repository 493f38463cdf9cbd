// SPDX-License-Identifier: GPL-2.0-or-later
// Line input from the keyboard with echo on the console: ReadLine for names, and ReadNumber,
// which takes one word at a time of the current input line and converts it.
#include <array>

#include "platform/services/console.h"
#include "platform/services/keyboard.h"
#include "platform/state/number_words.h"
#include "platform/state/resets.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

constexpr std::uint16_t kMaxLine = 80;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDelete = 127;

// The line that ReadNumber takes its words from, and how far it has got.
std::array<char, kMaxLine> inputLine{};
std::uint16_t inputLength = 0;
std::uint16_t inputPosition = 0;

bool IsSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\x1A';
}

// Takes back the echo of the last character: the cursor goes back one cell (to the end of the
// row above when the echo had wrapped) and a blank is written there.
void EraseEcho() {
  Console& console = TheScreen().console;
  if (console.column > 1) {
    --console.column;
  } else if (console.row > 1) {
    console.column = kTextColumns;
    --console.row;
  } else {
    return;
  }
  console.cells[(console.row - 1) * kTextColumns + (console.column - 1)] = {' ', console.colour};
  ScreenChanged();
}

// Reads keys up to Enter with echo, keeping at most limit characters; gives how many it kept.
std::uint16_t EditLine(char* buffer, std::uint16_t limit) {
  std::uint16_t length = 0;
  TheScreen().console.reading = true;
  ScreenChanged();
  for (std::uint8_t code = ReadKey(); code != kEnter; code = ReadKey()) {
    if (code == kBackspace || code == kDelete) {
      if (length > 0) {
        --length;
        EraseEcho();
      }
    } else if (code >= ' ' && length < limit) {
      const char ch = static_cast<char>(code);
      buffer[length++] = ch;
      WriteString(std::string_view(&ch, 1));
    }
  }
  TheScreen().console.reading = false;
  ScreenChanged();
  return length;
}

}  // namespace

void ReadLine(char* buffer, std::uint16_t size) {
  const std::uint16_t length = EditLine(buffer, size < kMaxLine ? size : kMaxLine);
  if (length < size) buffer[length] = '\0';
  WriteLine();
}

std::uint16_t ReadNumber() {
  for (;;) {
    while (inputPosition < inputLength && IsSeparator(inputLine[inputPosition])) ++inputPosition;
    if (inputPosition < inputLength) break;
    inputLength = EditLine(inputLine.data(), kMaxLine);
    inputPosition = 0;
    WriteLine();
  }
  const std::uint16_t start = inputPosition;
  while (inputPosition < inputLength && !IsSeparator(inputLine[inputPosition])) ++inputPosition;
  return ConvertNumber(std::string_view(inputLine.data() + start, inputPosition - start));
}

void FlushKeyboard() {
  inputPosition = inputLength;
}

void ResetLineInput() {
  inputLength = 0;
  inputPosition = 0;
}

}  // namespace platform
