// SPDX-License-Identifier: GPL-2.0-or-later
// The run loop. A wait takes the keys that have arrived, shows a frame when the screen has changed
// (at most once a frame period of the device, on the display's beat, and only when it ends before
// the wait does, costs so little that Delay's running deadline takes it back, or the picture
// would otherwise go stale), and sleeps on the device until the next thing due: the wait's end,
// a frame, a key's arrival, a held gamepad direction's repeat. What the devices hand on
// (device_input.h) becomes keys here, once for every device: a pointer's press as the game says
// its screen means it, a gamepad's buttons.
#include "platform/run/run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/run/device_input.h"
#include "platform/run/pad_keys.h"
#include "platform/run/pointer_keys.h"
#include "platform/run_tools/output_files.h"
#include "platform/run_tools/trace.h"
#include "platform/services/keyboard.h"
#include "platform/state/pc_keys.h"
#include "platform/state/pointer_meaning.h"
#include "platform/state/resets.h"
#include "platform/state/screen.h"

namespace platform {
namespace {

// The cursor blinks as the PC's display adapter blinked it: every 8 frames of its 60 Hz.
constexpr std::int64_t kBlinkUs = 133'333;

// What was last shown, and when.
struct Shown {
  bool any = false;
  bool lost = false;
  std::uint64_t revision = 0;
  std::optional<TextCursor> cursor;
  std::int64_t atUs = 0;
  // The beat it was shown on: frames follow each other a period apart from here while the
  // screen keeps changing, however late in its period each one is shown.
  std::int64_t beatUs = 0;
  // What showing a frame costs, smoothed over the last few so that one slow frame does not
  // make the next ones wait.
  std::int64_t costUs = 0;
};

Device* device = nullptr;
KeyArrivals arrivals;
PadKeys pad;
std::vector<KeyArrivals::Arrived> arrivalWatchers;
std::vector<std::function<void(std::size_t)>> keyWaitWatchers;
std::vector<std::function<void()>> endActions;
std::size_t keysTaken = 0;
std::int64_t wokeLateUs = 0;
Shown shown;

DayHundredths LocalTimeOfDayNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return static_cast<DayHundredths>(
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 + ms % 1000 / 10);
}

bool IsCtrlC(Key key) {
  return key.code == kCodeCtrlC && key.scan == 0;
}

void Arrived(Key key, std::int64_t atUs) {
  for (const auto& watcher : arrivalWatchers) watcher(key, atUs);
}

// A line is being typed: on the console in text mode, or on the graphics screen.
bool Reading() {
  const Screen& screen = TheScreen();
  return screen.mode == DisplayMode::Text ? screen.console.reading : screen.text.reading;
}

// Line input's cursor, in the colour of the text in its cell (on the graphics screen, the text
// colour) and lit by its blink, as the PC's display adapter drew it.
std::optional<TextCursor> CursorAt(std::int64_t nowUs, const Palette& palette) {
  if (!Reading()) return std::nullopt;
  const Screen& screen = TheScreen();
  const bool lit = nowUs / kBlinkUs % 2 == 0;
  if (screen.mode == DisplayMode::Graphics) {
    return TextCursor{screen.text.column, screen.text.row, palette[screen.text.colour & 0x0F], lit};
  }
  const Console& console = screen.console;
  const ConsoleCell& cell = console.cells[(console.row - 1) * kTextColumns + console.column - 1];
  return TextCursor{console.column, console.row, palette[cell.colour & 0x0F], lit};
}

// When the next frame should be shown, kNever when nothing will change. A frame that is due
// may be due in the past: its beat, which the frame after it keeps.
std::int64_t NextFrameUs(std::int64_t nowUs, const std::optional<TextCursor>& cursor) {
  const std::int64_t periodUs = device->FramePeriodUs();
  if (periodUs == kNever) return kNever;
  // The first picture is shown as soon as there is one.
  if (!shown.any) return nowUs;
  const bool changed =
      shown.lost || TheScreen().revision != shown.revision || cursor != shown.cursor;
  if (changed) return shown.beatUs + periodUs;
  if (Reading()) return (nowUs / kBlinkUs + 1) * kBlinkUs;
  return kNever;
}

void ShowFrame(std::int64_t nowUs, std::int64_t dueUs, const Palette& palette,
               std::optional<TextCursor> cursor) {
  const Screen& screen = TheScreen();
  if (device->Present(Frame{screen, palette, cursor})) trace::FramePresented(screen.revision);
  // A frame shown within a period of its beat keeps the beat; after a pause the beat starts anew.
  const std::int64_t beatUs = nowUs - dueUs < device->FramePeriodUs() ? dueUs : nowUs;
  const std::int64_t costUs = device->NowUs() - nowUs;
  const std::int64_t smoothedUs = shown.any ? (3 * shown.costUs + costUs) / 4 : costUs;
  shown = {true, false, screen.revision, cursor, nowUs, beatUs, smoothedUs};
}

void TypeLiveKeys(const std::vector<Key>& keys) {
  for (const Key key : keys) LiveKeyTyped(key);
}

// Waits until the clock reaches deadlineUs or, with forKey, until the queue holds a key.
void Wait(std::int64_t deadlineUs, bool forKey) {
  KeyQueue& queue = TheKeyQueue();
  for (;;) {
    device->Poll();
    const std::int64_t nowUs = device->NowUs();
    TypeLiveKeys(pad.Repeats(nowUs));
    const std::int64_t arrivalUs = arrivals.Deliver(nowUs, queue, Arrived);
    if (forKey && !queue.Empty()) {
      // A key already waiting when the game asked: the game has not slept, and what it does
      // next still belongs to its last wake-up.
      if (arrivalUs >= 0) wokeLateUs = nowUs - arrivalUs;
      return;
    }
    if (nowUs >= deadlineUs) {
      wokeLateUs = nowUs - deadlineUs;
      return;
    }
    const std::int64_t wakeUs = std::min({deadlineUs, arrivals.NextUs(queue), pad.NextRepeatUs()});
    const Palette palette = CurrentPalette();
    const std::optional<TextCursor> cursor = CursorAt(nowUs, palette);
    std::int64_t frameUs = NextFrameUs(nowUs, cursor);
    if (frameUs <= nowUs) {
      // A frame that costs under half a period is shown when due even if the wait then ends a
      // little late: Delay's running deadline takes that back, and every frame of a busy
      // stretch (the intro's rings) is seen. A dearer one waits for a wait it fits in, unless
      // the picture has been stale for two periods.
      const std::int64_t periodUs = device->FramePeriodUs();
      const bool fits = nowUs + shown.costUs < wakeUs;
      const bool cheap = 2 * shown.costUs < periodUs;
      const bool stale = nowUs - shown.atUs >= 2 * periodUs;
      if (fits || cheap || stale) {
        ShowFrame(nowUs, frameUs, palette, cursor);
        continue;
      }
      frameUs = kNever;
    }
    const std::int64_t untilUs = std::min(wakeUs, frameUs);
    if (untilUs == kNever && device->VirtualClock()) {
      // On a virtual clock nobody types: with no key left on its way, the script has run out.
      std::fputs("tolimoza: the key script ran out\n", stderr);
      EndProgram(kExitScriptRanOut);
    }
    // Only a frame may come a little late: the cursor's blink then costs one wake-up.
    device->Sleep(Nap{untilUs, untilUs != frameUs || untilUs == wakeUs, forKey});
  }
}

}  // namespace

