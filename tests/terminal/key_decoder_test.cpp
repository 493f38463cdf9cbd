// SPDX-License-Identifier: GPL-2.0-or-later
// The key decoder: what terminals send for each key, whole or in pieces, and a lone Escape.
#include "platform/devices/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::terminal::KeyDecoder;

std::string Show(const std::vector<Key>& keys) {
  std::string text;
  for (const Key key : keys)
    text += "{" + std::to_string(key.code) + "," + std::to_string(key.scan) + "}";
  return text;
}

struct Case {
  const char* what;
  std::vector<std::string> pieces;  // the bytes as separate reads
  bool timesOut;                    // no more bytes come after the last piece
  std::vector<Key> keys;
};

// clang-format off
const Case kCases[] = {
    {"arrows, normal form",       {"\x1b[A\x1b[B\x1b[D\x1b[C"}, false, {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
    {"arrows, application form",  {"\x1bOA\x1bOB\x1bOD\x1bOC"}, false, {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
    {"an arrow with Ctrl",        {"\x1b[1;5A"},                false, {{0, 72}}},
    {"arrow split after ESC",     {"\x1b", "[A"},               false, {{0, 72}}},
    {"arrow split after [",       {"\x1b[", "B"},               false, {{0, 80}}},
    {"application split",         {"\x1bO", "D"},               false, {{0, 75}}},
    {"a number sequence split",   {"\x1b[", "2", "4~"},         false, {{0, 134}}},
    {"editing keys",              {"\x1b[H\x1b[F\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~"}, false,
                                  {{0, 71}, {0, 79}, {0, 82}, {0, 83}, {0, 73}, {0, 81}, {0, 71}, {0, 79}}},
    {"function keys",             {"\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[[A"}, false,
                                  {{0, 59}, {0, 62}, {0, 63}, {0, 68}, {0, 59}}},
    {"unknown sequences vanish",  {"\x1b[99~\x1b[?1;2cx"},      false, {{'x', 0}}},
    {"Enter as CR or LF",         {"\r\n"},                     false, {{13, 0}, {13, 0}}},
    {"Backspace and DEL as typed",{"\x08\x7f"},                 false, {{8, 0}, {127, 0}}},
    {"Tab and Ctrl-C",            {"\t\x03"},                   false, {{9, 0}, {3, 0}}},
    {"a NUL is no key",           {std::string("a\0b", 3)},     false, {{'a', 0}, {'b', 0}}},
    {"lone Escape waits",         {"\x1b"},                     false, {}},
    {"lone Escape, timed out",    {"\x1b"},                     true,  {{27, 0}}},
    {"Escape then a letter",      {"\x1bx"},                    false, {{27, 0}, {'x', 0}}},
    {"two Escapes, timed out",    {"\x1b\x1b"},                 true,  {{27, 0}, {27, 0}}},
    {"Escape [ typed slowly",     {"\x1b["},                    true,  {{27, 0}, {'[', 0}}},
    {"Escape, then an arrow",     {"\x1b\x1b[A"},               false, {{27, 0}, {0, 72}}},
    {"UTF-8 to code page 437",    {"ñá▓é"},                     false, {{0xA4, 0}, {0xA0, 0}, {0xB2, 0}, {0x82, 0}}},
    {"UTF-8 split in the middle", {"\xc3", "\xb1"},             false, {{0xA4, 0}}},
    {"three bytes in three reads",{"\xe2", "\x96", "\x93"},     false, {{0xB2, 0}}},
    {"a character cut short",     {"\xc3"},                     true,  {}},
    {"not in code page 437",      {"€z"},                       false, {{'z', 0}}},
    {"a stray continuation byte", {"\x80q"},                    false, {{'q', 0}}},
};
// clang-format on

TEST(KeyDecoder, TurnsWhatTerminalsSendIntoKeys) {
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (const std::string& piece : c.pieces) decoder.Feed(piece, keys);
    if (c.timesOut) decoder.TimedOut(keys);
    EXPECT_EQ(Show(keys), Show(c.keys)) << c.what;
    // Once timed out, nothing is held back.
    if (c.timesOut) {
      EXPECT_FALSE(decoder.Pending()) << c.what;
    }
  }
}

TEST(KeyDecoder, HoldsOnlyWhatMayStillBeCompleted) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed("\x1b[1;5", keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("C", keys);
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\xe2\x96", keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("\x93", keys);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Show(keys), Show({{0, 77}, {0xB2, 0}}));
}

}  // namespace
