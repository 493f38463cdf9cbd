// SPDX-License-Identifier: GPL-2.0-or-later
// Each write call of the write-back of "result.dat" made to fail in turn (the other steps, create,
// flush, close and rename, are tried in tests/score): the old file stays byte for byte, and no
// temporary file is left beside it. A write interrupted by a signal is tried again.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/run_tools/file_faults.h"
#include "score/marcador.h"
#include "tests/score/score_file_test.h"

namespace {

using marcador::HighScores;
using platform::FileStep;
using platform::InjectFileFault;

struct Table {
  const char* what;
  std::string before;  // "result.dat" before the game
  std::string keys;    // the name typed for 100 points, and the key that ends the table
  std::string after;   // as a complete write-back leaves it
  int writeCalls;      // the write calls of the table: one a number, blank, line end and end
                       // mark, one a name unless it is empty
};

const Table kTables[] = {
    {"three names", "120 ANA\r\n80 LUIS\r\n40 PEPE\r\n\x1A", "\"EVA\" enter key:32",
     "120 ANA\r\n100 EVA\r\n40 PEPE\r\n\x1A", 3 * 4 + 1},
    {"empty names and one of 35", "0 \r\n0 \r\n0 \r\n\x1A",
     "\"" + std::string(35, 'N') + "\" enter key:32",
     "100 " + std::string(35, 'N') + "\r\n0 \r\n0 \r\n\x1A", 3 * 3 + 1 + 1},
};

class WriteBackFaultsTest : public score_testing::ScoreFileTest {
 protected:
  // HighScores(100) in a child, with write call number afterCalls failing with error: the
  // child's exit status; what it printed is in Output().
  int RunWithFailedWrite(const Table& table, int error, int afterCalls) {
    WriteResultFile(table.before);
    TypeKeys(table.keys);
    InjectFileFault(FileStep::Write, error, afterCalls);
    int status = -1;
    const pid_t child = fork();
    if (child == 0) {
      KeepOutput();
      HighScores(100);
      std::fflush(stdout);
      std::_Exit(0);
    }
    platform::ClearFileFaults();  // the child took the fault; this process still holds it
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(WriteBackFaultsTest, EachWriteOfTheTableThatFailsLeavesTheOldFile) {
  for (const Table& table : kTables) {
    SCOPED_TRACE(table.what);
    int failedWrites = 0;
    for (int call = 0; call < 100; ++call) {
      SCOPED_TRACE("write call " + std::to_string(call));
      const int status = RunWithFailedWrite(table, ENOSPC, call);
      if (status == 0) {
        // The fault was due after the last write: the table was written whole.
        EXPECT_EQ(ResultFile(), table.after);
        break;
      }
      ASSERT_EQ(status, 1) << "a failed write ends the game as a file failure";
      ++failedWrites;
      EXPECT_EQ(Output(), "Write : result.dat. Dos Error Code " + std::to_string(ENOSPC) + "\n");
      EXPECT_EQ(ResultFile(), table.before);
      EXPECT_EQ(FolderEntries(), TableAndLock());
    }
    EXPECT_EQ(failedWrites, table.writeCalls);
    RecordProperty(std::string("failed_writes, ") + table.what, failedWrites);
  }
}

TEST_F(WriteBackFaultsTest, AWriteInterruptedBySignalIsTriedAgain) {
  for (const Table& table : kTables) {
    for (int call = 0; call < table.writeCalls; ++call) {
      SCOPED_TRACE(std::string(table.what) + ", write call " + std::to_string(call));
      EXPECT_EQ(RunWithFailedWrite(table, EINTR, call), 0);
      EXPECT_EQ(ResultFile(), table.after);
      EXPECT_EQ(FolderEntries(), TableAndLock());
    }
  }
}

}  // namespace
