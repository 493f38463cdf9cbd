// SPDX-License-Identifier: GPL-2.0-or-later
// Run-time checks: a sum that does not fit, an index outside its array or a nil handle stops the
// program with one line on stderr and status 4; within bounds they give the plain result.
#include "platform/services/checks.h"

#include <gtest/gtest.h>

#include "platform/run/run.h"

namespace {

using namespace platform;

TEST(Checks, InBoundsGiveThePlainResult) {
  EXPECT_EQ(Add16(65534, 1), 65535);
  EXPECT_EQ(Sub16(5, 5), 0);
  EXPECT_EQ(Mul16(255, 257), 65535);
  std::array<int, 3> items{7, 8, 9};
  EXPECT_EQ(At(items, 2), 9);
  int value = 4;
  EXPECT_EQ(&Deref(&value), &value);
}

TEST(ChecksDeathTest, FailuresStopWithARunTimeError) {
  const auto runTimeError = testing::ExitedWithCode(kExitRunTimeError);
  EXPECT_EXIT(Add16(65535, 1), runTimeError, "^tolimoza: run-time error: arithmetic overflow\n$");
  EXPECT_EXIT(Sub16(0, 1), runTimeError, "run-time error: arithmetic overflow");
  EXPECT_EXIT(Mul16(256, 256), runTimeError, "run-time error: arithmetic overflow");
  std::array<int, 3> items{};
  EXPECT_EXIT(At(items, 3), runTimeError, "run-time error: array index out of range");
  int* nil = nullptr;
  EXPECT_EXIT(Deref(nil), runTimeError, "run-time error: dereference of a nil handle");
}

}  // namespace
