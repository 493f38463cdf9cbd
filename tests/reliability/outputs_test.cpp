// SPDX-License-Identifier: GPL-2.0-or-later
// The run's own files: outputs that would overwrite an input of the run, or lie outside its
// folder for a key script's shot, are refused with status 2 before the game starts; an output
// that cannot be written ends the run with its line and status 1; an output is replaced whole,
// keeping its mode, and a device is written as it stands. Key scripts that are no regular file
// or too large are one line and status 2, never an abort; a long script is read as the game goes,
// taking its shots at the same moments, and a large one costs little memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/reliability/game_process.h"

namespace {

namespace fs = std::filesystem;
using reliability::Ended;
using reliability::FreshFolder;
using reliability::ReadWhole;
using reliability::RunGameIn;
using reliability::WriteWhole;

constexpr std::string_view kTable = "30 ANA\r\n20 LUIS\r\n10 PEPE\r\n\x1A";
// Escape at once and a key for the table: a whole game, the table written back as it was.
constexpr std::string_view kShortGame = "\"0\" enter esc \"x\"\n";

struct Output {
  const char* option;
  const char* what;  // as the messages name it
};
constexpr Output kOutputs[] = {
    {"--screenshot=", "screenshot"}, {"--sound-log=", "sound log"}, {"--text-dump=", "text dump"},
    {"--record=", "recording"},      {"--trace=", "trace"},
};

// A folder with the table, the key script, and links of the player's to both.
fs::path GameFolder(const std::string& name) {
  const fs::path folder = FreshFolder(name);
  WriteWhole(folder / "result.dat", kTable);
  WriteWhole(folder / "keys.txt", kShortGame);
  fs::create_symlink("result.dat", folder / "table-link");
  fs::create_hard_link(folder / "keys.txt", folder / "keys-again.txt");
  return folder;
}

std::string Usage(const std::string& line) {
  return "tolimoza: " + line + " (see tolimoza --help)\n";
}

TEST(Outputs, AnOutputThatWouldOverwriteAnInputIsRefusedBeforeTheGame) {
  const fs::path folder = GameFolder("onto-inputs");
  const struct {
    const char* file;
    const char* input;
  } targets[] = {
      {"result.dat", "the table of scores"}, {"./result.dat", "the table of scores"},
      {"table-link", "the table of scores"}, {"keys.txt", "the key script"},
      {"keys-again.txt", "the key script"},
  };
  for (const Output& output : kOutputs) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(output.option) + target.file);
      const Ended ended = RunGameIn(
          folder, {"--headless", "--keys=keys.txt", std::string(output.option) + target.file});
      EXPECT_EQ(ended.status, 2);
      EXPECT_EQ(ended.standardError, Usage(std::string("the ") + output.what + " " + target.file +
                                           " would overwrite " + target.input));
      EXPECT_EQ(ReadWhole(folder / "result.dat"), kTable);
      EXPECT_EQ(ReadWhole(folder / "keys.txt"), kShortGame);
    }
  }
  // Where the table is still to be made, its place is an input all the same.
  fs::remove(folder / "result.dat");
  const Ended ended =
      RunGameIn(folder, {"--headless", "--keys=keys.txt", "--text-dump=result.dat"});
  EXPECT_EQ(ended.status, 2);
  EXPECT_FALSE(fs::exists(folder / "result.dat"));
  fs::remove_all(folder);
}

