// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's audio: the PC's pitches, a wave without clicks or offset, and changes that land
// at the samples their clock times give whatever the audio device's timing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/sound_level.h"
#include "platform/audio/speaker_stream.h"
#include "platform/audio/square_voice.h"
#include "platform/audio/stream_output.h"
#include "tools/tone_analysis.h"

namespace {

using platform::audio::kAmplitude;
using platform::audio::kBlockFrames;
using platform::audio::kFadeFrames;
using platform::audio::kSampleRate;
using platform::audio::PitFrequency;
using platform::audio::SpeakerStream;
using platform::audio::SquareVoice;

constexpr double kUsPerFrame = 1e6 / kSampleRate;
// What a band-limited edge allows between two samples (a plain square wave jumps 2 A; an edge
// limited to 22 kHz takes 82 % of it in its steepest sample), and what a fade adds to it.
constexpr double kLargestEdgeJump = 1.75 * kAmplitude + kAmplitude / kFadeFrames;

double Ms(double frames) {
  return frames * 1000.0 / kSampleRate;
}

TEST(SquareVoice, SoundsAtThePitchOfTheTimersWholeDivisor) {
  const struct {
    std::uint16_t hz;
    int divisor;
  } cases[] = {{100, 11931}, {500, 2386}, {1500, 795}, {3000, 397}};
  for (const auto& c : cases) {
    SquareVoice voice;
    voice.Set(c.hz);
    std::vector<float> second(kSampleRate);
    for (float& sample : second) sample = voice.Next();
    const std::vector<tone_analysis::Tone> tones =
        tone_analysis::FindTones(second, kSampleRate, kFadeFrames);
    ASSERT_EQ(tones.size(), 1u) << c.hz;
    ASSERT_EQ(tones[0].steps.size(), 1u) << c.hz;
    const double pitHz = 1'193'182.0 / c.divisor;
    EXPECT_DOUBLE_EQ(PitFrequency(c.hz), pitHz);
    EXPECT_NEAR(tones[0].steps[0].hz, pitHz, pitHz * 1e-4) << c.hz;
  }
}

TEST(SquareVoice, StartsStopsAndChangesPitchWithoutClicksOrOffset) {
  SquareVoice voice;
  std::vector<float> samples(100, voice.Next());
  auto play = [&](std::uint16_t hz, int frames) {
    voice.Set(hz);
    for (int i = 0; i < frames; ++i) samples.push_back(voice.Next());
  };
  play(3000, 4800);
  play(100, 4800);
  play(1500, 4801);
  play(0, 4800);
  EXPECT_LE(tone_analysis::LargestJump(samples), kLargestEdgeJump);
  EXPECT_NEAR(tone_analysis::Peak(samples), kAmplitude, kAmplitude * 0.01);
  EXPECT_TRUE(voice.Silent());
  EXPECT_EQ(samples.back(), 0.0F);

  // A whole number of periods of a tone sums to nothing.
  SquareVoice steady;
  steady.Set(1000);
  for (int i = 0; i < kFadeFrames; ++i) steady.Next();
  double sum = 0;
  const int periods = 1000;
  const auto frames = static_cast<int>(std::lround(periods * kSampleRate / PitFrequency(1000)));
  for (int i = 0; i < frames; ++i) sum += steady.Next();
  EXPECT_LT(std::abs(sum / frames), kAmplitude * 1e-3);
}

// An audio device as the stream meets it: blocks asked for at its own pace, late or in bursts.
struct Device {
  const char* what;
  double rate;   // its clock against the system's
  int jitterUs;  // how late each block may be asked for
  int burst;     // blocks asked for back to back
};

// The game's side: (clock time, hz) changes, each made when the clock reaches its time.
struct Change {
  std::int64_t atUs;
  std::uint16_t hz;
};

std::vector<float> Play(const Device& device, const std::vector<Change>& changes, double seconds) {
  SpeakerStream stream;
  std::vector<float> out;
  std::uint32_t random = 12345;
  std::size_t next = 0;
  const double blockUs = kBlockFrames * kUsPerFrame / device.rate;
  for (int block = 0; out.size() < seconds * kSampleRate; ++block) {
    random = random * 1'664'525u + 1'013'904'223u;
    const int group = block / device.burst * device.burst;
    const auto nowUs = static_cast<std::int64_t>(group * blockUs) +
                       static_cast<std::int64_t>(random >> 16) % (device.jitterUs + 1);
    while (next < changes.size() && changes[next].atUs <= nowUs) {
      stream.Change(changes[next].atUs, changes[next].hz);
      ++next;
    }
    std::vector<float> frames(kBlockFrames);
    stream.Render(frames.data(), kBlockFrames, nowUs);
    out.insert(out.end(), frames.begin(), frames.end());
  }
  return out;
}

TEST(SpeakerStream, ChangesLandAtTheSamplesTheirTimesGiveHoweverTheDeviceAsks) {
  // A 150 ms beep, then a tune of steps without gaps, from made-up clock times with lateness.
  const std::vector<Change> changes = {
      {100'017, 100},  {250'033, 0},   {700'004, 1000}, {770'020, 500},
      {820'003, 1500}, {870'041, 100}, {920'012, 0},
  };
  const Device devices[] = {
      {"a steady device", 1.0, 0, 1},
      {"late by up to 4 ms", 1.0, 4000, 1},
      {"in bursts of four blocks", 1.0, 500, 4},
      {"2 % fast", 1.02, 1000, 1},
      {"2 % slow", 0.98, 1000, 1},
  };
  for (const Device& device : devices) {
    const std::vector<float> samples = Play(device, changes, 1.5);
    const auto tones = tone_analysis::FindTones(samples, kSampleRate, kFadeFrames);
    ASSERT_EQ(tones.size(), 2u) << device.what;
    EXPECT_NEAR(Ms(tones[0].endFrame - tones[0].startFrame), 150.016, 0.05) << device.what;
    ASSERT_EQ(tones[1].steps.size(), 4u) << device.what;
    const double stepsMs[] = {70.016, 49.983, 50.038, 49.971};
    const double stepsHz[] = {1000, 500, 1500, 100};
    for (std::size_t i = 0; i < 4; ++i) {
      const tone_analysis::Step& step = tones[1].steps[i];
      EXPECT_NEAR(Ms(step.endFrame - step.startFrame), stepsMs[i], 0.1) << device.what << i;
      EXPECT_NEAR(step.hz, stepsHz[i], stepsHz[i] * 0.01) << device.what << i;
    }
    EXPECT_LE(tone_analysis::LargestJump(samples), kLargestEdgeJump) << device.what;
  }
}

TEST(SpeakerStream, IsIdleOnlyOnceEverythingHasSounded) {
  SpeakerStream stream;
  std::vector<float> block(kBlockFrames);
  stream.Render(block.data(), kBlockFrames, 0);
  EXPECT_TRUE(stream.Idle());
  stream.Change(6'000, 440);
  stream.Change(7'000, 0);
  EXPECT_FALSE(stream.Idle());
  // The beep is placed a lead of a block and a half ahead of the present moment.
  stream.Render(block.data(), kBlockFrames, 10'000);
  EXPECT_FALSE(stream.Idle()) << "the beep has not yet sounded";
  for (int i = 2; i < 6; ++i) stream.Render(block.data(), kBlockFrames, i * 10'000);
  EXPECT_TRUE(stream.Idle());
}

// A sound output whose blocks the test renders itself, as a sound device's thread would.
class RenderedOutput final : public platform::audio::StreamOutput {
 public:
  using StreamOutput::StreamOutput;
  void Resume() override {}
  void Close() override {}
  void StopDevice() override {}
  bool StartDevice() override { return true; }
  // The largest sample of the next blocks.
  float PeakOfBlocks(int blocks) {
    std::vector<float> block(kBlockFrames);
    float peak = 0;
    for (int i = 0; i < blocks; ++i) {
      Render(block.data(), kBlockFrames);
      for (const float sample : block) peak = std::max(peak, std::abs(sample));
    }
    return peak;
  }
};

TEST(SoundLevel, TheKeysStepTheVolumeAndTheGainFollowsWithinAMoment) {
  using platform::audio::Changed;
  using platform::audio::Gain;
  using platform::audio::SoundChange;
  using platform::audio::SoundLevel;
  EXPECT_EQ(Changed({50, false}, SoundChange::Softer), (SoundLevel{40, false}));
  EXPECT_EQ(Changed({100, false}, SoundChange::Louder), (SoundLevel{100, false}));
  EXPECT_EQ(Changed({0, false}, SoundChange::Softer), (SoundLevel{0, false}));
  EXPECT_EQ(Changed({30, true}, SoundChange::Louder), (SoundLevel{40, false})) << "heard again";
  EXPECT_EQ(Changed({30, false}, SoundChange::ToggleMute), (SoundLevel{30, true}));
  EXPECT_EQ(Changed({30, true}, SoundChange::ToggleMute), (SoundLevel{30, false}));

  const struct {
    SoundLevel level;
    float peak;
  } cases[] = {
      {{50, false}, kAmplitude}, {{30, false}, kAmplitude * 0.36F},
      {{100, false}, 1.0F},      {{100, true}, 0.0F},
      {{0, false}, 0.0F},
  };
  for (const auto& c : cases) {
    platform::audio::RealTimeClock clock;
    clock.Start();
    RenderedOutput output(clock);
    output.Change(0, 440);
    ASSERT_NEAR(output.PeakOfBlocks(20), kAmplitude, 0.01) << "the default level";
    output.SetGain(Gain(c.level));
    // A change of gain by up to 4 takes four blocks.
    output.PeakOfBlocks(4);
    EXPECT_NEAR(output.PeakOfBlocks(4), c.peak, 0.01)
        << "volume " << c.level.volume << (c.level.muted ? ", muted" : "");
  }
}

}  // namespace
