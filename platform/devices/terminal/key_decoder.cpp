// SPDX-License-Identifier: GPL-2.0-or-later
// The sequences of the xterm family, which nearly every terminal sends: CSI (ESC [) with a final
// letter or a number and '~', each with an optional modifier parameter (1 + Shift 1, Alt 2,
// Ctrl 4), SS3 (ESC O) with a letter, as in application cursor mode, and SGR mouse reports
// (ESC [ < button ; column ; row M).
#include "platform/devices/terminal/key_decoder.h"

#include <charconv>
#include <optional>

#include "platform/state/cp437.h"
#include "platform/state/pc_keys.h"

namespace platform::terminal {
namespace {

constexpr char kEscape = 0x1B;
constexpr char kDel = 0x7F;

struct Named {
  int id;  // the final letter, or the number before '~'
  PcKey key;
};

// clang-format off
constexpr Named kByLetter[] = {
    {'A', PcKey::Up},  {'B', PcKey::Down}, {'C', PcKey::Right}, {'D', PcKey::Left},
    {'H', PcKey::Home}, {'F', PcKey::End},
    {'P', PcKey::F1},  {'Q', PcKey::F2},   {'R', PcKey::F3},    {'S', PcKey::F4},
    {'M', PcKey::Enter},  // the keypad's Enter in application mode
};
constexpr Named kByNumber[] = {
    {1, PcKey::Home},  {2, PcKey::Insert}, {3, PcKey::Delete}, {4, PcKey::End},
    {5, PcKey::PageUp}, {6, PcKey::PageDown}, {7, PcKey::Home}, {8, PcKey::End},
    {11, PcKey::F1},  {12, PcKey::F2},  {13, PcKey::F3},  {14, PcKey::F4},  {15, PcKey::F5},
    {17, PcKey::F6},  {18, PcKey::F7},  {19, PcKey::F8},  {20, PcKey::F9},  {21, PcKey::F10},
    {23, PcKey::F11}, {24, PcKey::F12},
};
// The Linux console's F1..F5: ESC [ [ A..E.
constexpr Named kLinuxFunction[] = {
    {'A', PcKey::F1}, {'B', PcKey::F2}, {'C', PcKey::F3}, {'D', PcKey::F4}, {'E', PcKey::F5},
};
// clang-format on

std::optional<PcKey> Lookup(const auto& table, int id) {
  for (const Named& named : table) {
    if (named.id == id) return named.key;
  }
  return std::nullopt;
}

std::optional<Key> CodeOf(std::optional<PcKey> key, Held held = {}) {
  if (!key) return std::nullopt;
  return PcKeyCode(*key, held);
}

// The numbers of a sequence's parameters, separated by ';' (a missing one is 0).
struct Numbers {
  int values[3] = {0, 0, 0};
  int count = 0;
};

Numbers NumbersOf(std::string_view parameters) {
  Numbers numbers;
  while (numbers.count < 3) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    std::from_chars(parameters.data(), parameters.data() + end, numbers.values[numbers.count]);
    ++numbers.count;
    if (end == parameters.size()) break;
    parameters.remove_prefix(end + 1);
  }
  return numbers;
}

// xterm's modifier parameter: 1 plus 1 for Shift, 2 for Alt (or Meta, 8) and 4 for Ctrl.
Held Modifiers(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & 4) != 0, (bits & (2 | 8)) != 0};
}

// One key's bytes from the front: how many they are (0 while they are not all there yet), and
// the key, if they make one that the PC has, or the click.
struct Step {
  Step() = default;
  Step(std::size_t bytes, std::optional<Key> typed) : length(bytes), key(typed) {}
  Step(std::size_t bytes, CellClick pressed) : length(bytes), clicked(true), click(pressed) {}

  std::size_t length = 0;
  std::optional<Key> key;
  bool clicked = false;
  CellClick click;
};

// The main button pressed (not released, moved or wheeled; Shift, Alt or Ctrl may be held).
constexpr int kButtonBits = 3 | 32 | 64 | 128;

Step MouseReport(std::size_t length, std::string_view parameters, char final) {
  const Numbers numbers = NumbersOf(parameters.substr(1));
  if (final != 'M' || numbers.count != 3 || (numbers.values[0] & kButtonBits) != 0) {
    return {length, std::nullopt};
  }
  return {length, CellClick{numbers.values[1], numbers.values[2], 0}};
}

