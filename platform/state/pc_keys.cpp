// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the PC's named keys, from the BIOS's keyboard service: what each gave alone and
// with Shift, Ctrl or Alt held.
#include "platform/state/pc_keys.h"

#include <cctype>
#include <string_view>

namespace platform {
namespace {

// Translates between named keys, modifiers, script names and the two-byte Key that the queue
// carries. PcKeyCode, KeyNamed and NameOfKey each search kPcKeys from the top, the first picking a
// column by the modifiers held and the other two using only the plain column. Letters and digits
// are not in that table: AltCharacter computes their Alt codes from the letter scans and a base
// for the digits. A lookup that finds nothing gives nullopt, so callers must check before they use
// the key.
constexpr Key kNone{0, 0};  // the PC gave no code

// One row of kPcKeys. The rows are filled in by position, so the order of these fields must match
// the table's columns.
struct PcKeyCodes {
  PcKey key;
  std::string_view scriptName;  // empty: no key script name
  // The only column that script names refer to, in both directions.
  Key plain;
  Key shift;
  Key ctrl;
  Key alt;
};

// Code 0 is what makes IsExtended true, so ReadKey hands such a key on as 0 followed by this scan
// code.
constexpr Key Ext(std::uint8_t scan) {
  return {0, scan};
}

// clang-format off
constexpr PcKeyCodes kPcKeys[] = {
    //                              alone            Shift          Ctrl            Alt
    {PcKey::Up,        "up",        Ext(kScanUp),    Ext(kScanUp),    Ext(141), Ext(152)},
    {PcKey::Down,      "down",      Ext(kScanDown),  Ext(kScanDown),  Ext(145), Ext(160)},
    {PcKey::Left,      "left",      Ext(kScanLeft),  Ext(kScanLeft),  Ext(115), Ext(155)},
    {PcKey::Right,     "right",     Ext(kScanRight), Ext(kScanRight), Ext(116), Ext(157)},
    {PcKey::Home,      "",          Ext(71),         Ext(71),         Ext(119), Ext(151)},
    {PcKey::End,       "",          Ext(79),         Ext(79),         Ext(117), Ext(159)},
    {PcKey::PageUp,    "",          Ext(73),         Ext(73),         Ext(132), Ext(153)},
    {PcKey::PageDown,  "",          Ext(81),         Ext(81),         Ext(118), Ext(161)},
    {PcKey::Insert,    "",          Ext(82),         Ext(82),         Ext(146), Ext(162)},
    {PcKey::Delete,    "",          Ext(83),         Ext(83),         Ext(147), Ext(163)},
    {PcKey::Enter,     "enter",     {13, 0},         {13, 0},         {10, 0},  Ext(28)},
    {PcKey::Escape,    "esc",       {27, 0},         {27, 0},         {27, 0},  Ext(1)},
    {PcKey::Backspace, "backspace", {8, 0},          {8, 0},          {127, 0}, Ext(14)},
    {PcKey::Tab,       "tab",       {9, 0},          Ext(15),         Ext(148), Ext(165)},
    {PcKey::F1,        "",          Ext(59),         Ext(84),         Ext(94),  Ext(104)},
    {PcKey::F2,        "",          Ext(60),         Ext(85),         Ext(95),  Ext(105)},
    {PcKey::F3,        "",          Ext(61),         Ext(86),         Ext(96),  Ext(106)},
    {PcKey::F4,        "",          Ext(62),         Ext(87),         Ext(97),  Ext(107)},
    {PcKey::F5,        "",          Ext(63),         Ext(88),         Ext(98),  Ext(108)},
    {PcKey::F6,        "",          Ext(64),         Ext(89),         Ext(99),  Ext(109)},
    {PcKey::F7,        "",          Ext(65),         Ext(90),         Ext(100), Ext(110)},
    {PcKey::F8,        "",          Ext(66),         Ext(91),         Ext(101), Ext(111)},
    {PcKey::F9,        "",          Ext(67),         Ext(92),         Ext(102), Ext(112)},
    {PcKey::F10,       "",          Ext(68),         Ext(93),         Ext(103), Ext(113)},
    {PcKey::F11,       "",          Ext(133),        Ext(135),        Ext(137), Ext(139)},
    {PcKey::F12,       "",          Ext(134),        Ext(136),        Ext(138), Ext(140)},
};
// clang-format on

// The scan codes of the letter keys, A to Z, and of the digit keys 1..9 and 0 (which Alt gave
// as codes of their own, 120..129).
constexpr std::uint8_t kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::uint8_t kAltDigitOne = 120;

// Both bytes must agree: extended keys share code 0 and differ only in their scan code.
bool Same(Key a, Key b) {
  return a.code == b.code && a.scan == b.scan;
}

}  // namespace

// The modifiers do not combine; the strongest one held picks the column. Tab with Ctrl and Shift
// gives scan 148, the Ctrl entry, and adding Alt gives 165.
std::optional<Key> PcKeyCode(PcKey key, Held held) {
  for (const PcKeyCodes& codes : kPcKeys) {
    if (codes.key != key) continue;
    const Key code = held.alt     ? codes.alt
                     : held.ctrl  ? codes.ctrl
                     : held.shift ? codes.shift
                                  : codes.plain;
    // Turns the table's marker for no code into nullopt; passed on as a key, {0, 0} would count as
    // extended with scan code 0.
    if (Same(code, kNone)) return std::nullopt;
    return code;
  }
  return std::nullopt;
}

std::optional<Key> AltCharacter(char character) {
  // The character functions accept only values that fit an unsigned char, and a plain char above
  // 127 may be negative.
  const auto c = static_cast<unsigned char>(character);
  // Upper and lower case share one key: 'C' and 'c' both give index 2, scan code 46.
  if (std::isalpha(c) != 0) return Ext(kLetterScans[std::tolower(c) - 'a']);
  // '1' gives 120 and '3' gives 120 + 3 - 1 = 122.
  if (c >= '1' && c <= '9') return Ext(static_cast<std::uint8_t>(kAltDigitOne + c - '1'));
  // The 0 key comes after 9 in this numbering, so it gives 129 and not 119.
  if (c == '0') return Ext(kAltDigitOne + 9);
  return std::nullopt;
}

// The comparison is exact, so the caller must have lowered the case already. Rows without a script
// name are passed over and cannot match.
std::optional<Key> KeyNamed(std::string_view lowerCaseName) {
  for (const PcKeyCodes& codes : kPcKeys) {
    if (!codes.scriptName.empty() && codes.scriptName == lowerCaseName) return codes.plain;
  }
  return std::nullopt;
}

// Only the code and scan are known here, not the modifiers: Shift with Enter has the same code as
// Enter alone and is named "enter", while Shift with Tab, scan code 15, has no name.
std::optional<std::string_view> NameOfKey(Key key) {
  for (const PcKeyCodes& codes : kPcKeys) {
    if (!codes.scriptName.empty() && Same(codes.plain, key)) return codes.scriptName;
  }
  return std::nullopt;
}

}  // namespace platform
