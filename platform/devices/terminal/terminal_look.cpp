// SPDX-License-Identifier: GPL-2.0-or-later
// The environment's word on the terminal: chafa's terminal database for the colours, the
// terminal's own variables for its fonts, and its answers for pixel graphics.
#include "platform/devices/terminal/terminal_look.h"

#include <chafa.h>

#include <string_view>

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

bool InMultiplexer(char** envp) {
  const std::string_view term = Variable(envp, "TERM");
  return !Variable(envp, "TMUX").empty() || term.starts_with("screen") || term.starts_with("tmux");
}

bool Kitty(char** envp) {
  return Variable(envp, "TERM") == "xterm-kitty" || !Variable(envp, "KITTY_WINDOW_ID").empty();
}

// Terminals that draw the sextants themselves rather than from a font: VTE's (GNOME Terminal
// and its kin), kitty, foot and WezTerm.
bool DrawsSextants(char** envp) {
  return !Variable(envp, "VTE_VERSION").empty() || Kitty(envp) ||
         Variable(envp, "TERM").starts_with("foot") || Variable(envp, "TERM_PROGRAM") == "WezTerm";
}

// xterm says it is one in XTERM_VERSION, whatever TERM says, and takes 256 colours; so do the
// terminals that TERM names so, and tmux and screen in their panes.
bool Takes256Colours(char** envp, ChafaTermInfo* info) {
  return !Variable(envp, "XTERM_VERSION").empty() ||
         Variable(envp, "TERM").find("256col") != std::string_view::npos || InMultiplexer(envp) ||
         chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FG_256);
}

GraphicsMode BestGraphics(char** envp, const TerminalReplies& replies) {
  // Inside tmux or screen only their own answers count: the terminal outside cannot be told.
  const bool inside = InMultiplexer(envp);
  if (replies.kitty || (!inside && Kitty(envp))) return GraphicsMode::Kitty;
  const std::string_view term = Variable(envp, "TERM");
  if (replies.sixel || (!inside && (term.starts_with("foot") || term.starts_with("mlterm")))) {
    return GraphicsMode::Sixel;
  }
  return GraphicsMode::Symbols;
}

}  // namespace

TerminalLook DetectLook(char** envp, const TerminalReplies& replies,
                        std::optional<GraphicsMode> asked, std::optional<bool> sextantsAsked,
                        std::string& notice) {
  TerminalLook look;
  look.graphics = asked.value_or(BestGraphics(envp, replies));
  if (!Variable(envp, "TMUX").empty() && look.graphics != GraphicsMode::Symbols &&
      !(look.graphics == GraphicsMode::Sixel && replies.sixel)) {
    notice = look.graphics == GraphicsMode::Sixel
                 ? "tolimoza: this tmux shows no sixel images, so the game was drawn in symbols; "
                   "tmux 3.4 or later built with sixel support shows them, or play outside tmux"
                 : "tolimoza: tmux shows no kitty images, so the game was drawn in symbols; play "
                   "in kitty outside tmux to see them";
    look.graphics = GraphicsMode::Symbols;
  }
  ChafaTermInfo* detected = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  look.truecolour = chafa_term_info_have_seq(detected, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT);
  look.colours256 = look.truecolour || Takes256Colours(envp, detected);
  chafa_term_info_unref(detected);
  look.sextants = sextantsAsked.value_or(DrawsSextants(envp));
  return look;
}

}  // namespace platform::terminal
