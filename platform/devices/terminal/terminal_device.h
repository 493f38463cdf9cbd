// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal device: the game in the terminal it was started from, on the wall clock, with the
// PC speaker's sound when there is a sound device. It sleeps in ppoll() on the keyboard, the
// resize signal and the terminal's room for output, decodes the raw keys and mouse presses, and
// draws frames as text and pictures. A frame is written as fast as the terminal takes it, never
// waited for: while one is still being written the next are skipped, and once it is out the
// screen as it then stands is shown.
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
#include "platform/devices/terminal/terminal_look.h"
#include "platform/run/device.h"

namespace platform::terminal {

class TerminalDevice final : public LiveDevice {
 public:
  // Opens the sound (unless muted), then takes over the terminal and asks what it shows; nullptr
  // with the reason in error when standard input and output are not a terminal, or one that
  // cannot show the game.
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
  // A press of the mouse on a cell of the terminal, as a press on the screen's pixel there.
  void TakeClick(const CellClick& click);
  // An Escape held past its time is the Escape key.
  void EndTimedOutSequence();
  void ReadInput();
  // Writes what the terminal takes of the frame being written; once all of it is out, a frame
  // skipped meanwhile is asked for again.
  void WriteOn();
  bool Writing() const { return written_ < output_.size(); }

  bool open_ = false;

  KeyDecoder decoder_;
  std::int64_t lastByteUs_ = 0;

  std::string typedAtStart_;  // keys that came with the terminal's answers

  std::string output_;  // the frame being written
  std::size_t written_ = 0;
  bool skipped_ = false;

  std::unique_ptr<Picture> picture_;
  TerminalReplies replies_;
  TerminalSize size_;
  bool resized_ = true;
  DisplayMode shownMode_ = DisplayMode::Text;
  std::uint64_t shownRevision_ = 0;
  std::optional<TextCursor> shownCursor_;
};

}  // namespace platform::terminal