void BeginRun(Device& newDevice, std::optional<DayHundredths> startTime) {
  device = &newDevice;
  arrivals = KeyArrivals{};
  pad = PadKeys{};
  arrivalWatchers.clear();
  keyWaitWatchers.clear();
  endActions.clear();
  keysTaken = 0;
  wokeLateUs = 0;
  shown = Shown{};
  ResetScreen();
  ResetLineInput();
  ResetKeyboard();
  ResetSpeaker();
  ResetClock();
  ResetOutputs();
  ResetPointer();
  ResetComforts();
  if (!startTime && !device->VirtualClock()) startTime = LocalTimeOfDayNow();
  SetStartTimeOfDay(startTime.value_or(0));
}

Device& TheDevice() {
  if (device == nullptr) std::abort();  // a program without a device is a setup fault
  return *device;
}

std::int64_t NowUs() {
  return TheDevice().NowUs();
}

std::int64_t WokeLateUs() {
  return wokeLateUs;
}

void WaitUntil(std::int64_t deadlineUs) {
  TheDevice();
  Wait(deadlineUs, false);
}

Key TakeKey() {
  TheDevice();
  for (const auto& watcher : keyWaitWatchers) watcher(keysTaken);
  Wait(kNever, true);
  const Key key = TheKeyQueue().Pop();
  ++keysTaken;
  trace::KeyTaken(key);
  FollowTakenKey(key);
  // A Ctrl-C typed ahead (a script's) ends the run when the game comes to it.
  if (IsCtrlC(key)) EndProgram(kExitInterrupted);
  return key;
}

