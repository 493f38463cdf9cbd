// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the names of the comforts' parts and of the languages.
#include "hosts/common/comfort_choice.h"

namespace hosts {

// Matches names and codes exactly, case included, and gives nullopt for an unknown one. An empty
// list is accepted and turns nothing on, and repeating a name changes nothing.
std::optional<platform::Comforts> ParseComfortParts(std::string_view list,
                                                    std::string_view& unknown) {
  platform::Comforts comforts;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    // A comma at the end is harmless, since the rest is then empty, but "name-once,,bold-cursor"
    // fails on the empty name between.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    bool known = false;
    for (const ComfortPart& part : kComfortParts) {
      if (name != part.name) continue;
      comforts.*part.on = true;
      known = true;
    }
    if (!known) {
      unknown = name;
      return std::nullopt;
    }
  }
  return comforts;
}

std::optional<platform::Language> ParseLanguage(std::string_view code) {
  if (code == "es") return platform::Language::Spanish;
  if (code == "en") return platform::Language::English;
  return std::nullopt;
}

}  // namespace hosts
