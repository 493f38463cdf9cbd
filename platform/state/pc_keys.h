// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's keyboard as its BIOS reported it: each named key, and the code it gave alone, with
// Shift, with Ctrl and with Alt (a character code, or 0 and a scan code). Every device's
// translator and the key scripts take their codes from this one table, so that a key with Ctrl
// or Alt is the PC's other code, which play ignores, on every device.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/services/keyboard.h"

namespace platform {

// clang-format off
enum class PcKey : std::uint8_t {
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Enter, Escape, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

struct Held {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

inline constexpr std::uint8_t kCodeEnter = 13;
inline constexpr std::uint8_t kCodeEscape = 27;
// Ctrl-C ends the run (ReadKey never hands it to the game).
inline constexpr std::uint8_t kCodeCtrlC = 3;

inline constexpr Key kEnterKey{kCodeEnter, 0};
inline constexpr Key kEscapeKey{kCodeEscape, 0};

// The code of a named key with the modifiers held (Alt over Ctrl over Shift, as the BIOS chose);
// nothing where the PC gave none.
std::optional<Key> PcKeyCode(PcKey key, Held held = {});
// Alt with a letter or a digit: 0 and that key's scan code; nothing for other characters.
std::optional<Key> AltCharacter(char character);

// The key scripts' names of keys ("up", "enter", "esc", ...), and back.
std::optional<Key> KeyNamed(std::string_view lowerCaseName);
std::optional<std::string_view> NameOfKey(Key key);

}  // namespace platform
