// SPDX-License-Identifier: GPL-2.0-or-later
// The browser's key names and typed characters as the PC's keyboard gave them to the game.
#include "platform/devices/browser/browser_keys.h"

#include <array>

#include "platform/state/cp437.h"
#include "platform/state/pc_keys.h"

namespace platform {
namespace {

constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kDelete = 0x7F;

struct NamedKey {
  std::string_view name;
  PcKey key;
};

// clang-format off
constexpr std::array<NamedKey, 7> kNamedKeys = {{
    {"ArrowUp",    PcKey::Up},
    {"ArrowDown",  PcKey::Down},
    {"ArrowLeft",  PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Enter",      PcKey::Enter},
    {"Escape",     PcKey::Escape},
    {"Backspace",  PcKey::Backspace},
}};
// clang-format on

// The one character that a printable key's name consists of.
std::optional<char32_t> SingleCharacter(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::optional<char32_t> ch = TakeUtf8(name);
  if (!ch || !name.empty()) return std::nullopt;
  return ch;
}

}  // namespace

std::optional<Key> KeyFromBrowser(const BrowserKey& event) {
  const bool altGr = event.ctrl && event.alt && !event.meta;
  const bool shortcut = (event.ctrl || event.alt || event.meta) && !altGr;
  if (shortcut) return std::nullopt;
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == event.key) return altGr ? std::nullopt : PcKeyCode(named.key);
  }
  const std::optional<char32_t> ch = SingleCharacter(event.key);
  if (!ch) return std::nullopt;
  // The symbols that code page 437 shows for control codes would type those codes (Ctrl-C ends
  // the game): only printable codes are typed.
  const std::optional<std::uint8_t> code = UnicodeToCp437(*ch);
  if (!code || *code < kFirstPrintable || *code == kDelete) return std::nullopt;
  return Key{*code, 0};
}

}  // namespace platform
