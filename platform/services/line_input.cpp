// SPDX-License-Identifier: GPL-2.0-or-later
// Line input from the keyboard with echo on the console: ReadLine for names, and ReadNumber,
// which takes one word at a time of the current input line and converts it.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/services/console.h"
#include "platform/services/keyboard.h"
#include "platform/state/line_editing.h"
#include "platform/state/number_words.h"
#include "platform/state/resets.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

constexpr std::uint16_t kMaxLine = 80;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kEscape = 27;

// The line that ReadNumber takes its words from, and how far it has got.
std::array<char, kMaxLine> inputLine{};
std::uint16_t inputLength = 0;
std::uint16_t inputPosition = 0;

bool IsSeparator(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\x1A';
}

// The echo on the console: each character at the cursor; an erased one taken back, the cursor
// going back one cell (to the end of the row above when the echo had wrapped) and a blank written
// there.
class ConsoleEcho : public LineEcho {
 public:
  void Add(char ch) override { WriteString(std::string_view(&ch, 1)); }
  void EraseLast() override {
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
  // The run loop shows the console's cursor while the console is the screen.
  void ShowCursor(bool shown) override {
    TheScreen().console.reading = shown;
    ScreenChanged();
  }
};

std::uint16_t Limit(std::uint16_t size) {
  return size < kMaxLine ? size : kMaxLine;
}

// The length of the text that buffer holds: up to its NUL, or all of size.
std::uint16_t HeldLength(const char* buffer, std::uint16_t size) {
  std::uint16_t length = 0;
  while (length < size && buffer[length] != '\0') ++length;
  return length;
}

// Reads a line into the input line that ReadNumber takes its words from; false on Escape.
bool ReadInputLine(bool escapeEnds) {
  ConsoleEcho echo;
  LineEnd end = LineEnd::Enter;
  inputLength = EditLine(inputLine.data(), kMaxLine, 0, echo, escapeEnds, end);
  inputPosition = 0;
  if (end == LineEnd::Escape) {
    inputLength = 0;
    return false;
  }
  WriteLine();
  return true;
}

std::optional<std::uint16_t> NextNumber(bool escapeEnds) {
  for (;;) {
    while (inputPosition < inputLength && IsSeparator(inputLine[inputPosition])) ++inputPosition;
    if (inputPosition < inputLength) break;
    if (!ReadInputLine(escapeEnds)) return std::nullopt;
  }
  const std::uint16_t start = inputPosition;
  while (inputPosition < inputLength && !IsSeparator(inputLine[inputPosition])) ++inputPosition;
  return ConvertNumber(std::string_view(inputLine.data() + start, inputPosition - start));
}

}  // namespace

std::uint16_t EditLine(char* buffer, std::uint16_t limit, std::uint16_t offered, LineEcho& echo,
                       bool escapeEnds, LineEnd& end) {
  std::uint16_t length = offered;
  bool fresh = offered > 0;  // an offered text that no key has changed yet
  echo.ShowCursor(true);
  std::uint8_t code = ReadKey();
  for (; code != kEnter && !(escapeEnds && code == kEscape); code = ReadKey()) {
    if (code == kBackspace || code == kDelete) {
      if (length > 0) {
        --length;
        echo.EraseLast();
      }
      fresh = false;
    } else if (code >= ' ') {
      for (; fresh && length > 0; --length) echo.EraseLast();
      fresh = false;
      if (length < limit) {
        const char ch = static_cast<char>(code);
        buffer[length++] = ch;
        echo.Add(ch);
      }
    }
  }
  end = code == kEnter ? LineEnd::Enter : LineEnd::Escape;
  echo.ShowCursor(false);
  return length;
}

void ReadLine(char* buffer, std::uint16_t size) {
  ConsoleEcho echo;
  LineEnd end = LineEnd::Enter;
  const std::uint16_t length = EditLine(buffer, Limit(size), 0, echo, false, end);
  if (length < size) buffer[length] = '\0';
  WriteLine();
}

void ReadLineOffered(char* buffer, std::uint16_t size) {
  ConsoleEcho echo;
  const std::uint16_t offered = std::min(HeldLength(buffer, size), Limit(size));
  for (std::uint16_t i = 0; i < offered; ++i) echo.Add(buffer[i]);
  LineEnd end = LineEnd::Enter;
  const std::uint16_t length = EditLine(buffer, Limit(size), offered, echo, false, end);
  if (length < size) buffer[length] = '\0';
  WriteLine();
}

std::uint16_t ReadNumber() {
  return *NextNumber(false);
}

std::optional<std::uint16_t> ReadNumberUnlessEscape() {
  return NextNumber(true);
}

void FlushKeyboard() {
  inputPosition = inputLength;
}

void ResetLineInput() {
  inputLength = 0;
  inputPosition = 0;
}

}  // namespace platform
