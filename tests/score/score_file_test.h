// SPDX-License-Identifier: GPL-2.0-or-later
// What the tests of "result.dat" share: each test runs in a fresh folder of its own, in graphics
// mode, with no file faults pending; helpers put bytes in the file, read them back, list the
// folder, and run a step that ends the program in a forked child whose standard output is kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/graphics.h"
#include "tests/support/headless_test.h"

namespace score_testing {

class ScoreFileTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The child of a death test must run in this test's folder, with this test's keys.
    GTEST_FLAG_SET(death_test_style, "fast");
    platform::SetGraphicsMode();
    std::string pattern = (std::filesystem::temp_directory_path() / "score_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(Folder());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
    HeadlessTest::TearDown();
  }

  // The folder the game runs in, holding "result.dat".
  std::filesystem::path Folder() const { return root_ / "game"; }

  static void WriteResultFile(std::string_view bytes) {
    std::ofstream("result.dat", std::ios::binary).write(bytes.data(), bytes.size());
  }
  static std::string ResultFile() { return FileBytes("result.dat"); }
  static std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // What a write-back leaves in the folder: the table, and the lock that lets one game at a time
  // save it.
  static std::set<std::string> TableAndLock() { return {"result.dat", "result.dat.lock"}; }
  // The names in the game's folder: a temporary file left behind shows here.
  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Where the child of a death test writes its standard output, outside the game's folder.
  std::filesystem::path OutputFile() const { return root_ / "stdout.txt"; }
  // In the child: standard output goes to OutputFile from here on.
  void KeepOutput() const {
    std::fflush(stdout);
    if (std::freopen(OutputFile().c_str(), "w", stdout) == nullptr) std::_Exit(99);
  }
  std::string Output() const { return FileBytes(OutputFile()); }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace score_testing
