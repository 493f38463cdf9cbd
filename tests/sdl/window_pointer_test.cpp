// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse and a gamepad in a real window: a click on a card walks the cursor there with the
// arrow keys' steps, beeps and moves and turns the card, a click on a digit of the prompt
// chooses the level, a click at the table ends the game, and the window shows exactly what a
// headless run of the same keys shows. A gamepad through SDL's virtual joystick, plugged in
// while the game waits, plays the arrows, Enter and Escape.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/run/run.h"
#include "platform/services/keyboard.h"
#include "platform/services/pointer.h"
#include "window_here.h"
#include "window_run.h"

namespace {

using desktop::Difference;
using desktop::RgbImage;

constexpr int kPlayersKeyTimeoutMs = 30'000;

// The frequencies of a sound log, in order, without their times.
std::vector<int> Tones(const std::string& log) {
  std::istringstream lines(log);
  std::vector<int> tones;
  double ms = 0;
  int hz = 0;
  while (lines >> ms >> hz) tones.push_back(hz);
  return tones;
}

bool Contains(const std::vector<int>& tones, const std::vector<int>& run) {
  for (std::size_t i = 0; i + run.size() <= tones.size(); ++i) {
    if (std::equal(run.begin(), run.end(), tones.begin() + static_cast<long>(i))) return true;
  }
  return false;
}

class WindowPointer : public window_run::WindowRunTest {
 protected:
  // Waits until the window shows what the headless run's screenshot does.
  void ExpectShown(const std::string& id, const std::string& png, const std::string& what) {
    const RgbImage wanted = desktop::ReadScreenshot(png);
    const RgbImage shown = CaptureUntil(id, [&](const RgbImage& image) { return image == wanted; });
    EXPECT_EQ(Difference(shown, wanted), "") << what;
  }
};

TEST_F(WindowPointer, AClickOnACardWalksTheCursorThereAndTurnsItAsTheArrowKeysWould) {
  const std::string probe = GameFolder("probe");
  const std::optional<std::uint32_t> start = StableStart(probe, '0');
  ASSERT_TRUE(start) << "no time of day with a steady deal";

  // The keys a keyboard player would type for the click on the card in column 2, row 1.
  const std::string keys = GameFolder("keys");
  WriteFile(keys + "/walk.keys", TimeOfDay(*start) +
                                     " \"0\" enter shot:board.png right right down enter"
                                     " shot:turned.png esc shot:table.png enter");
  ASSERT_EQ(Headless(keys, {"--keys=walk.keys", "--sound-log=sound.log"}), 0);

  const std::string window = GameFolder("window");
  WriteFile(window + "/start.keys", TimeOfDay(*start) + " \"0\" enter");
  const auto game = StartWindow(window, {"--keys=start.keys", "--square-pixels", "--scale=1",
                                         "--mute", "--sound-log=sound.log"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  ExpectShown(id, keys + "/board.png", "the dealt board");
  // Mid-cell of column 2, row 1: the board's frame starts at (200, 60), a cell is 32 x 25.
  Click(id, 200 + 2 * 32 + 16, 60 + 25 + 12);
  ExpectShown(id, keys + "/turned.png", "the card turned, the moves line at 107");
  PressKeys(id, {"Escape"});
  ExpectShown(id, keys + "/table.png", "the table of best scores");
  Click(id, 20, 330);
  ASSERT_EQ(game->Wait(kPlayersKeyTimeoutMs), 0) << ReadFile(window + "/window-output.txt");

  const std::vector<int> tones = Tones(ReadFile(window + "/sound.log"));
  EXPECT_EQ(tones, Tones(ReadFile(keys + "/sound.log")));
  // Two steps right, one down, each with its 150 ms beep, then the turn's.
  EXPECT_TRUE(Contains(tones, {100, 0, 100, 0, 150, 0, 220, 0}));
}

TEST_F(WindowPointer, AClickOnADigitOfThePromptChoosesThatLevel) {
  const std::string keys = GameFolder("keys");
  WriteFile(keys + "/level.keys", "shot:title.png \"2\" enter shot:board.png esc shot:table.png");
  ASSERT_EQ(Headless(keys, {"--keys=level.keys"}), 3);

  const std::string window = GameFolder("window");
  const auto game = StartWindow(window, {"--square-pixels", "--scale=1", "--mute"});
  const std::string id = FindWindow();
  ASSERT_FALSE(id.empty()) << "the window never appeared";
  ExpectShown(id, keys + "/title.png", "the title screen");
  // The prompt is row 22 from column 10; the 2 of its "[0/1/2]" is the fifth character there.
  const std::string prompt = "  >>>>>>>   INTRODUZCA EL GRADO DE DIFICULTAD [0/1/2]:  >>";
  const int column = 10 + static_cast<int>(prompt.find('[')) + 4;
  Click(id, (column - 1) * 8 + 4, 21 * 14 + 7);
  ExpectShown(id, keys + "/board.png", "a board of level 2, its panel saying so");
  PressKeys(id, {"Escape"});
  // A click means nothing while the ending's tune plays; at the table it is a key.
  ExpectShown(id, keys + "/table.png", "the table of best scores");
  Click(id, 600, 20);
  EXPECT_EQ(game->Wait(kPlayersKeyTimeoutMs), 0) << ReadFile(window + "/window-output.txt");
}

// The window device in this process, with a controller that SDL makes up.
class WindowGamepad : public window_run::WindowRunTest {
 protected:
  // The keys in the queue after waiting on the device for a while (in microseconds).
  static std::vector<platform::Key> KeysAfterAWhile(std::int64_t whileUs = 300'000) {
    platform::WaitUntil(platform::NowUs() + whileUs);
    std::vector<platform::Key> keys;
    while (!platform::TheKeyQueue().Empty()) keys.push_back(platform::TheKeyQueue().Pop());
    return keys;
  }

  static std::string Show(const std::vector<platform::Key>& keys) {
    std::string text;
    for (const platform::Key key : keys) {
      text += "{" + std::to_string(key.code) + "," + std::to_string(key.scan) + "}";
    }
    return text;
  }
};

TEST_F(WindowGamepad, AControllerPluggedInDuringPlayGivesArrowsEnterAndEscape) {
  const auto device = window_run::OpenWindowHere(xvfb_.DisplayVariable());
  ASSERT_TRUE(device);
  platform::PointAtGrid({200, 60, 32, 25, 6, 6}, 0, 0);
  EXPECT_EQ(Show(KeysAfterAWhile()), "") << "no controller, no keys";

  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  EXPECT_EQ(Show(KeysAfterAWhile()), "") << "plugged in: still no keys";

  const auto press = [&](SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    std::vector<platform::Key> keys = KeysAfterAWhile();
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    const std::vector<platform::Key> more = KeysAfterAWhile();
    keys.insert(keys.end(), more.begin(), more.end());
    return Show(keys);
  };
  EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "{0,77}");
  EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN), "{0,80}");
  EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_A), "{13,0}");
  EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_BACK), "{27,0}");
  EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_Y), "") << "no key in play";
  platform::PointAnywhereForAKey();
  EXPECT_EQ(press(SDL_CONTROLLER_BUTTON_Y), "{13,0}") << "a key where any key will do";

  // The left stick, pushed left beyond its dead zone, then held: one step, then the repeats.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  EXPECT_EQ(Show(KeysAfterAWhile()), "{0,75}");
  // Repeats from half a second after the push, about 11 a second: at least two by 0.7 s.
  const std::vector<platform::Key> held = KeysAfterAWhile(400'000);
  EXPECT_GE(held.size(), 2u) << "repeated like a held key after half a second";
  EXPECT_EQ(Show({held.front()}), "{0,75}");
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  KeysAfterAWhile();
  EXPECT_EQ(Show(KeysAfterAWhile()), "") << "let go: no more steps";

  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  device->Shutdown();
}

}  // namespace
