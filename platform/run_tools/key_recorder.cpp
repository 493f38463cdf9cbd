// SPDX-License-Identifier: GPL-2.0-or-later
// The key-script text of a recording: named keys by name, characters as quoted text, any other
// code as key:N or ext:N, and wait:MS before a key that came later than the one before it.
#include "platform/run_tools/key_recorder.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/run/run.h"
#include "platform/run_tools/output_files.h"
#include "platform/state/cp437.h"
#include "platform/state/pc_keys.h"

namespace platform {
namespace {

OutputStream recording;
KeyScriptWriter writer;

std::string Token(Key key) {
  if (const std::optional<std::string_view> name = NameOfKey(key)) return std::string(*name);
  if (IsExtended(key)) return "ext:" + std::to_string(key.scan);
  // Codes below 32 and 127 are control codes: no character of a text stands for them.
  if (key.code < 0x20 || key.code == 0x7F) return "key:" + std::to_string(key.code);
  std::string text = "\"";
  if (key.code == '"' || key.code == '\\') text += '\\';
  text += Cp437ToUtf8(std::string(1, static_cast<char>(key.code)));
  return text + "\"";
}

void RecordArrival(Key key, std::int64_t atUs) {
  recording.Write(writer.Arrival(key, atUs));
}

}  // namespace

std::string KeyScriptWriter::Start(DayHundredths startHundredths) const {
  char line[40];
  std::snprintf(line, sizeof line, "time-of-day:%02u:%02u:%02u.%02u\n", startHundredths / 360'000,
                startHundredths / 6'000 % 60, startHundredths / 100 % 60, startHundredths % 100);
  return line;
}

std::string KeyScriptWriter::Arrival(Key key, std::int64_t atUs) {
  // Whole milliseconds counted from the start, so that rounding never adds up over a long run.
  const std::int64_t atMs = (atUs + 500) / 1000;
  std::string line;
  if (atMs > lastArrivalMs_) {
    line = "wait:" + std::to_string(atMs - lastArrivalMs_) + " ";
    lastArrivalMs_ = atMs;
  }
  return line + Token(key) + "\n";
}

bool StartRecording(const std::string& path, DayHundredths startHundredths, std::string& error) {
  if (!recording.Open(path, "recording", error)) return false;
  writer = KeyScriptWriter{};
  recording.Write(writer.Start(startHundredths));
  OnKeyArrival(RecordArrival);
  AtProgramEnd([] { recording.Close(); });
  return true;
}

}  // namespace platform
