// SPDX-License-Identifier: GPL-2.0-or-later
// The keys on their way to the type-ahead queue: those of a key script, typed at their times, and
// the player's, typed live. One list for both, so that every device takes them the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform {

struct ScriptKey {
  Key key;
  std::int64_t waitMs = 0;  // after the previous key arrived (or after the start)
};

class KeyArrivals {
 public:
  // Where a key went into the queue, and when it arrived there.
  using Arrived = std::function<void(Key key, std::int64_t atUs)>;

  // The script's keys arrive at their times, each only when the queue has room: a key due while
  // the queue is full is held back and arrives when room appears.
  void TypeScript(std::vector<ScriptKey> keys);
  // A live key arrives on the clock's next whole millisecond after nowUs (which a recording's
  // wait: tokens give exactly); if the queue is full then, it is dropped, as on the PC.
  void TypeLive(Key key, std::int64_t nowUs);

  // Pushes the keys that have arrived by nowUs, in the order of their arrival. Returns when the
  // last one pushed arrived, or -1 when none was.
  std::int64_t Deliver(std::int64_t nowUs, KeyQueue& queue, const Arrived& arrived);
  // When the next key can arrive, or kNever when none is on its way or the next is a script's
  // with no room in the queue.
  std::int64_t NextUs(const KeyQueue& queue) const;

 private:
  struct LiveKey {
    Key key;
    std::int64_t atUs = 0;
  };

  std::int64_t ScriptDueUs() const;

  std::vector<ScriptKey> script_;
  std::size_t nextScriptKey_ = 0;
  std::int64_t lastScriptArrivalUs_ = 0;
  bool heldBack_ = false;
  std::deque<LiveKey> live_;
};

}  // namespace platform
