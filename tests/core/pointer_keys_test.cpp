// SPDX-License-Identifier: GPL-2.0-or-later
// A press on the screen and a gamepad, as keys: what the game said the screen means, where the
// press was and the keys on their way in, the keys out; then the same through the run loop,
// where a walk longer than the queue's room waits for it, and the grid's cursor follows the
// arrows the game takes.
#include "platform/run/pointer_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run/device_input.h"
#include "platform/run/pad_keys.h"
#include "platform/run/run.h"
#include "platform/services/keyboard.h"
#include "platform/services/pointer.h"
#include "tests/support/headless_test.h"

namespace {

using platform::Key;
using platform::PointerMeaning;

// Keys in key-script notation, to compare.
std::string Show(const std::vector<Key>& keys) {
  std::string text;
  for (const Key key : keys) {
    if (key.code == 0 && key.scan == 77)
      text += "R";
    else if (key.code == 0 && key.scan == 75)
      text += "L";
    else if (key.code == 0 && key.scan == 80)
      text += "D";
    else if (key.code == 0 && key.scan == 72)
      text += "U";
    else if (key.code == 13)
      text += "E";
    else if (key.code == 27)
      text += "X";
    else
      text += static_cast<char>(key.code);
  }
  return text;
}

constexpr Key kRight{0, 77};
constexpr Key kLeft{0, 75};
constexpr Key kDown{0, 80};
constexpr Key kEnter{13, 0};
constexpr Key kEscape{27, 0};

// The game's board: 6 x 6 cells of 32 x 25 pixels from (200, 60).
const platform::PointerGrid kBoard{200, 60, 32, 25, 6, 6};

PointerMeaning Grid(int column, int row) {
  return {PointerMeaning::Kind::Grid, kBoard, column, row, {}};
}

PointerMeaning Prompt() {
  PointerMeaning meaning{PointerMeaning::Kind::Targets, {}, 0, 0, {}};
  meaning.targets = {{100, 300, 16, 42, {{'1', 0}, kEnter}},
                     {116, 300, 16, 42, {{'2', 0}, kEnter}}};
  return meaning;
}

// The middle of a board cell.
int X(int column) {
  return 200 + 32 * column + 16;
}
int Y(int row) {
  return 60 + 25 * row + 12;
}

TEST(PointerKeys, ThePressAndTheScreenGiveTheKeys) {
  const struct {
    const char* what;
    PointerMeaning meaning;
    int x, y;
    std::vector<Key> ahead;
    std::string keys;
  } cases[] = {
      {"a card: columns first, then rows, then Enter", Grid(0, 0), X(2), Y(1), {}, "RRDE"},
      {"the card under the cursor: Enter", Grid(3, 4), X(3), Y(4), {}, "E"},
      {"up and to the left", Grid(5, 5), X(1), Y(3), {}, "LLLLUUE"},
      {"the far corner", Grid(0, 0), X(5), Y(5), {}, "RRRRRDDDDDE"},
      {"a cell's top left pixel is its own", Grid(0, 0), 232, 85, {}, "RDE"},
      {"a cell's bottom right pixel too", Grid(0, 0), 231, 84, {}, "E"},
      {"beyond the last grid line: nothing", Grid(0, 0), 392, 100, {}, ""},
      {"above the board: nothing", Grid(0, 0), X(2), 59, {}, ""},
      {"off the board to the left: nothing", Grid(2, 2), 199, Y(2), {}, ""},
      {"from where the keys on their way leave the cursor",
       Grid(0, 0),
       X(2),
       Y(1),
       {kRight, kEnter, kRight, kRight, kDown},
       "LE"},
      {"keys on their way stop at the edge as the game's cursor does",
       Grid(4, 0),
       X(3),
       Y(0),
       {kRight, kRight, kRight},
       "LLE"},
      {"an Escape on its way: the game is being left", Grid(0, 0), X(2), Y(1), {kEscape}, ""},
      {"a target of the prompt", Prompt(), 120, 320, {}, "2E"},
      {"the prompt, between its targets", Prompt(), 150, 320, {}, ""},
      {"any key wanted: Enter anywhere",
       {PointerMeaning::Kind::AnyKey, {}, 0, 0, {}},
       3,
       340,
       {},
       "E"},
      {"nothing meant: nothing", {}, X(2), Y(1), {}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(platform::PointerKeys(c.meaning, c.x, c.y, c.ahead)), c.keys) << c.what;
  }
}

class PointerRun : public testing_support::HeadlessTest {
 protected:
  // Takes n keys as the game would.
  static std::string Take(int n) {
    std::vector<Key> keys;
    for (int i = 0; i < n; ++i) keys.push_back(platform::TakeKey());
    return Show(keys);
  }
};

TEST_F(PointerRun, AWalkLongerThanTheQueuesRoomWaitsForRoomAndLosesNoStep) {
  // Queue room in, keys out: with 0, 5 and 14 keys typed ahead, the corner's 11 keys all come.
  for (const int typedAhead : {0, 5, 14}) {
    SetUp();
    platform::PointAtGrid(kBoard, 0, 0);
    for (int i = 0; i < typedAhead; ++i) platform::TheKeyQueue().Push({'a', 0});
    platform::PointerPressed(X(5), Y(5));
    // A key typed after the click comes after the walk, or is dropped as on the PC if the walk
    // has filled the queue when its turn comes.
    platform::LiveKeyTyped({'z', 0});
    const bool room = typedAhead + 12 <= static_cast<int>(platform::KeyQueue::kCapacity);
    const std::string typed(typedAhead, 'a');
    EXPECT_EQ(Take(typedAhead + 11), typed + "RRRRRDDDDDE") << typedAhead << " typed ahead";
    EXPECT_EQ(platform::TheKeyQueue().Size(), room ? 1u : 0u) << typedAhead << " typed ahead";
  }
}

TEST_F(PointerRun, TheGridsCursorFollowsTheArrowsTheGameTakes) {
  platform::PointAtGrid(kBoard, 0, 0);
  TypeKeys("right right down left enter");
  Take(5);
  // The cursor is at (1, 1): a click on (1, 3) walks two down.
  platform::PointerPressed(X(1), Y(3));
  EXPECT_EQ(Take(3), "DDE");
  // While a walk is on its way, a click ahead walks from where it leaves the cursor.
  platform::PointerPressed(X(0), Y(0));
  platform::PointerPressed(X(2), Y(0));
  EXPECT_EQ(Take(8), "LUUUERRE");
}

TEST(PadKeys, ButtonsAndTheStickAreArrowsEnterAndEscapeWithAHeldKeysRepeat) {
  using platform::PadButton;
  using platform::PadKeys;
  PadKeys pad;
  EXPECT_EQ(Show(pad.Button(PadButton::Right, true, false, 0)), "R");
  EXPECT_EQ(Show(pad.Repeats(PadKeys::kRepeatDelayUs - 1)), "") << "not yet repeated";
  EXPECT_EQ(Show(pad.Repeats(PadKeys::kRepeatDelayUs + 2 * PadKeys::kRepeatUs)), "RRR");
  EXPECT_EQ(Show(pad.Button(PadButton::Right, false, false, 600'000)), "");
  EXPECT_EQ(pad.NextRepeatUs(), platform::kNever) << "let go: no more repeats";

  EXPECT_EQ(Show(pad.Button(PadButton::South, true, false, 0)), "E");
  EXPECT_EQ(Show(pad.Button(PadButton::Back, true, false, 0)), "X");
  EXPECT_EQ(Show(pad.Button(PadButton::Other, true, false, 0)), "") << "play ignores it";
  EXPECT_EQ(Show(pad.Button(PadButton::Other, true, true, 0)), "E") << "any key wanted";
  EXPECT_EQ(Show(pad.Button(PadButton::South, false, false, 0)), "") << "letting go is no key";

  // The stick: within the dead zone nothing, one step a push, the axis pushed further wins.
  EXPECT_EQ(Show(pad.Stick(0.3F, -0.4F, 0)), "");
  EXPECT_EQ(Show(pad.Stick(0.2F, 0.9F, 0)), "D");
  EXPECT_EQ(Show(pad.Stick(0.3F, 1.0F, 1000)), "") << "still pushed down: no new step";
  EXPECT_EQ(Show(pad.Stick(-0.8F, 0.6F, 2000)), "L");
  EXPECT_EQ(Show(pad.Stick(0.0F, 0.0F, 3000)), "");
  EXPECT_EQ(pad.NextRepeatUs(), platform::kNever);
}

}  // namespace
