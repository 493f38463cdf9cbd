// SPDX-License-Identifier: GPL-2.0-or-later
// The trace that --trace writes: one flat JSON object per line, the clock's stamp and the event,
// with every Delay's begin and end, the speaker's changes and the keys the game took, in order.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;

using Event = std::map<std::string, std::string>;

// A line of the form {"name":value,...} whose values are whole numbers or plain strings; the
// strings keep their quotes so that a number and a string never compare equal.
std::optional<Event> ParseLine(const std::string& line) {
  Event event;
  std::size_t at = 0;
  auto quoted = [&]() -> std::optional<std::string> {
    if (at >= line.size() || line[at] != '"') return std::nullopt;
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos) return std::nullopt;
    std::string text = line.substr(at, end + 1 - at);
    at = end + 1;
    return text;
  };
  if (line.empty() || line[at++] != '{') return std::nullopt;
  for (;;) {
    const auto name = quoted();
    if (!name || at >= line.size() || line[at++] != ':') return std::nullopt;
    std::string value;
    if (const auto text = quoted()) {
      value = *text;
    } else {
      const std::size_t start = at;
      if (at < line.size() && line[at] == '-') ++at;
      while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
      value = line.substr(start, at - start);
      if (value.empty() || value == "-") return std::nullopt;
    }
    if (!event.emplace(name->substr(1, name->size() - 2), value).second) return std::nullopt;
    if (at >= line.size()) return std::nullopt;
    const char next = line[at++];
    if (next == '}') break;
    if (next != ',') return std::nullopt;
  }
  if (at != line.size()) return std::nullopt;
  return event;
}

std::vector<Event> ReadTrace(const std::string& path) {
  std::vector<Event> events;
  std::ifstream in(path);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::optional<Event> event = ParseLine(line);
    EXPECT_TRUE(event) << "line " << number << " is no flat JSON object: " << line;
    if (!event) continue;
    EXPECT_TRUE(event->contains("t") && event->contains("ev")) << "line " << number;
    events.push_back(*event);
  }
  return events;
}

std::int64_t Number(const Event& event, const std::string& name) {
  const auto found = event.find(name);
  EXPECT_NE(found, event.end()) << "no " << name;
  return found == event.end() ? -1 : std::stoll(found->second);
}

std::vector<Event> Only(const std::vector<Event>& events, const std::string& kind) {
  std::vector<Event> chosen;
  for (const Event& event : events) {
    if (event.at("ev") == "\"" + kind + "\"") chosen.push_back(event);
  }
  return chosen;
}

TEST(Trace, HeadlessRunWritesOneEventALineInClockOrder) {
  const GameRun run =
      RunGame({"\"0\" enter right enter esc \" \"", std::nullopt, {"--trace=t.jsonl"}});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<Event> events = ReadTrace(run.folder + "/t.jsonl");
  ASSERT_GT(events.size(), 1000u);
  EXPECT_EQ(events.front().at("ev"), "\"start\"");
  EXPECT_EQ(events.front().at("clock"), "\"virtual\"");
  for (std::size_t i = 1; i < events.size(); ++i) {
    ASSERT_GE(Number(events[i], "t"), Number(events[i - 1], "t")) << "line " << i + 1;
  }
}

TEST(Trace, EveryDelayBeginsAndEndsAtItsDeadline) {
  const GameRun run = RunGame({"\"0\" enter esc \" \"", std::nullopt, {"--trace=t.jsonl"}});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<Event> events = ReadTrace(run.folder + "/t.jsonl");
  std::vector<std::int64_t> delaysMs;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].at("ev") != "\"delay_begin\"") continue;
    const std::int64_t ms = Number(events[i], "ms");
    const std::int64_t untilUs = Number(events[i], "until");
    delaysMs.push_back(ms);
    EXPECT_EQ(untilUs - Number(events[i], "from"), ms * 1000);
    ASSERT_LT(i + 1, events.size());
    // Nothing the trace records happens inside a headless Delay.
    EXPECT_EQ(events[i + 1].at("ev"), "\"delay_end\"") << "after line " << i + 1;
    EXPECT_EQ(Number(events[i + 1], "until"), untilUs);
    EXPECT_EQ(Number(events[i + 1], "t"), untilUs) << "the virtual clock wakes on time";
  }
  // The title's tones and pauses, the answer's two beeps, then the intro's 500 pauses.
  const std::vector<std::int64_t> title = {150, 500, 150, 700, 150, 700, 150, 70, 150};
  ASSERT_GT(delaysMs.size(), title.size() + 500);
  EXPECT_EQ(std::vector<std::int64_t>(delaysMs.begin(), delaysMs.begin() + 9), title);
  for (std::size_t i = 9; i < 509; ++i) ASSERT_EQ(delaysMs[i], 1) << "delay " << i;
}

TEST(Trace, SpeakerChangesAndKeysInTheOrderTheGameMadeThem) {
  const GameRun run = RunGame({"\"0\" enter right esc \" \"", std::nullopt, {"--trace=t.jsonl"}});
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<Event> events = ReadTrace(run.folder + "/t.jsonl");
  std::vector<std::pair<std::int64_t, std::uint16_t>> changes;
  for (const Event& event : Only(events, "speaker")) {
    changes.emplace_back(Number(event, "t") / 1000,
                         static_cast<std::uint16_t>(Number(event, "hz")));
  }
  EXPECT_EQ(changes, run.soundLog);

  const std::vector<Event> keys = Only(events, "key_taken");
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
      {'0', 0}, {13, 0}, {0, 77}, {27, 0}, {' ', 0}};
  ASSERT_EQ(keys.size(), expected.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(Number(keys[i], "code"), expected[i].first) << "key " << i;
    EXPECT_EQ(Number(keys[i], "scan"), expected[i].second) << "key " << i;
  }
  // The arrow's step is drawn after the key is taken: the screen's revision moves on.
  EXPECT_GT(Number(keys[3], "revision"), Number(keys[2], "revision"));
  // Headless, no key comes from the system, no audio is rendered and no frame is shown.
  EXPECT_TRUE(Only(events, "key_arrived").empty());
  EXPECT_TRUE(Only(events, "sound").empty());
  EXPECT_TRUE(Only(events, "frame").empty());
}

TEST(Trace, AFileThatCannotBeWrittenIsABadCommandLine) {
  const GameRun run = RunGame({"esc", std::nullopt, {"--trace=no/such/folder/t.jsonl"}});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(
      run.standardError,
      "tolimoza: cannot write the trace no/such/folder/t.jsonl: No such file or directory (see "
      "tolimoza --help)\n");
}

}  // namespace
