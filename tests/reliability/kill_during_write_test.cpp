// SPDX-License-Identifier: GPL-2.0-or-later
// Headless games killed with SIGKILL at random moments while they write "result.dat": afterwards
// the file is always either the old table or the new one, never a mix or a part, and the next
// game's write-back removes the temporary file the kill left. Games sent SIGTERM, SIGINT or SIGHUP
// the same way leave no temporary file at all. Each signal is aimed at the write itself: a watch
// on the folder sees the new content's temporary file appear, and the signal follows after a
// random delay within the time the write takes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/game_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGames = 200;
constexpr std::string_view kTemporaryPrefix = "result.dat.saving-";
constexpr std::string_view kOldTable = "30 ANA\r\n20 LUIS\r\n0 PEPE\r\n\x1A";
constexpr std::string_view kNewTable = "30 ANA\r\n20 LUIS\r\n1 EVA\r\n\x1A";

// Level 0 at midnight, where the first column's top two cards are a pair: that pair, then every
// move used up, so that the point scored takes the third entry's place under the name EVA.
std::string GameKeys() {
  std::string keys = "\"0\" enter enter down enter ";
  for (int i = 0; i < 54; ++i) keys += "up down ";
  return keys + "up \"EVA\" enter \"x\"\n";
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
}

// A folder of its own for one game, watched for the files that appear in it.
class WatchedGame {
 public:
  // A game in a new folder with the old table, or in one that holds what an earlier game left.
  explicit WatchedGame(const fs::path& folder, bool fresh = true) : folder_(folder) {
    if (fresh) {
      fs::create_directories(folder_);
      WriteWhole(folder_ / "result.dat", kOldTable);
      WriteWhole(folder_ / "keys.txt", GameKeys());
    }
    watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(watch_, folder_.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~WatchedGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(watch_);
  }

  bool Start(const std::string& keysFile = "keys.txt") {
    const char* binary = std::getenv("TOLIMOZA_BINARY");
    if (binary == nullptr) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    reliability::HearSigint(attributes);
    std::string arg0 = binary, arg1 = "--headless", arg2 = "--keys=" + keysFile;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    const int error = posix_spawn(&pid_, binary, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
  }

  // Waits until a file whose name starts with prefix appears (created, or renamed in); false
  // when none does within the timeout. Names seen before, one read at a time, count first.
  bool AwaitFile(std::string_view prefix, int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    alignas(inotify_event) char events[4096];
    for (;;) {
      while (!seen_.empty()) {
        const bool found = seen_.front().starts_with(prefix);
        seen_.pop_front();
        if (found) return true;
      }
      const ssize_t got = read(watch_, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->len > 0) seen_.emplace_back(event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
      if (!seen_.empty()) continue;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd ready{watch_, POLLIN, 0};
      poll(&ready, 1, static_cast<int>(left));
    }
  }

  void Send(int signal) const { kill(pid_, signal); }
  // Waits for the game to end: its wait status.
  int WaitStatus() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  int Wait() {
    const int status = WaitStatus();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  fs::path folder_;
  int watch_ = -1;
  pid_t pid_ = -1;
  std::deque<std::string> seen_;  // names of files that appeared, not yet awaited
};

// Spins for a time far shorter than a sleep could be trusted with.
void SpinFor(std::chrono::nanoseconds delay) {
  const Clock::time_point until = Clock::now() + delay;
  while (Clock::now() < until) {
  }
}

// How long, seen from the watch, the temporary file exists before the new table is renamed
// into place: the median of a few whole games.
std::chrono::nanoseconds WriteWindow(const fs::path& root) {
  std::vector<std::chrono::nanoseconds> windows;
  for (int i = 0; i < 7; ++i) {
    WatchedGame game(root / ("calibration" + std::to_string(i)));
    if (!game.Start() || !game.AwaitFile(kTemporaryPrefix, 10'000)) return {};
    const Clock::time_point created = Clock::now();
    if (!game.AwaitFile("result.dat", 10'000)) return {};
    windows.push_back(Clock::now() - created);
    game.Wait();
  }
  std::sort(windows.begin(), windows.end());
  return windows[windows.size() / 2];
}

// The temporary file of the new table in folder, if there is one.
std::optional<fs::path> TemporaryFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(kTemporaryPrefix)) return entry.path();
  }
  return std::nullopt;
}

enum class Outcome { KilledDuringWrite, KilledAfterRename, EndedBeforeKill, Broken };

struct Kill {
  Outcome outcome = Outcome::Broken;
  std::string table;             // "result.dat" afterwards
  std::uintmax_t tempSize = 0;   // how much of the new table the temporary file held
  bool leftoverRemoved = false;  // by the next game's write-back
  std::string detail;
};

// Escape at once: a game that scores nothing and only writes the table back.
constexpr std::string_view kNextGameKeys = "\"0\" enter esc \"x\"\n";

Kill KillOneGame(const fs::path& folder, std::chrono::nanoseconds delay) {
  Kill result;
  WatchedGame game(folder);
  if (!game.Start()) {
    result.detail = "the game did not start (TOLIMOZA_BINARY?)";
    return result;
  }
  const bool writing = game.AwaitFile(kTemporaryPrefix, 10'000);
  SpinFor(delay);
  game.Send(SIGKILL);
  const int status = game.WaitStatus();
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!writing) {
    result.detail = "the game never wrote the table";
    return result;
  }
  result.table = ReadWhole(folder / "result.dat");
  const std::optional<fs::path> temp = TemporaryFile(folder);
  if (temp) {
    result.tempSize = fs::file_size(*temp);
    const std::string partial = ReadWhole(*temp);
    if (!std::string_view(kNewTable).starts_with(partial)) result.detail = "a stray temporary file";
    // The next game finds it under the lock, which no game holds, and removes it.
    WriteWhole(folder / "next.keys", kNextGameKeys);
    WatchedGame next(folder, false);
    if (!next.Start("next.keys") || next.Wait() != 0) result.detail = "the next game failed";
    result.leftoverRemoved =
        !TemporaryFile(folder) && ReadWhole(folder / "result.dat") == result.table;
  }
  if (!result.detail.empty()) return result;
  if (!killed) {
    result.outcome = Outcome::EndedBeforeKill;
  } else if (temp) {
    result.outcome = Outcome::KilledDuringWrite;
  } else {
    result.outcome = Outcome::KilledAfterRename;
  }
  return result;
}

// Runs one(i, delay) for game i of count, with delays up to window, several games at a time.
template <class Result, class One>
std::vector<Result> RunGames(int count, std::chrono::nanoseconds window, One one) {
  const unsigned slots = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<Result> results(count);
  std::vector<std::thread> threads;
  for (unsigned slot = 0; slot < slots; ++slot) {
    threads.emplace_back([&, slot] {
      std::mt19937 random(slot);
      std::uniform_int_distribution<std::int64_t> delayNs(0, window.count());
      for (int i = static_cast<int>(slot); i < count; i += static_cast<int>(slots)) {
        results[i] = one(i, std::chrono::nanoseconds(delayNs(random)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

TEST(KilledWhileWriting, TheTableIsAlwaysTheOldOrTheNewOne) {
  const fs::path root = fs::path(testing::TempDir()) / ("killed-" + std::to_string(getpid()));
  fs::remove_all(root);
  const std::chrono::nanoseconds window = WriteWindow(root);
  ASSERT_GT(window.count(), 0) << "the games did not write their tables";

  const std::vector<Kill> kills =
      RunGames<Kill>(kGames, window, [&](int i, std::chrono::nanoseconds delay) {
        return KillOneGame(root / ("game" + std::to_string(i)), delay);
      });

  int during = 0, partial = 0, after = 0, ended = 0;
  for (int i = 0; i < kGames; ++i) {
    const Kill& kill = kills[i];
    SCOPED_TRACE("game " + std::to_string(i));
    ASSERT_NE(kill.outcome, Outcome::Broken) << kill.detail;
    EXPECT_TRUE(kill.table == kOldTable || kill.table == kNewTable) << kill.table;
    switch (kill.outcome) {
      case Outcome::KilledDuringWrite:
        ++during;
        partial += kill.tempSize < kNewTable.size();
        EXPECT_EQ(kill.table, kOldTable);
        EXPECT_TRUE(kill.leftoverRemoved) << "the next game left the temporary file";
        break;
      case Outcome::KilledAfterRename:
      case Outcome::EndedBeforeKill:
        ++(kill.outcome == Outcome::EndedBeforeKill ? ended : after);
        EXPECT_EQ(kill.table, kNewTable);
        break;
      case Outcome::Broken:
        break;
    }
  }
  // A kill that never lands in the write would show nothing.
  EXPECT_GT(during, 0) << "no kill landed while the table was being written";
  std::cout << kGames << " games killed, write window " << window.count() / 1000
            << " us: " << during << " during the write (" << partial
            << " of them before the new content was whole), " << after << " after the rename, "
            << ended << " had ended\n";
  RecordProperty("killed_during_write", during);
  RecordProperty("killed_before_the_new_content_was_whole", partial);
  RecordProperty("killed_after_rename", after);
  RecordProperty("ended_before_kill", ended);
  fs::remove_all(root);
}

// A game sent SIGTERM, SIGINT or SIGHUP while it writes the table: the signal waits until the
// new table is in place, then ends the game as it would have at once.
struct Signalled {
  bool duringWrite = false;    // the temporary file was there once the signal had been sent
  bool endedBySignal = false;  // as the signal ends a game (SIGINT: status 130), else status 0
  std::string table;
  bool leftover = false;
  std::string detail;
};

Signalled SignalOneGame(const fs::path& folder, std::chrono::nanoseconds delay, int signal) {
  Signalled result;
  WatchedGame game(folder);
  if (!game.Start()) {
    result.detail = "the game did not start (TOLIMOZA_BINARY?)";
    return result;
  }
  const bool writing = game.AwaitFile(kTemporaryPrefix, 10'000);
  SpinFor(delay);
  game.Send(signal);
  result.duringWrite = TemporaryFile(folder).has_value();
  const int status = game.WaitStatus();
  if (!writing) result.detail = "the game never wrote the table";
  result.endedBySignal = signal == SIGINT ? WIFEXITED(status) && WEXITSTATUS(status) == 130
                                          : WIFSIGNALED(status) && WTERMSIG(status) == signal;
  if (!result.endedBySignal && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    result.detail = "ended with wait status " + std::to_string(status);
  }
  result.table = ReadWhole(folder / "result.dat");
  result.leftover = TemporaryFile(folder).has_value();
  return result;
}

TEST(SignalledWhileWriting, TheNewTableIsPutInPlaceAndNoTemporaryFileIsLeft) {
  const fs::path root = fs::path(testing::TempDir()) / ("signalled-" + std::to_string(getpid()));
  fs::remove_all(root);
  const std::chrono::nanoseconds window = WriteWindow(root);
  ASSERT_GT(window.count(), 0) << "the games did not write their tables";
  const struct {
    int signal;
    const char* name;
    int games;
  } kinds[] = {{SIGTERM, "SIGTERM", 300}, {SIGINT, "SIGINT", 50}, {SIGHUP, "SIGHUP", 50}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::vector<Signalled> runs =
        RunGames<Signalled>(kind.games, window, [&](int i, std::chrono::nanoseconds delay) {
          return SignalOneGame(root / (kind.name + std::to_string(i)), delay, kind.signal);
        });
    int during = 0, bySignal = 0, leftovers = 0;
    for (int i = 0; i < kind.games; ++i) {
      const Signalled& run = runs[i];
      SCOPED_TRACE("game " + std::to_string(i));
      ASSERT_TRUE(run.detail.empty()) << run.detail;
      EXPECT_EQ(run.table, kNewTable);
      EXPECT_FALSE(run.leftover) << "a temporary file left behind";
      during += run.duringWrite;
      bySignal += run.endedBySignal;
      leftovers += run.leftover;
    }
    EXPECT_GT(during, 0) << "no signal landed while the table was being written";
    std::cout << kind.games << " games sent " << kind.name << ": " << during
              << " while the temporary file was there, " << bySignal << " ended by it, "
              << leftovers << " temporary files left\n";
    RecordProperty(std::string(kind.name) + "_during_write", during);
    RecordProperty(std::string(kind.name) + "_leftovers", leftovers);
  }
  fs::remove_all(root);
}

}  // namespace
