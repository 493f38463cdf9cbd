// SPDX-License-Identifier: GPL-2.0-or-later
// How a key pressed in the browser reaches the game: a keydown's key name and modifiers turned
// into the PC's key codes, or nothing for the keys that the browser keeps for itself.
#pragma once

#include <optional>
#include <string_view>

#include "platform/services/keyboard.h"

namespace platform {

struct BrowserKey {
  std::string_view key;  // KeyboardEvent.key: "ArrowUp", "Enter", "a", "ñ", "Dead", "F5", ...
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// Arrows as 0 and their scan codes, Enter, Escape and Backspace, and a typed character in code
// page 437. Shortcuts (Ctrl, Alt or Meta held) stay with the browser; Ctrl with Alt is AltGr,
// which types characters such as @ on many layouts.
std::optional<Key> KeyFromBrowser(const BrowserKey& event);

}  // namespace platform
