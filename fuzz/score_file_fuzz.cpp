// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the reader of "result.dat": any bytes give three entries within the reading rules'
// bounds, and the entries written back as HighScores writes them read back the same.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/services/files.h"
#include "score/score_table.h"

namespace {

using namespace platform;

using marcador::kNameLength;
// In the fuzzer's folder, by its whole path.
const std::string& FileName() {
  static const std::string name = fuzzing::ScratchFolder() + "/result.dat";
  return name;
}

struct Entry {
  std::uint16_t points = 0;
  std::string name;  // the characters before the NUL, as HighScores shows and writes them
  bool operator==(const Entry&) const = default;
};

using Table = std::array<Entry, 3>;

// Read into a buffer of exactly 35 characters, so that the sanitizer sees any write past it.
Entry ReadEntry(FileHandle handle) {
  Entry entry;
  entry.points = ReadFileNumber(handle);
  const auto name = std::make_unique<char[]>(kNameLength);
  ReadFileLine(handle, name.get(), kNameLength);
  const std::string_view all(name.get(), kNameLength);
  entry.name = all.substr(0, all.find('\0'));
  return entry;
}

Table ReadTable() {
  const FileHandle handle = OpenFile(FileName());
  Table table;
  for (Entry& entry : table) entry = ReadEntry(handle);
  CloseFile(handle);
  return table;
}

// Written back by the game's own writer.
void WriteTable(const Table& table) {
  marcador::Table written{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::copy(table[i].name.begin(), table[i].name.end(), written[i].name.begin());
    written[i].points = table[i].points;
  }
  marcador::WriteTable(written, FileName());
}

void WriteBytes(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(FileName().c_str(), "wb");
  fuzzing::Require(file != nullptr, "the fuzzer cannot write result.dat");
  fuzzing::Require(std::fwrite(data, 1, size, file) == size, "the fuzzer cannot write result.dat");
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FreshRun();
  WriteBytes(data, size);

  const Table table = ReadTable();
  for (const Entry& entry : table) {
    fuzzing::Require(entry.name.size() <= kNameLength, "a name longer than 35 characters");
    fuzzing::Require(entry.name.find_first_of("\r\n\x1A") == std::string::npos,
                     "a name holding a CR, an LF or the end mark");
  }
  WriteTable(table);
  fuzzing::Require(ReadTable() == table, "the table read back differs from the one written");
  return 0;
}
