// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's timeline as an audio stream: changes stamped by the run's clock come in from the
// game's thread and land at the very sample their time gives, so that a 150 ms beep is 150 ms of
// audio however the threads are scheduled.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/audio/spsc_ring.h"
#include "platform/audio/square_voice.h"

namespace platform::audio {

// Frames the audio device asks for at a time: 5 ms.
inline constexpr int kBlockFrames = 240;
// How far ahead of the sample being rendered the present moment is placed: 15 ms, so that a
// key's beep is heard soon, and a change made just after one block was rendered still lands in
// time in a later one, even when it is made 10 ms after the moment it belongs to.
inline constexpr int kLeadFrames = 3 * kBlockFrames;

class SpeakerStream {
 public:
  // Where a change landed in the stream, for the trace: the change stamped stampUs on the clock
  // became sample frame of the block that began at blockFrame, rendered at blockUs.
  struct Rendered {
    std::int64_t stampUs = 0;
    std::int64_t frame = 0;
    std::int64_t blockUs = 0;
    std::int64_t blockFrame = 0;
    std::uint16_t hz = 0;
  };

  // Game thread: the speaker changes to hz (0 for silence) at atUs. False when the ring is full
  // (the audio thread has stalled) and the change is lost.
  bool Change(std::int64_t atUs, std::uint16_t hz);
  // Game thread: every change is rendered and the wave has faded out.
  bool Idle() const;
  // Game thread, while the audio thread is stopped: the next block lays the line through the
  // present moment anew, as the first did.
  void Restart() { anchored_ = false; }
  // Audio thread: the next frames of the stream, rendered at nowUs on the clock.
  void Render(float* out, int frames, std::int64_t nowUs);
  // Game thread: the next change that the audio thread has rendered, oldest first. Left
  // untaken, the oldest are kept and the newest dropped.
  std::optional<Rendered> TakeRendered();

 private:
  struct StampedChange {
    std::int64_t atUs = 0;
    std::uint16_t hz = 0;
  };

  std::int64_t SampleAt(std::int64_t atUs) const;
  void Anchor(std::int64_t nowUs);

  SpscRing<StampedChange, 1024> changes_;
  SpscRing<Rendered, 1024> rendered_;
  std::int64_t changesMade_ = 0;  // game thread
  SquareVoice voice_;
  std::int64_t renderedFrames_ = 0;
  // The clock's time that maps to a sample: anchorUs on the clock is sample anchorFrame.
  bool anchored_ = false;
  std::int64_t anchorUs_ = 0;
  std::int64_t anchorFrame_ = 0;
  std::int64_t changesRendered_ = 0;
  // How many changes had been rendered when the wave was last found silent.
  std::atomic<std::int64_t> silentAfter_{0};
};

}  // namespace platform::audio