std::size_t KeysTaken() {
  return keysTaken;
}

void HandSpeakerChange(std::int64_t atUs, std::uint16_t hz) {
  TheDevice().SpeakerChanged(atUs - wokeLateUs, hz);
}

void ShowPictureBeforeSound() {
  if (device == nullptr) return;
  const std::int64_t nowUs = device->NowUs();
  const Palette palette = CurrentPalette();
  const std::optional<TextCursor> cursor = CursorAt(nowUs, palette);
  const std::int64_t frameUs = NextFrameUs(nowUs, cursor);
  if (frameUs > nowUs || (shown.any && 2 * shown.costUs >= device->FramePeriodUs())) return;
  ShowFrame(nowUs, frameUs, palette, cursor);
  // The sound and what follows it belong to the moment before the picture was shown.
  wokeLateUs += device->NowUs() - nowUs;
}

void TypeScriptKeys(std::unique_ptr<ScriptKeys> keys) {
  arrivals.TypeScript(std::move(keys));
}

void OnKeyArrival(KeyArrivals::Arrived arrived) {
  arrivalWatchers.push_back(std::move(arrived));
}

void OnKeyWait(std::function<void(std::size_t keysTaken)> waiting) {
  keyWaitWatchers.push_back(std::move(waiting));
}

void LiveKeyTyped(Key key) {
  // Ctrl-C from the player ends the run at once, whatever the game is doing.
  if (IsCtrlC(key)) PlayerInterrupted();
  trace::KeyArrived(key);
  arrivals.TypeLive(key, TheDevice().NowUs());
}

void PointerPressed(int x, int y) {
  KeyQueue ahead = TheKeyQueue();
  std::vector<Key> keysAhead;
  while (!ahead.Empty()) keysAhead.push_back(ahead.Pop());
  for (const Key key : arrivals.LiveKeysOnTheirWay()) keysAhead.push_back(key);
  const std::int64_t nowUs = TheDevice().NowUs();
  for (const Key key : PointerKeys(ThePointerMeaning(), x, y, keysAhead)) {
    trace::KeyArrived(key);
    arrivals.TypeLive(key, nowUs, true);
  }
}

void PadButtonChanged(PadButton button, bool pressed) {
  const bool anyKey = ThePointerMeaning().kind == PointerMeaning::Kind::AnyKey;
  TypeLiveKeys(pad.Button(button, pressed, anyKey, TheDevice().NowUs()));
}

void PadStickMoved(float x, float y) {
  TypeLiveKeys(pad.Stick(x, y, TheDevice().NowUs()));
}

void PlayerInterrupted() {
  EndProgram(kExitInterrupted);
}

void PictureLost() {
  shown.lost = true;
}

void AtProgramEnd(std::function<void()> action) {
  endActions.push_back(std::move(action));
}

void EndProgram(int status) {
  // An end action that fails ends the program itself; the others are not run twice.
  std::vector<std::function<void()>> actions = std::exchange(endActions, {});
  for (const auto& action : actions) action();
  // An output that could not be written turns a run that went well into a file failure.
  if (OutputFailed() && (status == kExitNormal || status == kExitScriptRanOut)) {
    status = kExitFileError;
  }
  if (device != nullptr) device->Shutdown();
  std::exit(status);
}

}  // namespace platform
