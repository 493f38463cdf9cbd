// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own messages (its help and its errors) in the player's language, through
// gettext: in English as written here, in Spanish from po/es.po, as the locale asks.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tolimoza_main {

// Takes the messages' language from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
void StartMessages();
// The message in the player's language.
const char* Translated(const char* message);
// Marks a message written in a table, which Translated translates where it is shown.
constexpr const char* TranslatedLater(const char* message) {
  return message;
}
// The message with each %s replaced by the next argument.
std::string Format(const char* message, std::initializer_list<std::string_view> arguments);

}  // namespace tolimoza_main
