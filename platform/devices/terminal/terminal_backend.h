// Opening the terminal backend, for the program's entry: the game played in the terminal it was
// started from, with the options such a run takes, without chafa's or SDL's headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/run/backend.h"

namespace platform::terminal {

// How the graphics screen is drawn: Unicode block symbols, or pixels as sixels or kitty images.
enum class GraphicsMode { Symbols, Sixel, Kitty };

// "symbols", "sixel" or "kitty"; nullopt for anything else.
std::optional<GraphicsMode> ParseGraphicsMode(std::string_view name);

struct TerminalRunOptions {
  std::optional<GraphicsMode> graphics;  // unset: what the environment says
  bool mute = false;
};

// Whether standard input and output are a terminal to play in.
bool TerminalAvailable();

// The terminal backend, with the local time of day at which its clock started (hundredths of a
// second since midnight) in startTimeOfDay; nullptr with the reason in error when there is no
// terminal to play in.
std::unique_ptr<Backend> OpenTerminalBackend(const TerminalRunOptions& options,
                                             std::uint32_t& startTimeOfDay, std::string& error);

}  // namespace platform::terminal
