// SPDX-License-Identifier: GPL-2.0-or-later
// The one list of arriving keys: script keys wait for room in the queue, live keys are dropped
// without it, and both reach the queue in the order of their arrival.
#include "platform/run/key_arrivals.h"

#include <algorithm>
#include <utility>

#include "platform/run/device.h"

namespace platform {

void KeyArrivals::TypeScript(std::unique_ptr<ScriptKeys> keys) {
  script_ = std::move(keys);
  nextScriptKey_ = script_ ? script_->Next() : std::nullopt;
  lastScriptArrivalUs_ = 0;
  heldBack_ = false;
}

void KeyArrivals::TypeLive(Key key, std::int64_t nowUs, bool waitsForRoom) {
  live_.push_back({key, (nowUs + 999) / 1000 * 1000, waitsForRoom});
}

std::vector<Key> KeyArrivals::LiveKeysOnTheirWay() const {
  std::vector<Key> keys;
  for (const LiveKey& live : live_) keys.push_back(live.key);
  return keys;
}

bool KeyArrivals::LiveHeldBack(const KeyQueue& queue) const {
  return !live_.empty() && live_.front().waitsForRoom && queue.Full();
}

std::int64_t KeyArrivals::ScriptDueUs() const {
  if (!nextScriptKey_) return kNever;
  return lastScriptArrivalUs_ + nextScriptKey_->waitMs * 1000;
}

std::int64_t KeyArrivals::Deliver(std::int64_t nowUs, KeyQueue& queue, const Arrived& arrived) {
  std::int64_t lastUs = -1;
  for (;;) {
    const std::int64_t scriptUs = ScriptDueUs();
    const std::int64_t liveUs = live_.empty() ? kNever : live_.front().atUs;
    const bool scriptFirst = scriptUs <= nowUs && scriptUs <= liveUs;
    if (scriptFirst && !queue.Full()) {
      const Key key = nextScriptKey_->key;
      queue.Push(key);
      lastScriptArrivalUs_ = heldBack_ ? nowUs : scriptUs;
      heldBack_ = false;
      arrived(key, lastScriptArrivalUs_);
      lastUs = lastScriptArrivalUs_;
      // Read on only once the key has arrived: a reading that fails ends the run after it.
      nextScriptKey_ = script_->Next();
    } else if (liveUs <= nowUs && !LiveHeldBack(queue)) {
      // Behind a script key held back, live keys still arrive: into a full queue, so dropped.
      if (scriptFirst) heldBack_ = true;
      const LiveKey live = live_.front();
      live_.pop_front();
      if (!queue.Push(live.key)) continue;
      // A key held back for room arrives when the room appears.
      const std::int64_t atUs = liveHeldBack_ ? nowUs : live.atUs;
      liveHeldBack_ = false;
      arrived(live.key, atUs);
      lastUs = atUs;
    } else {
      if (scriptFirst) heldBack_ = true;
      if (liveUs <= nowUs) liveHeldBack_ = true;
      return lastUs;
    }
  }
}

std::int64_t KeyArrivals::NextUs(const KeyQueue& queue) const {
  const std::int64_t liveUs = live_.empty() || LiveHeldBack(queue) ? kNever : live_.front().atUs;
  const std::int64_t scriptUs = queue.Full() ? kNever : ScriptDueUs();
  return std::min(liveUs, scriptUs);
}

}  // namespace platform
