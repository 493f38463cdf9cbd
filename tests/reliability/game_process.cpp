// SPDX-License-Identifier: GPL-2.0-or-later
// Starting the game's program in a folder and waiting for it, with a watchdog.
#include "tests/reliability/game_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

// Launches a child process with its output redirected to files in a private temporary folder, then
// polls for its exit and reads those files back. The constructor spawns, Wait reaps and collects,
// and the destructor kills whatever is still running before deleting the folder. A positive pid_
// means a child not yet reaped, and Send, Wait and the destructor act on a child only then. The
// remaining functions handle small files and build key scripts for a game.
extern char** environ;

namespace reliability {
namespace fs = std::filesystem;
namespace {

// Monotonic, so a change of the wall clock can neither trip nor delay the watchdog.
double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

void HearSigint(posix_spawnattr_t& attributes) {
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The signal set takes effect only with this flag.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
}

GameProcess::GameProcess(const fs::path& folder, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& runAs) {
  const char* binary = std::getenv("TOLIMOZA_BINARY");
  EXPECT_NE(binary, nullptr) << "TOLIMOZA_BINARY names the program under test";
  // EXPECT_NE records the failure but does not leave the constructor. Returning here keeps pid_ at
  // -1, so Wait hands back a default Ended.
  if (binary == nullptr) return;
  std::string outputs = testing::TempDir() + "tolimoza-outputs-XXXXXX";
  // mkdtemp replaces the X's in place, so outputs then holds the real folder name.
  if (mkdtemp(outputs.data()) == nullptr) return;
  outputs_ = outputs;
  const std::string out = (outputs_ / "stdout").string(), err = (outputs_ / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  posix_spawnattr_t attributes;
  HearSigint(attributes);
  std::vector<std::string> words = runAs;
  words.emplace_back(binary);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must not grow or change until the spawn
  // is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  startSeconds_ = Seconds();
  // The p variant searches PATH, so runAs may begin with a bare command name. On failure pid_ is
  // set back to -1.
  if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaps the killed child so that no zombie stays behind.
    waitpid(pid_, nullptr, 0);
  }
  if (!outputs_.empty()) fs::remove_all(outputs_);
}

void GameProcess::Send(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

std::string GameProcess::ErrorSoFar() const {
  return ReadWhole(outputs_ / "stderr");
}

Ended GameProcess::Wait(int timeoutMs) {
  Ended ended;
  if (pid_ <= 0) return ended;
  // Counted from the spawn, not from this call: time spent before Wait uses up the timeout.
  const double deadline = startSeconds_ + timeoutMs / 1000.0;
  int status = 0;
  bool killed = false;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Seconds() > deadline && !killed) {
      // The loop goes on after the kill, since the child must still be reaped.
      kill(pid_, SIGKILL);
      killed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ended.seconds = Seconds() - startSeconds_;
  // The pid may be reused once reaped, so neither Send nor the destructor may signal it again.
  pid_ = -1;
  if (!killed) {
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  ended.standardOutput = ReadWhole(outputs_ / "stdout");
  ended.standardError = ReadWhole(outputs_ / "stderr");
  return ended;
}

Ended RunGameIn(const fs::path& folder, const std::vector<std::string>& arguments,
                const std::vector<std::string>& runAs, int timeoutMs) {
  GameProcess game(folder, arguments, runAs);
  return game.Wait(timeoutMs);
}

// A file that cannot be opened gives an empty string.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  // The temporary stream closes at the end of the statement, so a reader can open the file
  // straight afterwards.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

fs::path FreshFolder(const std::string& name) {
  std::string folder = testing::TempDir() + "tolimoza-" + name + "-XXXXXX";
  EXPECT_NE(mkdtemp(folder.data()), nullptr);
  return folder;
}

std::string KeysToTheTable(int pairs) {
  // Level 0 at midnight: the two cards of each pair lie in rows 0-1, 2-3 and 4-5 of a column.
  // The cursor snakes down the first column and up the next, turning every card, until enough
  // pairs are up; the moves left are then spent going up and down. The 110th move ends the game.
  constexpr int kMoves = 110;
  std::string keys = "\"0\" enter ";
  int moves = 0, found = 0, row = 0;
  for (int column = 0; column < 6 && found < pairs; ++column) {
    if (column > 0) {
      keys += "right ";
      ++moves;
    }
    for (int step = 0; step < 6 && found < pairs; ++step) {
      if (step > 0) {
        // Odd columns are entered at row 5 and climbed, which still meets each pair's two cards in
        // succession.
        const bool down = column % 2 == 0;
        keys += down ? "down " : "up ";
        row += down ? 1 : -1;
        ++moves;
      }
      keys += "enter ";
      // Each odd step turns a pair's second card. For 4 pairs, column 0 takes 5 moves and gives 3;
      // "right" and "up" then reach the fourth at 7 moves, row 4.
      found += step % 2;
    }
  }
  for (; moves < kMoves; ++moves) {
    // Climbs to row 0, then alternates between rows 0 and 1, so the cursor stays on the table.
    // After those 7 moves, 103 remain.
    keys += row > 0 ? "up " : "down ";
    row += row > 0 ? -1 : 1;
  }
  return keys;
}

std::string KeysScoring(int pairs, const std::string& name) {
  return KeysToTheTable(pairs) + "\"" + name + "\" enter \"x\"\n";
}

}  // namespace reliability
