// SPDX-License-Identifier: GPL-2.0-or-later
// Comforts for today's players, each off unless the player asks for it, and the language of the
// game's texts, Spanish unless English is asked for. The host sets them before the game starts;
// with none set, the game is exactly its own.
#pragma once

#include <string_view>

namespace platform {

struct Comforts {
  bool nameAsTyped = false;     // the name shows on the table's row as it is typed
  bool nameOnce = false;        // a won game's second table offers the name typed at the first
  bool escapeAtPrompt = false;  // Escape at the difficulty prompt ends the program
  bool anotherGame = false;     // after the last table, the player may start another game
  bool boldCursor = false;      // the board's cursor two pixels wide, in a colour that stands out
};

// Every comfort at once, as --comfort gives them.
inline constexpr Comforts kAllComforts{true, true, true, true, true};

enum class Language { Spanish, English };

const Comforts& TheComforts();
void SetComforts(const Comforts& comforts);
Language GameLanguage();
void SetGameLanguage(Language language);

// One of the game's texts in each of its languages; the English one is never longer, so that it
// stands where the Spanish one does.
struct Wording {
  std::string_view spanish;
  std::string_view english;
};
// The wording in the game's language.
std::string_view InGameLanguage(const Wording& wording);

}  // namespace platform
