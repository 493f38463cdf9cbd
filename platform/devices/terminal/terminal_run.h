// The terminal backend: the game in the terminal it was started from, on the wall clock, with
// the PC speaker's sound through the window backend's audio when there is a device. Every wait
// sleeps in poll() on the keyboard and the resize signal, and shows the screen when it changed.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/audio/real_time_clock.h"
#include "platform/devices/sdl_audio/speaker_audio.h"
#include "platform/devices/terminal/key_decoder.h"
#include "platform/devices/terminal/picture.h"
#include "platform/devices/terminal/terminal_backend.h"
#include "platform/run/backend.h"
#include "platform/services/keyboard.h"
#include "platform/state/screen.h"

namespace platform::terminal {

class TerminalRun final : public Backend {
 public:
  // Opens the sound (unless muted), then takes over the terminal; nullptr with the reason in
  // error when standard input and output are not a terminal.
  static std::unique_ptr<TerminalRun> Open(const TerminalRunOptions& options, std::string& error);
  ~TerminalRun() override { Shutdown(); }

  std::int64_t NowUs() override { return clock_.NowUs(); }
  bool VirtualClock() const override { return false; }
  void Wait(std::int64_t wakeUs, bool untilKey) override;
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override { audio_.Change(atUs, hz); }
  void Shutdown() override;

  std::uint32_t StartTimeOfDay() const { return startTimeOfDay_; }

 private:
  // A typed key on its way to the queue: it arrives on the next whole millisecond of the clock,
  // which a recording's wait: tokens give exactly.
  struct TypedKey {
    Key key;
    std::int64_t arrivalUs = 0;
  };

  TerminalRun() = default;
  void DeliverTypedKeys(std::int64_t nowUs);
  void TakeKeys(const std::vector<Key>& keys);
  // Sleeps until untilUs, or until bytes or a resize come (and are taken).
  void Sleep(std::int64_t untilUs);
  void ReadInput();

  bool PictureChanged() const;
  void ShowFrame(std::int64_t nowUs);

  sdl::RunClock clock_;
  std::uint32_t startTimeOfDay_ = 0;
  sdl::SpeakerAudio audio_{clock_};
  bool open_ = false;

  KeyDecoder decoder_;
  std::int64_t lastByteUs_ = 0;
  std::deque<TypedKey> typed_;

  std::unique_ptr<Picture> picture_;
  TerminalSize size_;
  bool resized_ = true;
  DisplayMode shownMode_ = DisplayMode::Text;
  std::uint64_t shownRevision_ = 0;
  bool shownReading_ = false;
  std::uint16_t shownCursorRow_ = 0;
  std::uint16_t shownCursorColumn_ = 0;
  std::int64_t lastFrameUs_ = 0;
  std::int64_t lastFrameCostUs_ = 0;
};

}  // namespace platform::terminal
