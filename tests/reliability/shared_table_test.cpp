// SPDX-License-Identifier: GPL-2.0-or-later
// "result.dat" shared among games, folders and users of one machine: games that save at once
// lose no name that the placement rule keeps; what stands in the file's place that is no regular
// file ends the game at once with its line; a link planted by another user is refused, so that
// nothing of a private file reaches the planter; the table keeps its mode, group and links; a game
// waits for another's save and can still be interrupted meanwhile.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/reliability/game_process.h"

namespace {

namespace fs = std::filesystem;
using reliability::Ended;
using reliability::FreshFolder;
using reliability::GameProcess;
using reliability::KeysScoring;
using reliability::ReadWhole;
using reliability::RunGameIn;
using reliability::WriteWhole;

constexpr std::string_view kEmptyTable = "0 \r\n0 \r\n0 \r\n\x1A";
const std::vector<std::string> kHeadless = {"--headless", "--keys=keys.txt"};

std::string OpenLine(int error) {
  return "Open : result.dat. Dos Error Code " + std::to_string(error) + "\n";
}

// An entry of the table: points and name.
using Entry = std::pair<int, std::string>;
using Table = std::array<Entry, 3>;

Table Parsed(const std::string& bytes) {
  Table table{};
  std::size_t at = 0;
  for (Entry& entry : table) {
    const std::size_t blank = bytes.find(' ', at), end = bytes.find("\r\n", at);
    if (blank == std::string::npos || end == std::string::npos) break;
    entry = {std::stoi(bytes.substr(at, blank - at)), bytes.substr(blank + 1, end - blank - 1)};
    at = end + 2;
  }
  return table;
}

// The placement rule: the new points replace the first entry whose points are lower.
Table Placed(Table table, const Entry& entry) {
  for (Entry& old : table) {
    if (old.first < entry.first) {
      old = entry;
      break;
    }
  }
  return table;
}

// Every table that the games could leave if they had saved one after another, in any order.
std::set<Table> SerialOutcomes(const Table& start, const std::vector<Entry>& games) {
  std::map<unsigned, std::set<Table>> reached = {{0u, {start}}};
  const unsigned all = (1u << games.size()) - 1;
  for (unsigned done = 0; done < all; ++done) {
    if (!reached.contains(done)) continue;
    for (std::size_t g = 0; g < games.size(); ++g) {
      if (done & (1u << g)) continue;
      for (const Table& table : reached[done])
        reached[done | (1u << g)].insert(Placed(table, games[g]));
    }
  }
  return reached[all];
}

// Games started together in one folder, many times: each final table is one that the games would
// have left saving one after another. Names placed on screen and missing afterwards are counted
// only when no order of saves explains them.
TEST(GamesAtOnce, EveryNameThePlacementRuleKeepsIsInTheTable) {
  struct Kind {
    int games;
    int trials;
  };
  for (const Kind kind : {Kind{2, 40}, Kind{10, 12}}) {
    SCOPED_TRACE(std::to_string(kind.games) + " games at once");
    int unexplained = 0, keptNames = 0;
    for (int trial = 0; trial < kind.trials; ++trial) {
      const fs::path folder = FreshFolder("at-once");
      WriteWhole(folder / "result.dat", kEmptyTable);
      std::vector<Entry> entries;
      std::vector<std::unique_ptr<GameProcess>> games;
      for (int g = 0; g < kind.games; ++g) {
        // Points 1 to 4, so that some games tie and some push others out.
        const Entry entry{1 + (g + trial) % 4, "G" + std::to_string(g)};
        entries.push_back(entry);
        WriteWhole(folder / ("keys" + std::to_string(g) + ".txt"),
                   KeysScoring(entry.first, entry.second));
      }
      for (int g = 0; g < kind.games; ++g) {
        games.push_back(std::make_unique<GameProcess>(
            folder,
            std::vector<std::string>{"--headless", "--keys=keys" + std::to_string(g) + ".txt"}));
      }
      for (auto& game : games) {
        const Ended ended = game->Wait();
        EXPECT_EQ(ended.status, 0) << ended.standardOutput << ended.standardError;
      }
      const Table final = Parsed(ReadWhole(folder / "result.dat"));
      const std::set<Table> serial = SerialOutcomes(Parsed(std::string(kEmptyTable)), entries);
      if (!serial.contains(final)) ++unexplained;
      EXPECT_TRUE(serial.contains(final))
          << "trial " << trial << ": " << ReadWhole(folder / "result.dat");
      for (const Entry& entry : final) keptNames += !entry.second.empty();
      fs::remove_all(folder);
    }
    std::cout << kind.trials << " trials of " << kind.games << " games at once: " << unexplained
              << " tables that no order of saves explains, " << keptNames
              << " names in the final tables\n";
    RecordProperty("unexplained_" + std::to_string(kind.games), unexplained);
  }
}

// What stands in the file's place and is no regular file of the player's: the game ends at the
// table with its line and status 1, at once (a watchdog ends a game that hangs), and leaves it.
TEST(NoRegularFile, EndsTheGameAtOnceWithTheOpenLine) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& table);
    int error;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& table) { mkfifo(table.c_str(), 0666); }, EINVAL},
      {"a link to /dev/zero", [](const fs::path& table) { fs::create_symlink("/dev/zero", table); },
       ELOOP},
      {"a folder", [](const fs::path& table) { fs::create_directory(table); }, EISDIR},
      {"a link to a folder",
       [](const fs::path& table) {
         fs::create_directory(table.parent_path() / "sub");
         fs::create_symlink("sub", table);
       },
       ELOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = FreshFolder("not-regular");
    c.make(folder / "result.dat");
    WriteWhole(folder / "keys.txt", KeysScoring(1, "EVA"));
    const Ended ended = RunGameIn(folder, kHeadless, {}, 10'000);
    EXPECT_EQ(ended.status, 1) << ended.standardError;
    EXPECT_EQ(ended.standardOutput, OpenLine(c.error));
    std::cout << c.what << ": status " << ended.status << " after " << ended.seconds << " s\n";
    fs::remove_all(folder);
  }
}

