// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's square wave, rendered and measured: nothing of it folds back below the Nyquist
// frequency at any pitch the game plays, its harmonics are those of an ideal square wave up to
// 20 kHz, and its band-limited edges keep each tone's length and the silence around it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/square_voice.h"
#include "tools/spectrum.h"

namespace {

using platform::audio::kAmplitude;
using platform::audio::kEdgeDelayFrames;
using platform::audio::kFadeFrames;
using platform::audio::kSampleRate;
using platform::audio::PitFrequency;
using platform::audio::SquareVoice;

std::vector<float> Steady(std::uint16_t hz, std::size_t frames) {
  SquareVoice voice;
  voice.Set(hz);
  // Past the start's delay and fade.
  for (int i = 0; i < kEdgeDelayFrames + kFadeFrames; ++i) voice.Next();
  std::vector<float> samples(frames);
  for (float& sample : samples) sample = voice.Next();
  return samples;
}

TEST(BandLimitedSquare, AliasesStayUnder80DbAndHarmonicsMatchAnIdealSquareUpTo20Khz) {
  // Every pitch the game plays, and a few between.
  const std::uint16_t pitches[] = {100, 120,  150,  200,  220,  300,  500,
                                   777, 1000, 1500, 2000, 2500, 2999, 3000};
  for (const std::uint16_t hz : pitches) {
    const spectrum::ToneSpectrum measured =
        spectrum::Analyse(Steady(hz, 1 << 16), kSampleRate, PitFrequency(hz),
                          platform::audio::SquareAmplitude(), 20'000);
    EXPECT_LT(measured.aliasDb, -80) << hz << " Hz";
    ASSERT_FALSE(measured.harmonicErrorDb.empty());
    for (std::size_t i = 0; i < measured.harmonicErrorDb.size(); ++i) {
      EXPECT_NEAR(measured.harmonicErrorDb[i], 0, 0.5) << hz << " Hz, harmonic " << 2 * i + 1;
    }
  }
}

TEST(BandLimitedSquare, AToneLastsExactlyFromItsChangeToTheNextAndLeavesTrueSilence) {
  // Every change sounds kEdgeDelayFrames late, the fades with it: a tone of n samples ends its
  // fade n samples after the start's delay and the stop's fade, whatever the pitch and phase.
  const struct {
    std::uint16_t hz;
    int frames;
  } tones[] = {{100, 7200}, {3000, 2400}, {1500, 2401}, {2500, 2399}};
  for (const auto& tone : tones) {
    SquareVoice voice;
    std::vector<float> samples;
    voice.Set(tone.hz);
    for (int i = 0; i < tone.frames; ++i) samples.push_back(voice.Next());
    voice.Set(0);
    while (!voice.Silent()) samples.push_back(voice.Next());
    // Before the delay nothing sounds; after the stop's delay and fade, nothing.
    for (int i = 0; i < kEdgeDelayFrames; ++i) EXPECT_EQ(samples[i], 0.0F) << tone.hz;
    // The fade's last step sounds kFadeFrames after the stop's delayed sample, then nothing.
    ASSERT_EQ(samples.size(),
              static_cast<std::size_t>(tone.frames + kEdgeDelayFrames + kFadeFrames))
        << tone.hz;
    EXPECT_NE(samples.back(), 0.0F);
    EXPECT_EQ(voice.Next(), 0.0F);
    // No click: the fades take the wave in and out a 72nd of its level at a time (each edge
    // rings up to 9 % over it), and no two samples are further apart than a band-limited edge
    // allows.
    const double fadeStep = 1.1 * kAmplitude / kFadeFrames;
    EXPECT_LT(std::abs(samples[kEdgeDelayFrames + 1]), 2 * fadeStep) << tone.hz;
    EXPECT_LT(std::abs(samples.back()), fadeStep) << tone.hz;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      ASSERT_LT(std::abs(samples[i] - samples[i - 1]), 1.75 * kAmplitude) << tone.hz << " at " << i;
    }
  }
}

}  // namespace
