// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the three best scores: read from "result.dat" and shown row by row, the new points
// placed with the player's name in the first entry they beat, the table written back whole, then
// a key awaited. The table lives here only while HighScores runs. Other games may share the file:
// the write-back places the new score into the table as it stands when it is saved.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services/checks.h"
#include "platform/services/comforts.h"
#include "platform/services/console.h"
#include "platform/services/files.h"
#include "platform/services/graphics.h"
#include "platform/services/keyboard.h"
#include "platform/services/pointer.h"
#include "score/digits.h"
#include "score/marcador.h"
#include "score/score_table.h"

using namespace platform;

namespace marcador {
namespace {

constexpr Wording kTitle = {"      PUNTUACIONES MAXIMAS ", "          HIGH SCORES      "};
constexpr Wording kNamePrompt = {"< NOMBRE >", "<  NAME  >"};
constexpr std::string_view kGap = "  ";  // between the points and the name on screen
constexpr std::uint16_t kGapCells = kGap.size();

constexpr std::uint32_t kBackground = 2;  // as the status panel set it: nothing changes
constexpr std::uint16_t kBlack = 0;
constexpr std::uint16_t kFrameColour = 5;  // magenta
constexpr std::uint16_t kTableColour = 9;  // light blue
constexpr std::uint16_t kTitleRow = 17;
constexpr std::uint16_t kTitleColumn = 30;
constexpr std::uint16_t kFirstEntryRow = 19;
constexpr std::uint16_t kEntryColumn = 27;

// Points, two blanks and the name, from the cursor on.
void ShowEntry(const ScoreEntry& entry) {
  WriteDigits(entry.points);
  WriteText(kGap);
  WriteText(NameOf(entry));
}

// The points that take an entry's place, and the name the player types for them. The typing
// echoes on the hidden text console, unless the player asked to see it: then it shows where the
// name will stand, two blanks after the points, in place of the prompt. The name is then shown
// on the entry's row like the others, with blanks over what a short name leaves of the prompt.
void PlaceNewScore(std::uint16_t row, ScoreEntry& entry, std::uint16_t points,
                   const Name* offered) {
  const bool asTyped = TheComforts().nameAsTyped;
  const bool offering = offered != nullptr && (*offered)[0] != '\0';
  if (offering) entry.name = *offered;
  const std::string_view prompt = InGameLanguage(kNamePrompt);
  WriteDigits(points);
  if (asTyped) {
    WriteText(kGap);
    if (!offering) WriteText(prompt);
    SetTextPosition(row, Add16(kEntryColumn, Add16(DigitCount(points), kGapCells)));
    ReadGraphicsLine(entry.name.data(), kNameLength, offering);
  } else {
    WriteText(prompt);
    if (offering) {
      ReadLineOffered(entry.name.data(), kNameLength);
    } else {
      ReadLine(entry.name.data(), kNameLength);
    }
  }
  entry.points = points;
  SetTextPosition(row, kEntryColumn);
  ShowEntry(entry);
  const std::size_t shownAfterDigits = kGap.size() + NameOf(entry).size();
  const std::size_t promptEnd = (asTyped ? kGap.size() : 0) + prompt.size();
  if (shownAfterDigits < promptEnd) WriteText(std::string(promptEnd - shownAfterDigits, ' '));
}

// Writes the table back, with the score placed in it if there was one. Another game may have
// saved its table since this one was read: under the lock the file is read again, and the score
// takes its place in the table as it now stands, by the same rule.
void SaveTable(const ScoreEntry* placed) {
  const FileHandle lock = LockFile(kScoreFile);
  Table table = ReadTable();
  if (placed != nullptr) PlaceScore(table, *placed);
  WriteTable(table);
  UnlockFile(lock);
}

// The whole table, with the points placed for a name offered when offered is not null.
void ShowAndKeepTable(std::uint16_t points, Name* offered) {
  DrawBox(200, 219, 600, 300, kBlack, true);
  DrawBox(202, 220, 602, 302, kFrameColour, false);
  SetTextPosition(18, kEntryColumn);
  SetBackgroundColour(kBackground);
  SetTextColour(kTableColour);
  const FileHandle handle = OpenFile(kScoreFile);
  const ScoreEntry* placed = nullptr;  // not yet placed while null
  SetTextPosition(kTitleRow, kTitleColumn);
  WriteText(InGameLanguage(kTitle));

  // Each row is drawn while its line is read, so the rows after a placement wait for the name.
  Table table{};
  for (std::uint16_t i = 0; i < kEntryCount; ++i) {
    const std::uint16_t row = Add16(kFirstEntryRow, i);
    ScoreEntry& entry = At(table, i);
    SetTextPosition(row, kEntryColumn);
    ReadEntry(handle, entry);
    if (entry.points < points && placed == nullptr) {
      placed = &entry;
      PlaceNewScore(row, entry, points, offered);
      if (offered != nullptr) *offered = entry.name;
    } else {
      ShowEntry(entry);
    }
  }
  CloseFile(handle);
  SaveTable(placed);

  // Any key leaves the table: a click or a tap anywhere too.
  PointAnywhereForAKey();
  FlushKeyboard();
  ReadKey();
  PointAtNothing();
}

}  // namespace

void HighScores(std::uint16_t points) {
  ShowAndKeepTable(points, nullptr);
}

void HighScores(std::uint16_t points, Name& name) {
  ShowAndKeepTable(points, &name);
}

}  // namespace marcador
