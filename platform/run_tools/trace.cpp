// SPDX-License-Identifier: GPL-2.0-or-later
// The trace's lines, formatted on the game's thread into one buffer that is written out when it
// grows large and when the program ends. The audio thread never comes here: the device collects
// what it rendered and reports it from the game's thread.
#include "platform/run_tools/trace.h"

#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "platform/run/run.h"
#include "platform/run_tools/output_files.h"
#include "platform/state/screen.h"

namespace platform::trace {
namespace {

// Written out at this size: a few hundred events, so that tracing costs a write now and then.
constexpr std::size_t kFlushBytes = 64 * 1024;

OutputStream file;
std::string buffer;

[[gnu::format(printf, 1, 2)]] void Line(const char* format, ...) {
  char line[160];
  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  if (length <= 0) return;
  buffer.append(line, static_cast<std::size_t>(length));
  buffer += '\n';
  if (buffer.size() >= kFlushBytes) Flush();
}

long long Now() {
  return static_cast<long long>(NowUs());
}

}  // namespace

bool Start(const std::string& path, std::string& error) {
  if (!file.Open(path, "trace", error)) return false;
  buffer.reserve(kFlushBytes + 256);
  if (TheDevice().VirtualClock()) {
    Line(R"({"t":%lld,"ev":"start","clock":"virtual"})", Now());
  } else {
    // Where the run's clock stands on the system's monotonic clock, so that times taken outside
    // the program (such as when it was started) can be set against the trace's.
    const auto monotonicUs = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    const long long nowUs = Now();
    Line(R"({"t":%lld,"ev":"start","clock":"wall","zero_monotonic_us":%lld})", nowUs,
         static_cast<long long>(monotonicUs) - nowUs);
  }
  AtProgramEnd([] {
    Flush();
    file.Close();
  });
  return true;
}

bool On() {
  return file.IsOpen();
}

void KeyArrived(Key key) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"key_arrived","code":%u,"scan":%u})", Now(), unsigned{key.code},
       unsigned{key.scan});
}

void KeyTaken(Key key) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"key_taken","code":%u,"scan":%u,"revision":%)" PRIu64 "}", Now(),
       unsigned{key.code}, unsigned{key.scan}, TheScreen().revision);
}

void DelayBegan(std::uint16_t ms, std::int64_t fromUs, std::int64_t untilUs) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"delay_begin","ms":%u,"from":%lld,"until":%lld})", Now(), unsigned{ms},
       static_cast<long long>(fromUs), static_cast<long long>(untilUs));
}

void DelayEnded(std::int64_t untilUs) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"delay_end","until":%lld})", Now(), static_cast<long long>(untilUs));
}

void SpeakerChanged(std::uint16_t hz) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"speaker","hz":%u})", Now(), unsigned{hz});
}

void SoundRendered(std::int64_t atUs, std::int64_t frame, std::uint16_t hz, std::int64_t stampUs) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"sound","hz":%u,"frame":%lld,"stamp":%lld})", static_cast<long long>(atUs),
       unsigned{hz}, static_cast<long long>(frame), static_cast<long long>(stampUs));
}

void FramePresented(std::uint64_t revision) {
  if (!On()) return;
  Line(R"({"t":%lld,"ev":"frame","revision":%)" PRIu64 "}", Now(), revision);
}

void Flush() {
  if (!On()) return;
  file.Write(buffer);
  buffer.clear();
}

}  // namespace platform::trace
