// SPDX-License-Identifier: GPL-2.0-or-later
// Delay on this run's clock, the time of day as the PC's clock shows it, and the random
// generator that Randomize reseeds from it.
#include "platform/services/clock.h"

#include <algorithm>

#include "platform/run/run.h"
#include "platform/run_tools/trace.h"
#include "platform/state/resets.h"
#include "platform/state/time_of_day.h"

namespace platform {
namespace {

constexpr std::int64_t kUsPerDay = 86'400'000'000;
// The PC's clock advances once per 65536 periods of its 1193182 Hz timer: about 18.2 a second.
constexpr std::int64_t kTimerHz = 1'193'182;
constexpr std::int64_t kTimerPeriodsPerTick = 65'536;
// A Delay that starts this soon after the previous one ended continues its deadline, so that
// a run of pauses with drawing between them keeps its rhythm; after a longer gap (the player
// thinking) it starts afresh.
constexpr std::int64_t kRunningDeadlineUs = 50'000;

// Before the first Delay there is no deadline to continue: the first starts afresh.
constexpr std::int64_t kNoDeadlineUs = -kRunningDeadlineUs;

DayHundredths startHundredths = 0;
std::int64_t lastDeadlineUs = kNoDeadlineUs;

// The generator: the 32-bit linear congruential generator of Numerical Recipes,
// x' = 1664525 x + 1013904223 (mod 2^32); each number is the upper 16 bits of the new state.
std::uint32_t randomState = 0;

}  // namespace

void Delay(std::uint16_t ms) {
  const std::int64_t nowUs = NowUs();
  const bool continuesRun = nowUs >= lastDeadlineUs && nowUs - lastDeadlineUs < kRunningDeadlineUs;
  // A fresh pause starts where the speaker's change just before it was placed: at the moment
  // the game was to wake, however late it did, so that a beep after a key keeps its length.
  const std::int64_t startUs =
      continuesRun ? lastDeadlineUs : std::max(lastDeadlineUs, nowUs - WokeLateUs());
  lastDeadlineUs = startUs + std::int64_t{ms} * 1000;
  trace::DelayBegan(ms, startUs, lastDeadlineUs);
  WaitUntil(lastDeadlineUs);
  trace::DelayEnded(lastDeadlineUs);
}

TimeOfDay CurrentTimeOfDay() {
  const std::int64_t dayUs = (std::int64_t{startHundredths} * 10'000 + NowUs()) % kUsPerDay;
  const std::int64_t ticks = dayUs * kTimerHz / (kTimerPeriodsPerTick * 1'000'000);
  const std::int64_t tickHundredths = ticks * kTimerPeriodsPerTick * 100 / kTimerHz;
  TimeOfDay time;
  time.hours = static_cast<std::uint16_t>(tickHundredths / 360'000);
  time.minutes = static_cast<std::uint16_t>(tickHundredths / 6'000 % 60);
  time.seconds = static_cast<std::uint16_t>(tickHundredths / 100 % 60);
  time.hundredths = static_cast<std::uint16_t>(tickHundredths % 100);
  return time;
}

void SetStartTimeOfDay(DayHundredths start) {
  startHundredths = start;
}

DayHundredths StartTimeOfDay() {
  return startHundredths;
}

void Randomize() {
  const TimeOfDay time = CurrentTimeOfDay();
  randomState = time.hours * 256u + time.minutes + time.seconds * 256u + time.hundredths;
}

std::uint16_t Random(std::uint16_t n) {
  randomState = randomState * 1'664'525u + 1'013'904'223u;
  const auto number = static_cast<std::uint16_t>(randomState >> 16);
  return n == 0 ? number : number % n;
}

void ResetClock() {
  startHundredths = 0;
  lastDeadlineUs = kNoDeadlineUs;
  randomState = 0;
}

}  // namespace platform
