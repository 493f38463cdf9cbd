// The window backend: the game in a desktop window with the PC speaker's sound, on the wall
// clock. Every wait sleeps in SDL's event wait, keeps the window alive and shows the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/audio/real_time_clock.h"
#include "platform/devices/sdl_audio/speaker_audio.h"
#include "platform/devices/window/sdl_window.h"
#include "platform/devices/window/window_backend.h"
#include "platform/run/backend.h"
#include "platform/services/keyboard.h"
#include "platform/state/screen.h"

namespace platform::sdl {

class SdlBackend final : public Backend {
 public:
  // Opens the display, the window and, unless muted, the sound; nullptr with the reason in
  // error when there is no display to open a window on.
  static std::unique_ptr<SdlBackend> Open(const WindowRunOptions& options, std::string& error);
  ~SdlBackend() override { Shutdown(); }

  std::int64_t NowUs() override { return clock_.NowUs(); }
  bool VirtualClock() const override { return false; }
  void Wait(std::int64_t wakeUs, bool untilKey) override;
  // A change the game makes on waking belongs to the moment it was to wake: taking off how late
  // it woke keeps a tone's length and a tune's rhythm exact when the system is busy.
  void SpeakerChanged(std::int64_t atUs, std::uint16_t hz) override {
    audio_.Change(atUs - wokeLateUs_, hz);
  }
  std::int64_t WokeLateUs() const override { return wokeLateUs_; }
  void Shutdown() override;

  // The local time of day at which the clock started, in hundredths of a second since midnight.
  std::uint32_t StartTimeOfDay() const { return startTimeOfDay_; }

 private:
  // A typed key on its way to the queue: it arrives on the next whole millisecond of the clock,
  // which a recording's wait: tokens give exactly.
  struct TypedKey {
    Key key;
    std::int64_t arrivalUs = 0;
  };

  SdlBackend() = default;
  void HandleEvent(const SDL_Event& event);
  void HandlePendingEvents();
  // Pushes the typed keys that have arrived into the queue; the arrival of the last one pushed,
  // or -1 when none was.
  std::int64_t DeliverTypedKeys(std::int64_t nowUs);
  // Sleeps until untilUs, or until an event comes (and is handled); to the microsecond when
  // exact, else to SDL's next whole millisecond, with one wake-up.
  void Sleep(std::int64_t untilUs, bool exact);

  bool CursorShown(std::int64_t nowUs) const;
  bool PictureChanged(std::int64_t nowUs) const;
  // When the next frame should be shown, kNever when nothing has changed.
  std::int64_t NextFrameUs(std::int64_t nowUs) const;
  void ShowFrame(std::int64_t nowUs);

  RunClock clock_;
  std::uint32_t startTimeOfDay_ = 0;
  SdlWindow window_;
  SpeakerAudio audio_{clock_};
  bool open_ = false;
  std::deque<TypedKey> typed_;
  // How long after its wake time (or its key's arrival) the last wait returned.
  std::int64_t wokeLateUs_ = 0;

  Raster picture_{};
  std::int64_t frameUs_ = 0;
  std::int64_t lastFrameUs_ = 0;
  std::int64_t lastFrameCostUs_ = 0;
  std::uint64_t shownRevision_ = 0;
  bool shownCursor_ = false;
  bool shownAny_ = false;
};

}  // namespace platform::sdl
