// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's sound as the window run plays it, through SDL's disk audio driver: the title
// screen's beeps and the tune of a game given up, each tone measured from the samples.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/square_voice.h"
#include "tools/tone_analysis.h"
#include "window_run.h"

namespace {

using platform::audio::kFadeFrames;
using platform::audio::kSampleRate;

double Ms(double frames) {
  return frames * 1000.0 / kSampleRate;
}

using SpeakerSound = window_run::WindowRunTest;

TEST_F(SpeakerSound, BeepsAndTuneSoundForTheirTimesAtTheirPitches) {
  const std::string dir = GameFolder("sound");
  // Level 1, then Escape at once (tune 3), then a key for the table.
  WriteFile(dir + "/sound.keys", "\"1\" enter esc \" \"");
  const auto game =
      StartWindow(dir, {"--keys=sound.keys", "--scale=1"},
                  {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir + "/speaker.raw"});
  ASSERT_EQ(game->Wait(60'000), 0) << ReadFile(dir + "/window-output.txt");

  const std::string raw = ReadFile(dir + "/speaker.raw");
  std::vector<float> samples(raw.size() / sizeof(float));
  std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  const auto tones = tone_analysis::FindTones(samples, kSampleRate, kFadeFrames);
  ASSERT_GE(tones.size(), 6u);

  // Every tone but the tune is a Beep: 150 ms. The first five are the title screen's, at 100 Hz;
  // the board's lines beep after them.
  for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
    ASSERT_EQ(tones[i].steps.size(), 1u) << "tone " << i;
    EXPECT_NEAR(Ms(tones[i].endFrame - tones[i].startFrame), 150, 1) << "tone " << i;
    if (i < 5) {
      EXPECT_NEAR(tones[i].steps[0].hz, 100, 1) << "tone " << i;
    }
  }
  const struct {
    double hz;
    double ms;
  } tune3[] = {{1000, 70}, {500, 50}, {1500, 50}, {100, 50}};
  const tone_analysis::Tone& tune = tones.back();
  ASSERT_EQ(tune.steps.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const tone_analysis::Step& step = tune.steps[i];
    EXPECT_NEAR(Ms(step.endFrame - step.startFrame), tune3[i].ms, 1) << "step " << i;
    EXPECT_NEAR(step.hz, tune3[i].hz, tune3[i].hz * 0.01) << "step " << i;
  }

  // A moderate level, edges no steeper than a band-limited edge, and true silence between tones.
  const double peak = tone_analysis::Peak(samples);
  EXPECT_GT(peak, 0.1);
  EXPECT_LT(peak, 0.5);
  EXPECT_LE(tone_analysis::LargestJump(samples), 1.5 * peak + peak / kFadeFrames);
  for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
    const auto from = static_cast<std::size_t>(tones[i].endFrame) + kFadeFrames;
    const auto to = static_cast<std::size_t>(tones[i + 1].startFrame);
    for (std::size_t n = from; n < to; ++n) ASSERT_EQ(samples[n], 0.0F) << "after tone " << i;
  }
}

}  // namespace