// Attributes of the table and its links, for a player on their own.
TEST(TableAttributes, ModeAndLinksAreKept) {
  const fs::path folder = FreshFolder("attributes");
  WriteWhole(folder / "keys.txt", KeysScoring(1, "EVA"));
  const std::string expected = "1 EVA\r\n0 \r\n0 \r\n\x1A";

  // A private table stays private.
  WriteWhole(folder / "result.dat", kEmptyTable);
  chmod((folder / "result.dat").c_str(), 0600);
  ASSERT_EQ(RunGameIn(folder, kHeadless).status, 0);
  struct stat info {};
  ASSERT_EQ(stat((folder / "result.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadWhole(folder / "result.dat"), expected);

  // A link of the player's to a table elsewhere stays a link; its target has the new table.
  fs::remove(folder / "result.dat");
  fs::create_directory(folder / "tables");
  WriteWhole(folder / "tables" / "mine.dat", kEmptyTable);
  chmod((folder / "tables" / "mine.dat").c_str(), 0640);
  fs::create_symlink("tables/mine.dat", folder / "result.dat");
  ASSERT_EQ(RunGameIn(folder, kHeadless).status, 0);
  EXPECT_TRUE(fs::is_symlink(folder / "result.dat"));
  EXPECT_EQ(fs::read_symlink(folder / "result.dat"), "tables/mine.dat");
  EXPECT_EQ(ReadWhole(folder / "tables" / "mine.dat"), expected);
  ASSERT_EQ(stat((folder / "tables" / "mine.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A hard link: the name the game uses gets the new table; the other name keeps the old one.
  fs::remove(folder / "result.dat");
  WriteWhole(folder / "other.dat", kEmptyTable);
  fs::create_hard_link(folder / "other.dat", folder / "result.dat");
  ASSERT_EQ(RunGameIn(folder, kHeadless).status, 0);
  EXPECT_EQ(ReadWhole(folder / "result.dat"), expected);
  EXPECT_EQ(ReadWhole(folder / "other.dat"), kEmptyTable);
  fs::remove_all(folder);
}

// Two users of the machine, both in one group, and a folder the group shares without the sticky
// bit, where each may replace the other's files. Needs root, to be each of them in turn.
class TwoUsers : public ::testing::Test {
 protected:
  static constexpr uid_t kPlanter = 47'101;
  static constexpr uid_t kPlayer = 47'102;
  static constexpr gid_t kGroup = 47'100;

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to play as two users";
    root_ = FreshFolder("two-users");
    chmod(root_.c_str(), 0755);
    shared_ = root_ / "shared";
    fs::create_directory(shared_);
    ASSERT_EQ(chown(shared_.c_str(), 0, kGroup), 0);
    chmod(shared_.c_str(), 0770);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  static std::vector<std::string> As(uid_t user) {
    return {"setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(kGroup),
            "--groups=" + std::to_string(kGroup)};
  }
  static void Own(const fs::path& path, uid_t user, mode_t mode) {
    ASSERT_EQ(lchown(path.c_str(), user, kGroup), 0);
    if (!fs::is_symlink(path)) chmod(path.c_str(), mode);
  }
  void Keys(const std::string& name, int points, uid_t user) {
    WriteWhole(shared_ / name, KeysScoring(points, "P" + std::to_string(user)));
    Own(shared_ / name, user, 0644);
  }

  fs::path root_;
  fs::path shared_;
};

// The planter links "result.dat" to the player's private file; the player's game refuses the link
// and nothing of the file reaches any file in the shared folder, or changes it.
TEST_F(TwoUsers, APlantedLinkToAPrivateFileLeaksNothing) {
  const fs::path privateFolder = root_ / "player";
  fs::create_directory(privateFolder);
  Own(privateFolder, kPlayer, 0700);
  const std::string secret = "4242 the player's secret\r\nkey 1234\r\n";
  WriteWhole(privateFolder / "notes", secret);
  Own(privateFolder / "notes", kPlayer, 0600);
  fs::create_symlink(privateFolder / "notes", shared_ / "result.dat");
  Own(shared_ / "result.dat", kPlanter, 0);
  Keys("keys.txt", 1, kPlayer);

  const Ended ended = RunGameIn(shared_, kHeadless, As(kPlayer));
  EXPECT_EQ(ended.status, 1) << ended.standardError;
  EXPECT_EQ(ended.standardOutput, OpenLine(ELOOP));
  EXPECT_EQ(ReadWhole(privateFolder / "notes"), secret);
  for (const auto& entry : fs::recursive_directory_iterator(shared_)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    EXPECT_EQ(ReadWhole(entry.path()).find("secret"), std::string::npos) << entry.path();
  }
  EXPECT_TRUE(fs::is_symlink(shared_ / "result.dat"));
}

// A table the group shares (0664) stays the group's after another member's game, so that its
// owner can still play and save; a link the player owns to a table of someone else's is refused.
TEST_F(TwoUsers, AGroupTableStaysTheGroups) {
  WriteWhole(shared_ / "result.dat", kEmptyTable);
  Own(shared_ / "result.dat", kPlanter, 0664);
  Keys("player.keys", 2, kPlayer);
  Keys("owner.keys", 1, kPlanter);

  Ended ended = RunGameIn(shared_, {"--headless", "--keys=player.keys"}, As(kPlayer));
  ASSERT_EQ(ended.status, 0) << ended.standardOutput << ended.standardError;
  struct stat info {};
  ASSERT_EQ(stat((shared_ / "result.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  EXPECT_EQ(info.st_gid, kGroup);

  ended = RunGameIn(shared_, {"--headless", "--keys=owner.keys"}, As(kPlanter));
  EXPECT_EQ(ended.status, 0) << ended.standardOutput << ended.standardError;
  EXPECT_EQ(ReadWhole(shared_ / "result.dat"), "2 P" + std::to_string(kPlayer) + "\r\n1 P" +
                                                   std::to_string(kPlanter) + "\r\n0 \r\n\x1A");

  // The player's own link, to the planter's table: refused, the table left as it is.
  const std::string before = ReadWhole(shared_ / "result.dat");
  fs::rename(shared_ / "result.dat", shared_ / "theirs.dat");
  fs::create_symlink("theirs.dat", shared_ / "result.dat");
  Own(shared_ / "result.dat", kPlayer, 0);
  ended = RunGameIn(shared_, {"--headless", "--keys=player.keys"}, As(kPlayer));
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.standardOutput, OpenLine(ELOOP));
  EXPECT_EQ(ReadWhole(shared_ / "theirs.dat"), before);
}

// A game whose save waits for another's: it says so after a few seconds, saves once the other is
// done, and can be interrupted while it waits.
TEST(SaveWaits, ForAnotherGamesSaveAndCanBeInterrupted) {
  for (const bool interrupt : {false, true}) {
    SCOPED_TRACE(interrupt ? "interrupted" : "let through");
    const fs::path folder = FreshFolder("lock");
    WriteWhole(folder / "result.dat", kEmptyTable);
    WriteWhole(folder / "keys.txt", KeysScoring(1, "EVA"));
    // The other game's save, held by this test.
    const int held =
        open((folder / "result.dat.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    GameProcess game(folder, kHeadless);
    for (int i = 0; i < 1000 && game.ErrorSoFar().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(game.ErrorSoFar(), "tolimoza: waiting for another game to save result.dat\n");
    EXPECT_EQ(ReadWhole(folder / "result.dat"), kEmptyTable);
    if (interrupt) {
      game.Send(SIGINT);
    } else {
      close(held);
    }
    const Ended ended = game.Wait();
    EXPECT_EQ(ended.status, interrupt ? 130 : 0);
    EXPECT_EQ(ReadWhole(folder / "result.dat"),
              interrupt ? std::string(kEmptyTable) : "1 EVA\r\n0 \r\n0 \r\n\x1A");
    if (interrupt) close(held);
    fs::remove_all(folder);
  }
}

}  // namespace
