// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of a game won at level 0, for every test that needs one.
#pragma once

#include <string>

namespace testing_support {

// Level 0 answered at the title, then every card turned, column by column in a snake, each pair
// as soon as its second card is up: won with 18 points in 35 moves, whatever the time of day. At
// level 0 the deal reseeds before each card from a clock reading that stays the same while it
// deals, so the two cards of every pair lie in rows 0-1, 2-3 or 4-5 of one column. The keys end
// where the game asks for the name of its first table.
std::string WinningKeys();

}  // namespace testing_support
