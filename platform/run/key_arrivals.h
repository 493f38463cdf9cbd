// SPDX-License-Identifier: GPL-2.0-or-later
// The keys on their way to the type-ahead queue: those of a key script, typed at their times, and
// the player's, typed live. One list for both, so that every device takes them the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/keyboard.h"

namespace platform {

struct ScriptKey {
  Key key;
  std::int64_t waitMs = 0;  // after the previous key arrived (or after the start)
};

// A script's keys in order, given one at a time: only the next one is held, however long the
// script.
class ScriptKeys {
 public:
  virtual ~ScriptKeys() = default;
  // The next key, or nullopt after the last.
  virtual std::optional<ScriptKey> Next() = 0;
};

class KeyArrivals {
 public:
  // Where a key went into the queue, and when it arrived there.
  using Arrived = std::function<void(Key key, std::int64_t atUs)>;

  // The script's keys arrive at their times, each only when the queue has room: a key due while
  // the queue is full is held back and arrives when room appears.
  void TypeScript(std::unique_ptr<ScriptKeys> keys);
  // A live key arrives on the clock's next whole millisecond after nowUs (which a recording's
  // wait: tokens give exactly); if the queue is full then, it is dropped, as on the PC. A key of
  // a pointer's walk (waitsForRoom) is held back instead, like a script's; the keys typed after
  // it come after it, or are dropped if it has filled the queue.
  void TypeLive(Key key, std::int64_t nowUs, bool waitsForRoom = false);
  // The live keys typed that have not reached the queue yet, in order.
  std::vector<Key> LiveKeysOnTheirWay() const;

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
    bool waitsForRoom = false;
  };

  // Whether the next live key waits for room that the queue lacks.
  bool LiveHeldBack(const KeyQueue& queue) const;

  std::int64_t ScriptDueUs() const;

  std::unique_ptr<ScriptKeys> script_;
  std::optional<ScriptKey> nextScriptKey_;
  std::int64_t lastScriptArrivalUs_ = 0;
  bool heldBack_ = false;
  std::deque<LiveKey> live_;
  bool liveHeldBack_ = false;  // the next live key waited for room
};

}  // namespace platform
