// SPDX-License-Identifier: GPL-2.0-or-later
// The type-ahead queue and ReadKey, which hands an extended key on as 0 and then its scan code.
#include "platform/services/keyboard.h"

#include <optional>

#include "platform/run/run.h"
#include "platform/state/resets.h"

namespace platform {
namespace {

constexpr std::uint8_t kExtendedPrefix = 0xE0;

KeyQueue queue;
std::optional<std::uint8_t> pendingScan;

}  // namespace

bool IsExtended(Key key) {
  return key.code == 0 || (key.code == kExtendedPrefix && key.scan != 0);
}

bool KeyQueue::Push(Key key) {
  if (Full()) return false;
  keys_[(head_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

Key KeyQueue::Pop() {
  const Key key = keys_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return key;
}

KeyQueue& TheKeyQueue() {
  return queue;
}

std::uint8_t ReadKey() {
  if (pendingScan) {
    const std::uint8_t scan = *pendingScan;
    pendingScan.reset();
    return scan;
  }
  const Key key = TakeKey();
  if (IsExtended(key)) {
    pendingScan = key.scan;
    return 0;
  }
  return key.code;
}

void ResetKeyboard() {
  pendingScan.reset();
  queue.Clear();
}

}  // namespace platform
