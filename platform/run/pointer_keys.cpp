// SPDX-License-Identifier: GPL-2.0-or-later
// The walk on a grid, and the keys of a target pressed.
#include "platform/run/pointer_keys.h"

#include <algorithm>

#include "platform/state/pc_keys.h"

namespace platform {
namespace {

// The right and bottom edges are outside, so a pixel on the border of two adjoining cells belongs
// to one alone.
bool Inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

bool IsEscape(Key key) {
  return key.code == kCodeEscape && key.scan == 0;
}

std::vector<Key> Walk(const PointerMeaning& meaning, int x, int y, std::span<const Key> keysAhead) {
  const PointerGrid& grid = meaning.grid;
  // This also guards the divisions below: a cell size of zero gives an empty grid, which no press
  // is inside.
  if (!Inside(x, y, grid.left, grid.top, grid.columns * grid.cellWidth,
              grid.rows * grid.cellHeight)) {
    return {};
  }
  if (std::any_of(keysAhead.begin(), keysAhead.end(), IsEscape)) return {};
  // Where the cursor will be once the game has taken the keys on their way.
  PointerMeaning ahead = meaning;
  // The keys move only the copy.
  for (const Key key : keysAhead) FollowKey(ahead, key);
  // Cells count from 0: with left 40 and cellWidth 16, x = 75 gives 35 / 16 = 2.
  const int column = (x - grid.left) / grid.cellWidth;
  const int row = (y - grid.top) / grid.cellHeight;
  std::vector<Key> keys;
  const auto steps = [&keys](int count, std::uint8_t scan) {
    for (int i = 0; i < count; ++i) keys.push_back({0, scan});
  };
  // A negative count types nothing, so one of each opposite pair is idle: from column 2 to 5, 3
  // rights and -3 lefts.
  steps(column - ahead.column, kScanRight);
  steps(ahead.column - column, kScanLeft);
  steps(row - ahead.row, kScanDown);
  steps(ahead.row - row, kScanUp);
  // A press on the cursor's own cell gives Enter alone.
  keys.push_back(kEnterKey);
  return keys;
}

}  // namespace

std::vector<Key> PointerKeys(const PointerMeaning& meaning, int x, int y,
                             std::span<const Key> keysAhead) {
  switch (meaning.kind) {
    case PointerMeaning::Kind::Nothing:
      return {};
    case PointerMeaning::Kind::AnyKey:
      return {kEnterKey};
    case PointerMeaning::Kind::Grid:
      return Walk(meaning, x, y, keysAhead);
    case PointerMeaning::Kind::Targets:
      // Where targets overlap, the first in the list wins.
      for (const PointerTarget& target : meaning.targets) {
        if (Inside(x, y, target.left, target.top, target.width, target.height)) {
          return target.keys;
        }
      }
      return {};
  }
  return {};
}

}  // namespace platform
