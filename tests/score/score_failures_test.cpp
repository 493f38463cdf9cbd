// SPDX-License-Identifier: GPL-2.0-or-later
// When the file services fail while HighScores reads or writes back the table: one line on
// standard output, exit status 1, the old "result.dat" byte for byte as it was and no temporary
// file left beside it (only the lock, once the write-back has begun), whichever step failed.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/run_tools/file_faults.h"
#include "score/marcador.h"
#include "tests/score/score_file_test.h"

namespace {

using marcador::HighScores;
using platform::FileStep;
using platform::InjectFileFault;

constexpr std::string_view kTable = "120 ANA\r\n80 LUIS\r\n40 PEPE\r\n\x1A";

class ScoreFailuresTest : public score_testing::ScoreFileTest {};

std::string FailureLine(std::string_view label, std::string_view name, int error) {
  return std::string(label) + std::string(name) + ". Dos Error Code " + std::to_string(error) +
         "\n";
}

TEST_F(ScoreFailuresTest, AFolderInPlaceOfTheFileStopsAtTheOpen) {
  std::filesystem::create_directory("result.dat");
  TypeKeys("\"EVA\" enter key:32");
  EXPECT_EXIT(
      {
        KeepOutput();
        HighScores(100);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(Output(), FailureLine("Open : ", "result.dat", EISDIR));
  EXPECT_TRUE(std::filesystem::is_directory("result.dat"));
  EXPECT_TRUE(std::filesystem::is_empty("result.dat"));
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"result.dat"});
}

TEST_F(ScoreFailuresTest, AFailedStepOfTheWriteBackLeavesTheOldTable) {
  struct Case {
    const char* what;
    std::optional<std::string_view> before;  // none: no file at the start
    FileStep step;
    int error;
    int afterCalls;
    std::string line;
    bool locked = true;  // the write-back had begun: its lock is beside the table
  };
  const Case cases[] = {
      {"create", kTable, FileStep::Create, ENOSPC, 0,
       FailureLine("Create : ", "result.dat", ENOSPC)},
      {"create, no file before", std::nullopt, FileStep::Create, EACCES, 0,
       FailureLine("Create : ", "result.dat", EACCES)},
      {"first write", kTable, FileStep::Write, ENOSPC, 0,
       FailureLine("Write : ", "result.dat", ENOSPC)},
      {"a write in the middle", kTable, FileStep::Write, ENOSPC, 6,
       FailureLine("Write : ", "result.dat", ENOSPC)},
      {"the end mark", kTable, FileStep::Write, EIO, 12,
       FailureLine("Write : ", "result.dat", EIO)},
      {"flush to disk", kTable, FileStep::Sync, EIO, 0, FailureLine("Close : ", "", EIO)},
      {"closing the table read", kTable, FileStep::Close, EIO, 0, FailureLine("Close : ", "", EIO),
       false},
      {"closing the table read again under the lock", kTable, FileStep::Close, EIO, 1,
       FailureLine("Close : ", "", EIO)},
      {"closing the new table", kTable, FileStep::Close, EIO, 2, FailureLine("Close : ", "", EIO)},
      {"putting the new table in place", kTable, FileStep::Rename, EBUSY, 0,
       FailureLine("Erase : ", "result.dat", EBUSY)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) WriteResultFile(*c.before);
    TypeKeys("\"EVA\" enter key:32");
    InjectFileFault(c.step, c.error, c.afterCalls);
    EXPECT_EXIT(
        {
          KeepOutput();
          HighScores(100);
        },
        ::testing::ExitedWithCode(1), "");
    platform::ClearFileFaults();  // the child took the fault, this process still holds it
    EXPECT_EQ(Output(), c.line);
    std::set<std::string> left;
    if (c.before) {
      EXPECT_EQ(ResultFile(), *c.before);
      left.insert("result.dat");
    }
    if (c.locked) left.insert("result.dat.lock");
    EXPECT_EQ(FolderEntries(), left);
    std::filesystem::remove("result.dat");
    std::filesystem::remove("result.dat.lock");
  }
}

}  // namespace
