// SPDX-License-Identifier: GPL-2.0-or-later
// A connection to an X server held open, so that the server never finds itself without clients
// and resets, when a game that starts meanwhile would find no display.
#pragma once

#include <string>

class HeldDisplay {
 public:
  explicit HeldDisplay(const std::string& name);  // ":N"
  HeldDisplay(const HeldDisplay&) = delete;
  HeldDisplay& operator=(const HeldDisplay&) = delete;
  ~HeldDisplay();
  bool Held() const { return display_ != nullptr; }

 private:
  void* display_;  // Xlib's Display, whose header clashes with GoogleTest's
};
