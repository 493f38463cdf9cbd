// SPDX-License-Identifier: GPL-2.0-or-later
// Headless games killed with SIGKILL at random moments while they write "result.dat": afterwards
// the file is always either the old table or the new one, never a mix or a part. Each kill is
// aimed at the write itself: a watch on the folder sees the new content's temporary file appear,
// and the kill follows after a random delay within the time the write takes.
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

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGames = 200;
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
  explicit WatchedGame(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    WriteWhole(folder_ / "result.dat", kOldTable);
    WriteWhole(folder_ / "keys.txt", GameKeys());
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

  bool Start() {
    const char* binary = std::getenv("TOLIMOZA_BINARY");
    if (binary == nullptr) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string arg0 = binary, arg1 = "--headless", arg2 = "--keys=keys.txt";
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    const int error = posix_spawn(&pid_, binary, &actions, nullptr, argv, environ);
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

  // SIGKILL; true when it found the game still running.
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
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
    if (!game.Start() || !game.AwaitFile("result.dat.saving-", 10'000)) return {};
    const Clock::time_point created = Clock::now();
    if (!game.AwaitFile("result.dat", 10'000)) return {};
    windows.push_back(Clock::now() - created);
    game.Wait();
  }
  std::sort(windows.begin(), windows.end());
  return windows[windows.size() / 2];
}

enum class Outcome { KilledDuringWrite, KilledAfterRename, EndedBeforeKill, Broken };

struct Kill {
  Outcome outcome = Outcome::Broken;
  std::string table;            // "result.dat" afterwards
  std::uintmax_t tempSize = 0;  // how much of the new table the temporary file held
  std::string detail;
};

Kill KillOneGame(const fs::path& folder, std::chrono::nanoseconds delay) {
  Kill result;
  WatchedGame game(folder);
  if (!game.Start()) {
    result.detail = "the game did not start (TOLIMOZA_BINARY?)";
    return result;
  }
  const bool writing = game.AwaitFile("result.dat.saving-", 10'000);
  SpinFor(delay);
  const bool killed = game.Kill();
  if (!writing) {
    result.detail = "the game never wrote the table";
    return result;
  }
  result.table = ReadWhole(folder / "result.dat");
  std::optional<fs::path> temp;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("result.dat.saving-")) temp = entry.path();
  }
  if (temp) {
    result.tempSize = fs::file_size(*temp);
    const std::string partial = ReadWhole(*temp);
    if (!std::string_view(kNewTable).starts_with(partial)) result.detail = "a stray temporary file";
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

TEST(KilledWhileWriting, TheTableIsAlwaysTheOldOrTheNewOne) {
  const fs::path root = fs::path(testing::TempDir()) / ("killed-" + std::to_string(getpid()));
  fs::remove_all(root);
  const std::chrono::nanoseconds window = WriteWindow(root);
  ASSERT_GT(window.count(), 0) << "the games did not write their tables";

  const unsigned slots = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<Kill> kills(kGames);
  std::vector<std::thread> threads;
  for (unsigned slot = 0; slot < slots; ++slot) {
    threads.emplace_back([&, slot] {
      std::mt19937 random(slot);
      std::uniform_int_distribution<std::int64_t> delayNs(0, window.count());
      for (int i = static_cast<int>(slot); i < kGames; i += static_cast<int>(slots)) {
        kills[i] = KillOneGame(root / ("game" + std::to_string(i)),
                               std::chrono::nanoseconds(delayNs(random)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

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

}  // namespace
