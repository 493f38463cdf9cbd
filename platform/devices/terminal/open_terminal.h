// SPDX-License-Identifier: GPL-2.0-or-later
// Opening the terminal device, for the program's entry: the game played in the terminal it was
// started from, with the options such a run takes, without chafa's headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/sound_level.h"
#include "platform/run/device.h"

namespace platform::terminal {

// How the graphics screen is drawn: Unicode block symbols, or pixels as sixels or kitty images.
enum class GraphicsMode { Symbols, Sixel, Kitty };

// "symbols", "sixel" or "kitty"; nullopt for anything else.
std::optional<GraphicsMode> ParseGraphicsMode(std::string_view name);

// "blocks" (false) or "sextants" (true); nullopt for anything else.
std::optional<bool> ParseSymbolSet(std::string_view name);

struct TerminalDeviceOptions {
  std::optional<GraphicsMode> graphics;  // unset: the best the terminal shows
  std::optional<bool> sextants;          // unset: where the terminal is known to draw them
  bool mute = false;
  int volume = audio::kDefaultVolume;
};

// Whether standard input and output are a terminal to play in.
bool TerminalAvailable();

// The game in this terminal; nullptr with the reason in error when there is no terminal to play
// in.
std::unique_ptr<Device> OpenTerminal(const TerminalDeviceOptions& options, std::string& error);

}  // namespace platform::terminal
