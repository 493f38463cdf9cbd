// SPDX-License-Identifier: GPL-2.0-or-later
// The sound's own keys in a window run, heard through SDL's disk audio driver: F9 makes the
// speaker softer by the step asked for, F8 silences it, the level shows for a moment over the
// picture and leaves it, and none of it reaches the game: its keys, its speaker and its pictures
// are those of a headless replay, and the settings file remembers the level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound_level.h"
#include "platform/audio/square_voice.h"
#include "platform/run_tools/keyscript.h"
#include "window_run.h"

namespace {

using desktop::RgbImage;

// A stretch of sound between silences of 10 ms or more, and its largest sample.
struct Sounding {
  std::size_t start = 0;
  std::size_t end = 0;
  float peak = 0;
};

std::vector<Sounding> Soundings(const std::vector<float>& samples) {
  constexpr std::size_t kGap = 480;
  std::vector<Sounding> found;
  std::size_t quiet = kGap;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    if (samples[n] == 0.0F) {
      ++quiet;
      continue;
    }
    if (quiet >= kGap) found.push_back({n, n, 0});
    quiet = 0;
    found.back().end = n + 1;
    found.back().peak = std::max(found.back().peak, std::abs(samples[n]));
  }
  return found;
}

// The pitches the speaker was set to, in order, from a sound log.
std::vector<std::string> Pitches(const std::string& log) {
  std::istringstream lines(log);
  std::vector<std::string> pitches;
  for (std::string ms, hz; lines >> ms >> hz;) pitches.push_back(hz);
  return pitches;
}

// When the last tone of a sound log started, in milliseconds.
double LastToneMs(const std::string& log) {
  std::istringstream lines(log);
  double startMs = -1;
  std::string before = "0";
  for (std::string ms, hz; lines >> ms >> hz; before = hz) {
    if (before == "0" && hz != "0") startMs = std::stod(ms);
  }
  return startMs;
}

// The picture's top right corner, where the sound's level shows: its pixels of this colour.
int PixelsOfColour(const RgbImage& image, std::uint8_t level) {
  int count = 0;
  for (int y = 0; y < image.height / 8; ++y) {
    for (int x = image.width / 2; x < image.width; ++x) {
      const std::uint8_t* pixel = image.At(x, y);
      count += pixel[0] == level && pixel[1] == level && pixel[2] == level;
    }
  }
  return count;
}

// The title's last line, the prompt, is drawn once its beeps are over.
bool PromptShown(const RgbImage& image) {
  if (image.width == 0) return false;
  const int row = 21 * 14 + 7;  // the middle of text row 22 of the raster
  const int y = row * image.height / 350;
  for (int x = 0; x < image.width; ++x) {
    if (image.At(x, y)[0] != 0) return true;
  }
  return false;
}

constexpr double kFramesPerMs = platform::audio::kSampleRate / 1000.0;

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class SoundKeys : public window_run::WindowRunTest {
 protected:
  // Waits until the window has shown the same picture for a second; false if it never did.
  bool WaitUntilStill(const std::string& id) {
    RgbImage last = Capture(id);
    int still = 0;
    return PollUntil(
        [&] {
          Pause(250);
          RgbImage now = Capture(id);
          still = now == last ? still + 1 : 0;
          last = std::move(now);
          return still >= 4;
        },
        60'000);
  }
};

TEST_F(SoundKeys, SofterAndMuteChangeTheRecordingNotTheGame) {
  const std::string dir = GameFolder("keys");
  const auto game = StartWindow(
      dir, {"--scale=1", "--record=game.keys", "--sound-log=sound.log", "--screenshot=end.png"},
      {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir + "/speaker.raw"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  const RgbImage title = CaptureUntil(id, PromptShown);
  ASSERT_TRUE(PromptShown(title)) << "the title never asked for the difficulty";
  EXPECT_EQ(PixelsOfColour(title, 0xFF), 0) << "nothing in the corner before a sound key";

  // Two steps softer while the game waits for the difficulty: 50 -> 30.
  PressKeys(id, {"F9", "F9"});
  const RgbImage shown = CaptureUntil(id, [](const RgbImage& image) {
    return PixelsOfColour(image, 0xFF) > 0 && PixelsOfColour(image, 0x55) > 0;
  });
  EXPECT_GT(PixelsOfColour(shown, 0xFF), 0) << "the level's lit bars";
  EXPECT_GT(PixelsOfColour(shown, 0x55), 0) << "the level's unlit bars";
  // Its moment over, the window shows the game's picture alone, though the game still waits.
  const RgbImage after = CaptureUntil(
      id, [&](const RgbImage& image) { return image == title; }, 5000);
  EXPECT_EQ(desktop::Difference(after, title), "") << "the level never left the picture";

  // The difficulty, its two beeps and the board's at that level; then, the board drawn and the
  // game waiting, F8: the tune of a game given up is not heard.
  TypeText(id, "1");
  PressKeys(id, {"Return"});
  ASSERT_TRUE(WaitUntilStill(id)) << "the board was never drawn";
  PressKeys(id, {"F8"});
  Pause(500);
  PressKeys(id, {"Escape"});
  Pause(1000);
  TypeText(id, " ");
  ASSERT_EQ(game->Wait(60'000), 0) << ReadFile(dir + "/window-output.txt");

  const std::string raw = ReadFile(dir + "/speaker.raw");
  std::vector<float> samples(raw.size() / sizeof(float));
  std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  const std::vector<Sounding> heard = Soundings(samples);
  ASSERT_GE(heard.size(), 5u) << "the title's three beeps and the difficulty's two";
  const float level50 = heard[0].peak;
  const double gain30 = platform::audio::Gain({30, false});
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const double expected = i < 3 ? level50 : level50 * gain30;
    EXPECT_NEAR(heard[i].peak, expected, 0.03 * level50) << "sound " << i;
  }
  const std::string log = ReadFile(dir + "/sound.log");
  const double tuneMs = LastToneMs(log);
  const auto tuneFrame = static_cast<std::size_t>((tuneMs - 300) * kFramesPerMs);
  ASSERT_GT(samples.size(), static_cast<std::size_t>((tuneMs + 220) * kFramesPerMs))
      << "the recording ends before the tune";
  EXPECT_LT(heard.back().end, tuneFrame) << "the tune was heard after F8";

  // The game saw only its own keys, and sounded and drew what a headless replay does.
  std::string error;
  const auto recorded = platform::ParseKeyScriptContents(ReadFile(dir + "/game.keys"), error);
  ASSERT_TRUE(recorded) << error;
  std::vector<int> codes;
  for (const platform::ScriptKey& key : recorded->keys) codes.push_back(key.key.code);
  EXPECT_EQ(codes, (std::vector<int>{'1', 13, 27, ' '}));
  const std::string replay = GameFolder("replay");
  WriteFile(replay + "/game.keys", ReadFile(dir + "/game.keys"));
  ASSERT_EQ(Headless(replay, {"--keys=game.keys", "--sound-log=sound.log", "--screenshot=end.png"}),
            0);
  EXPECT_EQ(Pitches(ReadFile(replay + "/sound.log")), Pitches(log));
  EXPECT_EQ(ReadFile(replay + "/end.png"), ReadFile(dir + "/end.png"));

  EXPECT_EQ(ReadFile(ConfigFolder() + "/tolimoza/settings.conf"), "volume = 30\nmute = true\n");
}

}  // namespace