Step ControlSequence(std::string_view bytes) {
  std::size_t end = 2;  // parameters and intermediates, up to the final byte
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
  if (end == bytes.size()) return {};
  const std::string_view parameters = bytes.substr(2, end - 2);
  const char final = bytes[end];
  if (final == '[' && parameters.empty()) {
    if (end + 1 == bytes.size()) return {};
    return {end + 2, CodeOf(Lookup(kLinuxFunction, bytes[end + 1]))};
  }
  if (!parameters.empty() && parameters.front() == '<') {
    return MouseReport(end + 1, parameters, final);
  }
  const Numbers numbers = NumbersOf(parameters);
  const Held held = Modifiers(numbers.count > 1 ? numbers.values[1] : 0);
  if (final != '~') return {end + 1, CodeOf(Lookup(kByLetter, final), held)};
  return {end + 1, CodeOf(Lookup(kByNumber, numbers.values[0]), held)};
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Alt with a key: the terminal sends Escape and the key in one write. The PC gave Alt with a
// letter or a digit a code of its own, and with Enter, Tab or Backspace; with others nothing.
Step AltWith(std::string_view bytes) {
  const char next = bytes[1];
  if (next == '\r' || next == '\n') return {2, PcKeyCode(PcKey::Enter, {.alt = true})};
  if (next == '\t') return {2, PcKeyCode(PcKey::Tab, {.alt = true})};
  if (next == kDel || next == '\b') return {2, PcKeyCode(PcKey::Backspace, {.alt = true})};
  const auto lead = static_cast<unsigned char>(next);
  if (lead < 0x20) return {1, kEscapeKey};  // Escape, then that control code
  if (lead < 0x80) return {2, AltCharacter(next)};
  if (bytes.size() < 1 + Utf8Length(lead)) return {};
  return {1 + Utf8Length(lead), std::nullopt};
}

Step EscapeSequence(std::string_view bytes) {
  if (bytes.size() == 1) return {};
  if (bytes[1] == '[') return ControlSequence(bytes);
  if (bytes[1] == 'O') {
    return bytes.size() < 3 ? Step{} : Step{3, CodeOf(Lookup(kByLetter, bytes[2]))};
  }
  // Two Escapes: the first is the Escape key, the second starts what comes next.
  if (bytes[1] == kEscape) return {1, kEscapeKey};
  return AltWith(bytes);
}

Step Character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == '\r' || lead == '\n') return {1, kEnterKey};
  if (lead == 0) return {1, std::nullopt};
  if (lead < 0x80) return {1, Key{lead, 0}};
  // A character still arriving: its bytes so far are all continuation bytes.
  std::size_t held = 1;
  while (held < bytes.size() && (static_cast<unsigned char>(bytes[held]) & 0xC0) == 0x80) ++held;
  if (held == bytes.size() && held < Utf8Length(lead)) return {};
  std::string_view rest = bytes;
  const std::optional<char32_t> ch = TakeUtf8(rest);
  const std::size_t length = bytes.size() - rest.size();
  if (!ch) return {length, std::nullopt};
  const std::optional<std::uint8_t> code = UnicodeToCp437(*ch);
  if (!code) return {length, std::nullopt};
  return {length, Key{*code, 0}};
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<Key>& keys,
                      std::vector<CellClick>* clicks) {
  pending_.append(bytes);
  Decode(false, keys, clicks);
}

void KeyDecoder::TimedOut(std::vector<Key>& keys) {
  Decode(true, keys, nullptr);
}

void KeyDecoder::Decode(bool timedOut, std::vector<Key>& keys, std::vector<CellClick>* clicks) {
  std::string_view bytes = pending_;
  while (!bytes.empty()) {
    Step step = bytes[0] == kEscape ? EscapeSequence(bytes) : Character(bytes);
    if (step.length == 0) {
      if (!timedOut) break;
      // What was held is no sequence: an Escape alone, or a character cut short.
      step = bytes[0] == kEscape ? Step{1, kEscapeKey} : Step{bytes.size(), std::nullopt};
    }
    if (step.key) keys.push_back(*step.key);
    if (step.clicked && clicks != nullptr) {
      step.click.keysBefore = keys.size();
      clicks->push_back(step.click);
    }
    bytes.remove_prefix(step.length);
  }
  pending_.erase(0, pending_.size() - bytes.size());
}

}  // namespace platform::terminal
