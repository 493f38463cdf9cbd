// SPDX-License-Identifier: GPL-2.0-or-later
// The environment's word on the terminal: chafa's terminal database for the colours, the
// terminal's own variables for pixel graphics.
#include "platform/devices/terminal/terminal_look.h"

namespace platform::terminal {
namespace {

std::string_view Variable(char** envp, std::string_view name) {
  for (char** entry = envp; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') {
      return text.substr(name.size() + 1);
    }
  }
  return {};
}

// Only a terminal that says plainly what it is: inside tmux or screen, pixel graphics would need
// a pass-through that is off by default.
GraphicsMode GraphicsFromEnvironment(char** envp) {
  const std::string_view term = Variable(envp, "TERM");
  if (!Variable(envp, "TMUX").empty() || term.starts_with("screen") || term.starts_with("tmux")) {
    return GraphicsMode::Symbols;
  }
  if (term == "xterm-kitty" || !Variable(envp, "KITTY_WINDOW_ID").empty()) {
    return GraphicsMode::Kitty;
  }
  if (term.starts_with("foot") || term.starts_with("mlterm")) return GraphicsMode::Sixel;
  return GraphicsMode::Symbols;
}

}  // namespace

std::optional<GraphicsMode> ParseGraphicsMode(std::string_view name) {
  if (name == "symbols") return GraphicsMode::Symbols;
  if (name == "sixel") return GraphicsMode::Sixel;
  if (name == "kitty") return GraphicsMode::Kitty;
  return std::nullopt;
}

TerminalLook DetectLook(char** envp, std::optional<GraphicsMode> asked) {
  TerminalLook look;
  look.graphics = asked.value_or(GraphicsFromEnvironment(envp));
  ChafaTermInfo* detected = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  look.truecolour = chafa_term_info_have_seq(detected, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT);
  chafa_term_info_unref(detected);
  return look;
}

ChafaTermInfo* TermInfoFor(char** envp) {
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, envp);
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(info, fallback);
  chafa_term_info_unref(fallback);
  return info;
}

}  // namespace platform::terminal
