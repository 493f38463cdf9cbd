// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing the table of best scores through the file services, and placing new points.
#include "score/score_table.h"

using namespace platform;

namespace marcador {
namespace {

constexpr char kFieldSeparator = ' ';  // between the points and the name in the file
constexpr char kEndMark = '\x1A';

}  // namespace

std::string_view NameOf(const ScoreEntry& entry) {
  const std::string_view all(entry.name.data(), entry.name.size());
  return all.substr(0, all.find('\0'));
}

void ReadEntry(FileHandle handle, ScoreEntry& entry) {
  entry.points = ReadFileNumber(handle);
  ReadFileLine(handle, entry.name.data(), kNameLength);
}

Table ReadTable(std::string_view fileName) {
  const FileHandle handle = OpenFile(fileName);
  Table table{};
  for (ScoreEntry& entry : table) ReadEntry(handle, entry);
  CloseFile(handle);
  return table;
}

void WriteTable(const Table& table, std::string_view fileName) {
  const FileHandle handle = CreateFile(fileName);
  for (const ScoreEntry& entry : table) {
    WriteFileNumber(handle, entry.points);
    WriteFileChar(handle, kFieldSeparator);
    WriteFileString(handle, entry.name.data(), kNameLength);
    WriteFileLine(handle);
  }
  WriteFileChar(handle, kEndMark);
  CloseFile(handle);
}

void PlaceScore(Table& table, const ScoreEntry& placed) {
  for (ScoreEntry& entry : table) {
    if (entry.points < placed.points) {
      entry = placed;
      return;
    }
  }
}

}  // namespace marcador
