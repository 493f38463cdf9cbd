// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker as the audio thread renders it: the timer's square wave at the pitch its whole
// divisor gives, with band-limited edges (PolyBLEP) and short fades at starts and stops, so that
// nothing clicks, centred on zero.
#pragma once

#include <cstdint>

namespace platform::audio {

inline constexpr int kSampleRate = 48'000;
// Starts and stops fade over 1.5 ms: short enough to keep a 50 ms note crisp, long enough not to
// click. A change at sample s is half-way up (or down) at s + kFadeFrames / 2.
inline constexpr int kFadeFrames = 72;
// A moderate level, well under full scale.
inline constexpr float kAmplitude = 0.25F;

// The frequency the speaker really sounds for hz: the timer counts 1193182 Hz down from the
// whole divisor 1193182 / hz.
double PitFrequency(std::uint16_t hz);

class SquareVoice {
 public:
  // hz 0 fades to silence; any other sets the pitch, fading in from silence, and keeps the
  // wave's phase when it only changes the pitch.
  void Set(std::uint16_t hz);
  float Next();
  // Whether it has faded out completely.
  bool Silent() const { return gain_ == 0.0 && !on_; }

 private:
  double phase_ = 0.0;     // 0..1 of a period, the rising edge at 0
  double step_ = 0.0;      // periods per sample
  double lastStep_ = 0.0;  // the step that brought the phase where it is
  double gain_ = 0.0;      // 0..1, ramping towards on_
  bool on_ = false;
};

}  // namespace platform::audio
