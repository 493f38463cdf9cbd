// SPDX-License-Identifier: GPL-2.0-or-later
// The sequences of the xterm family, which nearly every terminal sends: CSI (ESC [) with a final
// letter or a number and '~', and SS3 (ESC O) with a letter, as in application cursor mode.
#include "platform/devices/terminal/key_decoder.h"

#include <charconv>
#include <optional>

#include "platform/state/cp437.h"

namespace platform::terminal {
namespace {

constexpr char kEscape = 0x1B;

struct Named {
  int id;  // the final letter, or the number before '~'
  Key key;
};

// clang-format off
constexpr Named kByLetter[] = {
    {'A', {0, kScanUp}},  {'B', {0, kScanDown}}, {'C', {0, kScanRight}}, {'D', {0, kScanLeft}},
    {'H', {0, 71}},       {'F', {0, 79}},        {'Z', {0, 15}},
    {'P', {0, 59}},       {'Q', {0, 60}},        {'R', {0, 61}},         {'S', {0, 62}},
    {'M', {13, 0}},       // the keypad's Enter in application mode
};
constexpr Named kByNumber[] = {
    {1, {0, 71}},  {2, {0, 82}},  {3, {0, 83}},  {4, {0, 79}},  {5, {0, 73}},  {6, {0, 81}},
    {7, {0, 71}},  {8, {0, 79}},
    {11, {0, 59}}, {12, {0, 60}}, {13, {0, 61}}, {14, {0, 62}}, {15, {0, 63}},
    {17, {0, 64}}, {18, {0, 65}}, {19, {0, 66}}, {20, {0, 67}}, {21, {0, 68}},
    {23, {0, 133}}, {24, {0, 134}},
};
// The Linux console's F1..F5: ESC [ [ A..E.
constexpr Named kLinuxFunction[] = {
    {'A', {0, 59}}, {'B', {0, 60}}, {'C', {0, 61}}, {'D', {0, 62}}, {'E', {0, 63}},
};
// clang-format on

std::optional<Key> Lookup(const auto& table, int id) {
  for (const Named& named : table) {
    if (named.id == id) return named.key;
  }
  return std::nullopt;
}

// One key's bytes from the front: how many they are (0 while they are not all there yet) and
// the key, if they make one that the PC has.
struct Step {
  std::size_t length = 0;
  std::optional<Key> key;
};

Step ControlSequence(std::string_view bytes) {
  std::size_t end = 2;  // parameters and intermediates, up to the final byte
  while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
  if (end == bytes.size()) return {};
  const std::string_view parameters = bytes.substr(2, end - 2);
  const char final = bytes[end];
  if (final == '[' && parameters.empty()) {
    if (end + 1 == bytes.size()) return {};
    return {end + 2, Lookup(kLinuxFunction, bytes[end + 1])};
  }
  if (final != '~') return {end + 1, Lookup(kByLetter, final)};
  int number = 0;
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  return {end + 1, Lookup(kByNumber, number)};
}

Step EscapeSequence(std::string_view bytes) {
  if (bytes.size() == 1) return {};
  if (bytes[1] == '[') return ControlSequence(bytes);
  if (bytes[1] == 'O') return bytes.size() < 3 ? Step{} : Step{3, Lookup(kByLetter, bytes[2])};
  // Escape followed by anything else (as Alt with a key sends) is Escape, then that key.
  return {1, Key{27, 0}};
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

Step Character(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == '\r' || lead == '\n') return {1, Key{13, 0}};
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

void KeyDecoder::Feed(std::string_view bytes, std::vector<Key>& keys) {
  pending_.append(bytes);
  Decode(false, keys);
}

void KeyDecoder::TimedOut(std::vector<Key>& keys) {
  Decode(true, keys);
}

void KeyDecoder::Decode(bool timedOut, std::vector<Key>& keys) {
  std::string_view bytes = pending_;
  while (!bytes.empty()) {
    Step step = bytes[0] == kEscape ? EscapeSequence(bytes) : Character(bytes);
    if (step.length == 0) {
      if (!timedOut) break;
      // What was held is no sequence: an Escape alone, or a character cut short.
      step = bytes[0] == kEscape ? Step{1, Key{27, 0}} : Step{bytes.size(), std::nullopt};
    }
    if (step.key) keys.push_back(*step.key);
    bytes.remove_prefix(step.length);
  }
  pending_.erase(0, pending_.size() - bytes.size());
}

}  // namespace platform::terminal
