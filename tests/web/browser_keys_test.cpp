// SPDX-License-Identifier: GPL-2.0-or-later
// Keys pressed in a browser as the game receives them: arrows as 0 and their scan codes, the
// named keys it reads, typed characters in code page 437, and the keys left to the browser.
#include "platform/devices/browser/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::BrowserKey;
using platform::Key;
using platform::KeyFromBrowser;

struct KeyCase {
  BrowserKey event;
  std::optional<Key> expected;
};

constexpr bool kPlain = false;
constexpr bool kHeld = true;

BrowserKey Plain(std::string_view key) {
  return {key, kPlain, kPlain, kPlain};
}

std::string Describe(const BrowserKey& event) {
  std::string text = "\"" + std::string(event.key) + "\"";
  if (event.ctrl) text += " with Ctrl";
  if (event.alt) text += " with Alt";
  if (event.meta) text += " with Meta";
  return text;
}

void Check(const KeyCase& test) {
  const std::optional<Key> key = KeyFromBrowser(test.event);
  ASSERT_EQ(key.has_value(), test.expected.has_value()) << Describe(test.event);
  if (!key) return;
  EXPECT_EQ(key->code, test.expected->code) << Describe(test.event);
  EXPECT_EQ(key->scan, test.expected->scan) << Describe(test.event);
}

TEST(BrowserKeys, TheKeysTheGameReads) {
  const KeyCase cases[] = {
      {Plain("ArrowUp"), Key{0, 72}},   {Plain("ArrowDown"), Key{0, 80}},
      {Plain("ArrowLeft"), Key{0, 75}}, {Plain("ArrowRight"), Key{0, 77}},
      {Plain("Enter"), Key{13, 0}},     {Plain("Escape"), Key{27, 0}},
      {Plain("Backspace"), Key{8, 0}},
  };
  for (const KeyCase& test : cases) Check(test);
}

TEST(BrowserKeys, TypedCharactersInCodePage437) {
  const KeyCase cases[] = {
      {Plain("0"), Key{'0', 0}},
      {Plain("a"), Key{'a', 0}},
      {Plain("A"), Key{'A', 0}},
      {Plain(" "), Key{' ', 0}},
      {Plain("~"), Key{'~', 0}},
      {Plain("ñ"), Key{0xA4, 0}},
      {Plain("Ñ"), Key{0xA5, 0}},
      {Plain("á"), Key{0xA0, 0}},
      {Plain("é"), Key{0x82, 0}},
      {Plain("ü"), Key{0x81, 0}},
      {Plain("¿"), Key{0xA8, 0}},
      {Plain("¡"), Key{0xAD, 0}},
      {Plain("▓"), Key{0xB2, 0}},
      // AltGr arrives as Ctrl with Alt, and types characters such as @ on Spanish keyboards.
      {{"@", kHeld, kHeld, kPlain}, Key{'@', 0}},
  };
  for (const KeyCase& test : cases) Check(test);
}

TEST(BrowserKeys, KeysLeftToTheBrowser) {
  const KeyCase cases[] = {
      // Shortcuts: reload, copy, menus, the system's own.
      {{"r", kHeld, kPlain, kPlain}, std::nullopt},
      {{"c", kHeld, kPlain, kPlain}, std::nullopt},
      {{"f", kPlain, kHeld, kPlain}, std::nullopt},
      {{"a", kPlain, kPlain, kHeld}, std::nullopt},
      {{"ArrowLeft", kPlain, kHeld, kPlain}, std::nullopt},
      {{"Enter", kHeld, kHeld, kPlain}, std::nullopt},
      // Keys without a character, and characters code page 437 has no code for.
      {Plain("F5"), std::nullopt},
      {Plain("Tab"), std::nullopt},
      {Plain("Shift"), std::nullopt},
      {Plain("Dead"), std::nullopt},
      {Plain("Unidentified"), std::nullopt},
      {Plain(""), std::nullopt},
      {Plain("€"), std::nullopt},
      {Plain("中"), std::nullopt},
      // Symbols that code page 437 shows for control codes would type those codes: ♥ is
      // Ctrl-C, which ends the game; ⌂ is DEL, which erases.
      {Plain("♥"), std::nullopt},
      {Plain("☺"), std::nullopt},
      {Plain("⌂"), std::nullopt},
  };
  for (const KeyCase& test : cases) Check(test);
}

}  // namespace
