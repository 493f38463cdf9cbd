// SPDX-License-Identifier: GPL-2.0-or-later
// ReadKey and the type-ahead queue: extended keys in two codes, 15 keys deep, Ctrl-C.
#include "platform/services/keyboard.h"

#include <gtest/gtest.h>

#include "platform/run/run.h"
#include "tests/support/headless_test.h"

namespace {

using platform::Key;
using platform::KeyQueue;
using platform::ReadKey;

// The fixture's tests put keys into the run's own queue, by a script or a direct push, and read
// them back through ReadKey; the last test needs no run and drives a KeyQueue of its own.
class ReadKeyTest : public testing_support::HeadlessTest {};

TEST_F(ReadKeyTest, ExtendedKeysGiveZeroThenTheirScanCode) {
  TypeKeys("up \"x\" ext:27 key:224 enter");
  const std::vector<int> expected = {0, 72, 'x', 0, 27, 224, 13};
  for (const int code : expected) EXPECT_EQ(ReadKey(), code);
}

TEST_F(ReadKeyTest, ThePrefixE0WithAScanCodeAlsoGivesZero) {
  // The scan code decides: 224 with scan 0 came back as 224 above, with scan 80 it reads as
  // extended.
  platform::TheKeyQueue().Push({0xE0, 80});
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 80);
}

TEST_F(ReadKeyTest, CtrlCEndsTheRunAtOnce) {
  TypeKeys("key:3");
  EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(platform::kExitInterrupted), "");
}

TEST(KeyQueueTest, HoldsFifteenKeysAndDropsTheRest) {
  KeyQueue queue;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(queue.Push({static_cast<std::uint8_t>('a' + i), 0}), i < 15);
  }
  std::string order;
  while (!queue.Empty()) order += static_cast<char>(queue.Pop().code);
  EXPECT_EQ(order, "abcdefghijklmno");
  // Wrapping round the ring keeps the order.
  for (int round = 0; round < 40; ++round) {
    // Eighty pushes go through a queue that holds fifteen, so the ring wraps several times; the
    // highest code, 39 + 100 = 139, still fits the byte.
    queue.Push({static_cast<std::uint8_t>(round), 0});
    queue.Push({static_cast<std::uint8_t>(round + 100), 0});
    EXPECT_EQ(queue.Pop().code, round);
    EXPECT_EQ(queue.Pop().code, round + 100);
  }
}

}  // namespace
