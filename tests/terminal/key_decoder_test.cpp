// SPDX-License-Identifier: GPL-2.0-or-later
// The key decoder: what terminals send for each key, whole or in pieces, and a lone Escape.
#include "platform/devices/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::terminal::KeyDecoder;

// Keys are compared as text, so a failed expectation prints both lists whole. Order and number
// count: an arrow up and then Escape give "{0,72}{27,0}", and no keys give an empty text.
std::string Show(const std::vector<Key>& keys) {
  std::string text;
  for (const Key key : keys)
    text += "{" + std::to_string(key.code) + "," + std::to_string(key.scan) + "}";
  return text;
}

// One row of the table. An expected key has either a character code and scan 0, or code 0 and a
// scan code, as 'x' is {'x', 0} and an arrow up {0, 72}.
struct Case {
  const char* what;
  // A cut may fall anywhere, even inside a character: "\xc3" and "\xb1" together make the one key
  // 0xA4. A piece holding a NUL needs its length given, since a plain literal would end there.
  std::vector<std::string> pieces;  // the bytes as separate reads
  // When false, bytes still held at the end show up as missing keys: a lone "\x1b" then expects
  // none, but {27, 0} when true.
  bool timesOut;                    // no more bytes come after the last piece
  // All the keys of the case in order, from every piece and the timeout together, not per piece.
  std::vector<Key> keys;
};

// clang-format off
const Case kCases[] = {
    {"arrows, normal form",       {"\x1b[A\x1b[B\x1b[D\x1b[C"}, false, {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
    {"arrows, application form",  {"\x1bOA\x1bOB\x1bOD\x1bOC"}, false, {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
    {"arrows with Ctrl or Alt",   {"\x1b[1;5C\x1b[1;3B\x1b[1;5D\x1b[1;3A"}, false, {{0, 116}, {0, 160}, {0, 115}, {0, 152}}},
    {"arrows with Shift",         {"\x1b[1;2A\x1b[1;2C"},      false, {{0, 72}, {0, 77}}},
    {"keys with Ctrl and Alt",    {"\x1b[1;7D\x1b[5;5~\x1b[3;3~\x1b[15;2~"}, false, {{0, 155}, {0, 132}, {0, 163}, {0, 88}}},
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
    {"Alt with a letter",         {"\x1bx\x1bX"},               false, {{0, 45}, {0, 45}}},
    {"Alt with a digit",          {"\x1b" "1\x1b" "0"},               false, {{0, 120}, {0, 129}}},
    {"Alt with Enter, Backspace", {"\x1b\r\x1b\x7f"},          false, {{0, 28}, {0, 14}}},
    {"Alt with other characters", {"\x1b,\x1bñz"},              false, {{'z', 0}}},
    {"Alt with a letter, split",  {"\x1b", "q"},                false, {{0, 16}}},
    {"Escape, then a control",    {"\x1b\x03"},                 false, {{27, 0}, {3, 0}}},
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
    // A new decoder for each case, or an Escape held at the end of one would join the first bytes
    // of the next.
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (const std::string& piece : c.pieces) decoder.Feed(piece, keys);
    // This must follow the last piece, as it settles what is still held: "\x1b[" becomes Escape
    // and '[', while a lone "\xc3" gives no key.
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
  // The parameters are there but not the final byte, so nothing can be decided yet; the "C" then
  // completes Ctrl+Right, scan 116.
  decoder.Feed("\x1b[1;5", keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("C", keys);
  EXPECT_FALSE(decoder.Pending());
  // Two of the three bytes of one character are held just as an unfinished sequence is; "\x93"
  // completes it as 0xB2.
  decoder.Feed("\xe2\x96", keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("\x93", keys);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Show(keys), Show({{0, 116}, {0xB2, 0}}));
}

TEST(KeyDecoder, TakesPressesOfTheMainButtonFromMouseReports) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  std::vector<platform::terminal::CellClick> clicks;
  // A press and its release, a press with Ctrl held, the right button, the wheel, a drag, then
  // a press split across reads; keys before and after.
  decoder.Feed("a\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<16;3;4M\x1b[<2;7;7M\x1b[<64;1;1M", keys, &clicks);
  // The last report breaks off after its column, so the button and the 80 must survive until the
  // next read brings the row and the final M.
  decoder.Feed("\x1b[<32;9;9Mb\x1b[<0;80", keys, &clicks);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(";25M", keys, &clicks);
  EXPECT_EQ(Show(keys), Show({{'a', 0}, {'b', 0}}));
  // This has to stop the test on failure, because the loop below indexes three clicks.
  ASSERT_EQ(clicks.size(), 3u);
  // Column, row and keysBefore of each click. The last has 2 because 'a' and 'b' both precede it,
  // though they came in different reads: the count runs over the whole list, not one Feed.
  const int expected[3][3] = {{12, 5, 1}, {3, 4, 1}, {80, 25, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(clicks[i].column, expected[i][0]) << i;
    EXPECT_EQ(clicks[i].row, expected[i][1]) << i;
    EXPECT_EQ(clicks[i].keysBefore, static_cast<std::size_t>(expected[i][2])) << i;
  }
}

}  // namespace
