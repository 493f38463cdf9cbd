// SPDX-License-Identifier: GPL-2.0-or-later
// How a player names the comforts and the language, on the desktop's command line and in its
// settings file, and in the browser's settings panel.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/services/comforts.h"

namespace hosts {

struct ComfortPart {
  std::string_view name;
  bool platform::Comforts::*on;
};

inline constexpr std::array<ComfortPart, 5> kComfortParts = {{
    {"name-as-typed", &platform::Comforts::nameAsTyped},
    {"name-once", &platform::Comforts::nameOnce},
    {"escape-quits", &platform::Comforts::escapeAtPrompt},
    {"another-game", &platform::Comforts::anotherGame},
    {"bold-cursor", &platform::Comforts::boldCursor},
}};

// The comforts a list of parts' names turns on ("name-as-typed,bold-cursor"); nullopt with the
// first unknown name in unknown.
std::optional<platform::Comforts> ParseComfortParts(std::string_view list,
                                                    std::string_view& unknown);
// "es" or "en".
std::optional<platform::Language> ParseLanguage(std::string_view code);

}  // namespace hosts
