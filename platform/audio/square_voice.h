// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker as the audio thread renders it: the timer's square wave at the pitch its whole
// divisor gives, each edge a band-limited step placed to a fraction of a sample
// (band_limited_step.h), with short fades at starts and stops, so that nothing aliases or clicks,
// centred on zero.
#pragma once

#include <array>
#include <cstdint>

#include "platform/audio/band_limited_step.h"

namespace platform::audio {

inline constexpr int kSampleRate = 48'000;
// Starts and stops fade over 1.5 ms: short enough to keep a 50 ms note crisp, long enough not to
// click. A change at sample s is half-way up (or down) at s + kEdgeDelayFrames + kFadeFrames / 2.
inline constexpr int kFadeFrames = 72;
// A moderate level, well under full scale: the wave's peaks, its edges' ringing included.
inline constexpr float kAmplitude = 0.25F;

// The frequency the speaker really sounds for hz: the timer counts 1193182 Hz down from the
// whole divisor 1193182 / hz.
double PitFrequency(std::uint16_t hz);
// The square wave's own amplitude: under kAmplitude by the ringing of its band-limited edges,
// whose overshoot is 9 % of the edge's height, so that its peaks come to kAmplitude.
float SquareAmplitude();

class SquareVoice {
 public:
  SquareVoice();
  // hz 0 fades to silence; any other sets the pitch, fading in from silence, and keeps the
  // wave's phase when it only changes the pitch.
  void Set(std::uint16_t hz);
  // The same for the frequency the timer sounds (PitFrequency), as the browser hands it over.
  void SetFrequency(double frequency);
  float Next();
  // Whether it has faded out completely.
  bool Silent() const { return fade_ == 0 && !on_ && onsAhead_ == 0; }

 private:
  void Edge(double sinceSample, float jump);

  const BandLimitedStep& step_;
  const float amplitude_;
  double phase_ = 0.0;  // 0..1 of a period, the rising edge at 0
  double periodsPerSample_ = 0.0;
  float level_ = 0.0F;  // the plain square's level, -1 or +1
  // What the edges of the last kStepFrames samples still add to the coming samples, by sample.
  std::array<float, kEdgeRingFrames> ahead_{};
  std::int64_t frame_ = 0;
  // Whether the speaker was on, for the samples of the last kEdgeDelayFrames: the fades follow
  // the edges' delay, so that a tone keeps its length.
  std::array<bool, kEdgeDelayFrames> onDelay_{};
  int onsAhead_ = 0;  // how many of them are on
  int fade_ = 0;      // the gain in steps of the fade, 0..kFadeFrames, towards the delayed on
  bool on_ = false;
};

}  // namespace platform::audio