TEST(Outputs, AShotOnlyInsideTheRunsFolderAndNeverOverAnInput) {
  const fs::path folder = GameFolder("shots");
  fs::create_directory(folder / "sub");
  const struct {
    const char* shot;
    const char* message;  // empty: taken
  } cases[] = {
      {"../x.png",
       "key script keys.txt, line 1: 'shot:../x.png' must name a file in the run's folder (no "
       "absolute path, no '..')"},
      {"sub/../../x.png",
       "key script keys.txt, line 1: 'shot:sub/../../x.png' must name a file in the run's folder "
       "(no absolute path, no '..')"},
      {"/tmp/x.png",
       "key script keys.txt, line 1: 'shot:/tmp/x.png' must name a file in the run's folder (no "
       "absolute path, no '..')"},
      {"result.dat", "the key script's shot result.dat would overwrite the table of scores"},
      {"keys.txt", "the key script's shot keys.txt would overwrite the key script"},
      {"sub/x.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    WriteWhole(folder / "keys.txt", std::string("shot:") + c.shot + " " + std::string(kShortGame));
    const Ended ended = RunGameIn(folder, {"--headless", "--keys=keys.txt"});
    if (*c.message == '\0') {
      EXPECT_EQ(ended.status, 0) << ended.standardError;
      EXPECT_TRUE(fs::exists(folder / c.shot));
    } else {
      EXPECT_EQ(ended.status, 2);
      EXPECT_EQ(ended.standardError, Usage(c.message));
    }
    EXPECT_EQ(ReadWhole(folder / "result.dat"), kTable);
  }
  EXPECT_FALSE(fs::exists(folder.parent_path() / "x.png"));
  fs::remove_all(folder);
}

// /dev/full takes nothing: each output pointed there is its line and status 1 at the end of a
// game that would otherwise end with 0; a folder that is not there is found before the game.
TEST(Outputs, AnOutputThatCannotBeWrittenIsAnError) {
  const fs::path folder = GameFolder("full");
  for (const Output& output : kOutputs) {
    SCOPED_TRACE(output.option);
    Ended ended = RunGameIn(
        folder, {"--headless", "--keys=keys.txt", std::string(output.option) + "/dev/full"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.standardError, std::string("tolimoza: cannot write the ") + output.what +
                                       " /dev/full: No space left on device\n");
    EXPECT_EQ(ReadWhole(folder / "result.dat"), kTable);

    ended = RunGameIn(folder, {"--headless", "--keys=keys.txt",
                               std::string(output.option) + "no/such/folder/out"});
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.standardError, Usage(std::string("cannot write the ") + output.what +
                                         " no/such/folder/out: No such file or directory"));
  }
  fs::remove_all(folder);
}

// An output that is a regular file is replaced whole and keeps its mode; a device or an open
// descriptor named as a file is written as it stands.
TEST(Outputs, ReplacedWholeOrWrittenAsItStands) {
  const fs::path folder = GameFolder("replaced");
  WriteWhole(folder / "dump.txt", "an old dump");
  chmod((folder / "dump.txt").c_str(), 0600);
  Ended ended = RunGameIn(folder, {"--headless", "--keys=keys.txt", "--text-dump=dump.txt"});
  ASSERT_EQ(ended.status, 0) << ended.standardError;
  struct stat info {};
  ASSERT_EQ(stat((folder / "dump.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  const std::string dump = ReadWhole(folder / "dump.txt");
  EXPECT_NE(dump.find("T O L I M  -  O Z A"), std::string::npos) << dump;

  ended = RunGameIn(folder, {"--headless", "--keys=keys.txt", "--text-dump=/dev/stdout",
                             "--sound-log=/dev/null"});
  EXPECT_EQ(ended.status, 0) << ended.standardError;
  EXPECT_EQ(ended.standardOutput, dump);
  fs::remove_all(folder);
}

TEST(KeyScripts, WhatIsNoScriptIsOneLineAndStatus2) {
  const fs::path folder = GameFolder("scripts");
  fs::create_directory(folder / "folder");
  mkfifo((folder / "fifo").c_str(), 0666);
  // A GiB that takes no room: a hole.
  std::ofstream(folder / "huge.keys").close();
  fs::resize_file(folder / "huge.keys", std::uintmax_t{1} << 30);
  WriteWhole(folder / "nul.keys", std::string("enter\nup \0down\n", 15));
  WriteWhole(folder / "overlong.keys", "\"0\" enter \"\xC0\xB0\"\n");
  const struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"folder", "the key script folder is a folder"},
      {"fifo", "the key script fifo is not a regular file"},
      {"/dev/zero", "the key script /dev/zero is not a regular file"},
      {"huge.keys", "the key script huge.keys is larger than 16 MiB"},
      {"nul.keys", "key script nul.keys, line 2, column 4: a NUL byte, which a text never holds"},
      {"overlong.keys", "key script overlong.keys, line 1, column 12: not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const Ended ended =
        RunGameIn(folder, {"--headless", std::string("--keys=") + c.keys}, {}, 10'000);
    EXPECT_EQ(ended.status, 2);
    EXPECT_EQ(ended.standardError, Usage(c.message));
    std::cout << c.keys << ": status " << ended.status << " after " << ended.seconds << " s\n";
  }
  fs::remove_all(folder);
}

// A script's shots come at the same moments however far into its text they are: here each token
// lies chunks away from the one before, behind a long comment.
TEST(KeyScripts, AScriptOfManyChunksTakesItsShotsWhenAShortOneDoes) {
  const std::string tokens[] = {"\"0\"", "enter",          "shot:board.png",
                                "esc",   "shot:table.png", "\"x\""};
  std::string shortScript;
  std::string longScript;
  for (const std::string& token : tokens) {
    shortScript += token + "\n";
    longScript += token + "\n# " + std::string(40'000, '.') + "\n";
  }
  std::string shots[2][2];
  const std::string* scripts[] = {&shortScript, &longScript};
  for (int i = 0; i < 2; ++i) {
    const fs::path folder = GameFolder(i == 0 ? "short-script" : "long-script");
    WriteWhole(folder / "keys.txt", *scripts[i]);
    const Ended ended = RunGameIn(folder, {"--headless", "--keys=keys.txt"});
    EXPECT_EQ(ended.status, 0) << ended.standardError;
    shots[i][0] = ReadWhole(folder / "board.png");
    shots[i][1] = ReadWhole(folder / "table.png");
    fs::remove_all(folder);
  }
  EXPECT_FALSE(shots[0][0].empty());
  EXPECT_NE(shots[0][0], shots[0][1]) << "the board, then the table";
  EXPECT_TRUE(shots[1][0] == shots[0][0] && shots[1][1] == shots[0][1]);
}

// A script just under the largest, of keys that cost least text (one byte each): read as the game
// goes, a chunk at a time, it leaves the game's peak memory much as a short one does, where held
// whole it would add three times its size (the text itself, and two bytes a key).
TEST(KeyScripts, ALargeScriptCostsLittleMemory) {
  const fs::path folder = GameFolder("large-script");
  const auto peakOf = [&](const std::string& script) {
    WriteWhole(folder / "keys.txt", script);
    const std::string command = std::string(PEAK_MEMORY) + " '" + folder.string() + "' '" +
                                std::getenv("TOLIMOZA_BINARY") + "' --headless --keys=keys.txt";
    FILE* output = popen(command.c_str(), "r");
    int status = -1;
    long peakKb = 0;
    double seconds = 0;
    if (output == nullptr || std::fscanf(output, "%d %ld %lf", &status, &peakKb, &seconds) != 3) {
      ADD_FAILURE() << "peak_memory gave no figures";
    }
    if (output != nullptr) pclose(output);
    EXPECT_EQ(status, 0);
    std::cout << script.size() << " bytes of script: peak " << peakKb << " KB, " << seconds
              << " s\n";
    return peakKb;
  };
  const long ordinaryKb = peakOf(std::string(kShortGame));
  constexpr std::size_t kSize = (std::size_t{16} << 20) - 64;
  const std::string large =
      std::string(kShortGame) + "\"" + std::string(kSize - kShortGame.size() - 3, 'a') + "\"\n";
  const long largeKb = peakOf(large);
  EXPECT_LT(largeKb - ordinaryKb, static_cast<long>(large.size() / 16 / 1024))
      << "peak " << largeKb << " KB against " << ordinaryKb << " KB";
  RecordProperty("large script growth KB", static_cast<int>(largeKb - ordinaryKb));
  fs::remove_all(folder);
}

}  // namespace
