// SPDX-License-Identifier: GPL-2.0-or-later
// The game's program started in a folder of its own, as a player or another user of the machine
// would start it: its arguments, standard input from /dev/null, standard output and error kept,
// and a watchdog that kills a game that does not end in time (so that a hang fails the test
// instead of holding it).
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace reliability {

// Spawn attributes, initialised, under which the game hears SIGINT: a game started in the
// background from a shell has SIGINT ignored, and would keep it so. posix_spawnattr_destroy
// them after the spawn.
void HearSigint(posix_spawnattr_t& attributes);

struct Ended {
  int status = -1;  // the exit status; 128 + N for signal N; -1 when the watchdog had to kill it
  std::string standardOutput;
  std::string standardError;
  double seconds = 0;  // from the start to the end
};

class GameProcess {
 public:
  // Starts $TOLIMOZA_BINARY in folder with arguments; runAs, when given, goes in front of the
  // program (such as setpriv and its options).
  GameProcess(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
              const std::vector<std::string>& runAs = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Send(int signal) const;
  // What standard error holds so far.
  std::string ErrorSoFar() const;
  // Waits for the end, killing the game after timeoutMs.
  Ended Wait(int timeoutMs = 20'000);

 private:
  pid_t pid_ = -1;
  std::filesystem::path outputs_;  // standard output and error, outside the game's folder
  double startSeconds_ = 0;
};

// Runs the game to its end.
Ended RunGameIn(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                const std::vector<std::string>& runAs = {}, int timeoutMs = 20'000);

std::string ReadWhole(const std::filesystem::path& path);
void WriteWhole(const std::filesystem::path& path, std::string_view bytes);
// A fresh folder under the tests' temporary folder.
std::filesystem::path FreshFolder(const std::string& name);

// Keys of a game at level 0 that finds pairs pairs (1..17) and then makes its last move without
// finding another, so that it ends with that many points and shows the table.
std::string KeysToTheTable(int pairs);
// The same, then the name typed, Enter, and the key that ends the table.
std::string KeysScoring(int pairs, const std::string& name);

}  // namespace reliability
