// SPDX-License-Identifier: GPL-2.0-or-later
// The game's word on what a press means, kept for the run loop; the grid's cursor followed
// through the arrow keys that the game takes.
#include "platform/services/pointer.h"

#include <algorithm>
#include <utility>

#include "platform/state/font.h"
#include "platform/state/pointer_meaning.h"
#include "platform/state/resets.h"

namespace platform {
namespace {

// Holds one record of what a press means now. The setters replace it whole, so no grid, cursor
// position or target list is left over from the meaning before. Between replacements
// FollowTakenKey moves the grid's cursor in the same record, and ThePointerMeaning hands out a
// reference to it, so a reader sees each later change without asking again.
PointerMeaning meaning;

}  // namespace

void PointAtGrid(const PointerGrid& grid, int column, int row) {
  meaning = PointerMeaning{PointerMeaning::Kind::Grid, grid, column, row, {}};
}

void PointAtTargets(std::vector<PointerTarget> targets) {
  meaning = PointerMeaning{PointerMeaning::Kind::Targets, {}, 0, 0, std::move(targets)};
}

void PointAnywhereForAKey() {
  meaning = PointerMeaning{PointerMeaning::Kind::AnyKey, {}, 0, 0, {}};
}

void PointAtNothing() {
  meaning = PointerMeaning{};
}

PointerTarget TextCellsTarget(int column, int row, int lastColumn, int lastRow,
                              std::vector<Key> keys) {
  // Cells count from 1 and the last cell is included. Columns 3 to 10 of row 2 give left 16, top
  // 14, width 64 and height 14.
  return {(column - 1) * kGlyphWidth, (row - 1) * kGlyphHeight,
          (lastColumn - column + 1) * kGlyphWidth, (lastRow - row + 1) * kGlyphHeight,
          std::move(keys)};
}

const PointerMeaning& ThePointerMeaning() {
  return meaning;
}

void FollowKey(PointerMeaning& followed, Key key) {
  if (followed.kind != PointerMeaning::Kind::Grid || !IsExtended(key)) return;
  const PointerGrid& grid = followed.grid;
  // The last cell is cells - 1, and std::clamp needs its lower bound not above its upper, so a
  // grid whose cursor is followed must have at least one column and one row.
  const auto clamp = [](int value, int cells) { return std::clamp(value, 0, cells - 1); };
  if (key.scan == kScanRight) followed.column = clamp(followed.column + 1, grid.columns);
  if (key.scan == kScanLeft) followed.column = clamp(followed.column - 1, grid.columns);
  if (key.scan == kScanDown) followed.row = clamp(followed.row + 1, grid.rows);
  if (key.scan == kScanUp) followed.row = clamp(followed.row - 1, grid.rows);
}

void FollowTakenKey(Key key) {
  FollowKey(meaning, key);
}

void ResetPointer() {
  meaning = PointerMeaning{};
}

}  // namespace platform
