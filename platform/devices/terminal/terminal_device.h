// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device: the game in the terminal it was started from, on the wall clock, with the
// PC speaker's sound when there is a sound device. It sleeps in ppoll() on the keyboard and the
// resize signal, decodes the raw keys, and draws frames as text and pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/live_device.h"
#include "platform/devices/terminal/key_decoder.h"
#include "platform/devices/terminal/open_terminal.h"
#include "platform/devices/terminal/picture.h"
#include "platform/run/device.h"

namespace platform::terminal {

class TerminalDevice final : public LiveDevice {
 public:
  // Opens the sound (unless muted), then takes over the terminal; nullptr with the reason in
  // error when standard input and output are not a terminal.
  static std::unique_ptr<TerminalDevice> Open(const TerminalDeviceOptions& options,
                                              std::string& error);
  ~TerminalDevice() override { Shutdown(); }

  // A terminal, often over a network, takes 30 frames a second well.
  std::int64_t FramePeriodUs() const override { return 33'333; }
  void Poll() override;
  void Sleep(const Nap& nap) override;
  bool Present(const Frame& frame) override;
  void Shutdown() override;

 private:
  TerminalDevice() = default;
  void TakeKeys(const std::vector<Key>& keys);
  // An Escape held past its time is the Escape key.
  void EndTimedOutSequence();
  void ReadInput();

  bool open_ = false;

  KeyDecoder decoder_;
  std::int64_t lastByteUs_ = 0;

  std::unique_ptr<Picture> picture_;
  TerminalSize size_;
  bool resized_ = true;
  DisplayMode shownMode_ = DisplayMode::Text;
  std::uint64_t shownRevision_ = 0;
  std::optional<TextCursor> shownCursor_;
};

}  // namespace platform::terminal
