// SPDX-License-Identifier: GPL-2.0-or-later
// "result.dat" far larger than the game ever writes, read by a whole headless game: a sparse file
// of 1 GiB and files holding one 10 MB line. The table reads by the usual rules, in bounded
// memory: the game's peak resident memory grows by less than 2 MB over an ordinary game.
// The time each takes is printed and kept in docs/reliability.md, not asserted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kGiB = 1u << 30;
constexpr std::size_t kTenMegabytes = 10'000'000;
constexpr long kMostGrowthKb = 2048;

struct Peak {
  int exitStatus = -1;
  long maxRssKb = 0;
  double seconds = 0;
};

// A game that shows the table and leaves it as it read it: Escape, then a key. Measured by
// peak_memory, built beside this test.
Peak RunGame(const fs::path& folder) {
  std::ofstream(folder / "keys.txt") << "\"0\" enter esc \"x\"\n";
  Peak peak;
  const char* binary = std::getenv("TOLIMOZA_BINARY");
  if (binary == nullptr) return peak;
  const std::string command = std::string(PEAK_MEMORY) + " '" + folder.string() + "' '" + binary +
                              "' --headless --keys=keys.txt";
  FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) return peak;
  if (std::fscanf(output, "%d %ld %lf", &peak.exitStatus, &peak.maxRssKb, &peak.seconds) != 3) {
    peak.exitStatus = -1;
  }
  pclose(output);
  return peak;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The head, then a hole up to size less the tail, then the tail.
void WriteSparse(const fs::path& path, const std::string& head, std::uintmax_t size,
                 const std::string& tail) {
  std::ofstream(path, std::ios::binary) << head;
  fs::resize_file(path, size - tail.size());
  std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

// The number that a token of count ones converts to, modulo 65536.
std::uint16_t Ones(std::size_t count) {
  std::uint16_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = static_cast<std::uint16_t>(value * 10 + 1);
  return value;
}

TEST(LargeFiles, ReadInBoundedMemory) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string table;  // as the game writes it back
  };
  const std::string k35(35, 'M');
  const Case cases[] = {
      {"a sparse GiB: one token of NULs",
       [](const fs::path& file) { WriteSparse(file, "", kGiB, ""); }, "0 \r\n0 \r\n0 \r\n\x1A"},
      {"a sparse GiB: a number, then NULs to its separator",
       [](const fs::path& file) { WriteSparse(file, "12", kGiB, " X\r\n"); },
       "12 X\r\n0 \r\n0 \r\n\x1A"},
      {"a sparse GiB: a name of NULs, then two lines",
       [](const fs::path& file) { WriteSparse(file, "9 ANA", kGiB, "\r\n4 LUIS\r\n7 PEPE"); },
       "9 ANA\r\n4 LUIS\r\n7 PEPE\r\n\x1A"},
      {"a 10 MB name",
       [&](const fs::path& file) {
         std::ofstream(file, std::ios::binary)
             << "7 " << std::string(kTenMegabytes, 'M') << "\r\n5 B\r\n\x1A";
       },
       "7 " + k35 + "\r\n5 B\r\n0 \r\n\x1A"},
      {"a 10 MB number",
       [](const fs::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(kTenMegabytes, '1') << " N\r\n\x1A";
       },
       std::to_string(Ones(kTenMegabytes)) + " N\r\n0 \r\n0 \r\n\x1A"},
  };

  const fs::path root = fs::path(testing::TempDir()) / ("large-" + std::to_string(getpid()));
  fs::create_directories(root / "ordinary");
  std::ofstream(root / "ordinary" / "result.dat", std::ios::binary)
      << "120 ANA\r\n80 LUIS\r\n40 PEPE\r\n\x1A";
  const Peak ordinary = RunGame(root / "ordinary");
  ASSERT_EQ(ordinary.exitStatus, 0);
  std::cout << "an ordinary table: peak " << ordinary.maxRssKb << " KB, " << ordinary.seconds
            << " s\n";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = root / std::to_string(&c - cases);
    fs::create_directories(folder);
    c.make(folder / "result.dat");
    const std::uintmax_t size = fs::file_size(folder / "result.dat");
    const Peak peak = RunGame(folder);
    EXPECT_EQ(peak.exitStatus, 0);
    EXPECT_EQ(ReadWhole(folder / "result.dat"), c.table);
    EXPECT_LT(peak.maxRssKb - ordinary.maxRssKb, kMostGrowthKb)
        << "peak " << peak.maxRssKb << " KB against " << ordinary.maxRssKb << " KB";
    std::cout << c.what << " (" << size << " bytes): peak " << peak.maxRssKb << " KB, "
              << peak.seconds << " s\n";
    RecordProperty(std::string(c.what) + ", peak KB", static_cast<int>(peak.maxRssKb));
    fs::remove_all(folder);
  }
  fs::remove_all(root);
}

}  // namespace
