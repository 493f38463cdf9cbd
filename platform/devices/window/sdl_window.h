// SPDX-License-Identifier: GPL-2.0-or-later
// The game's one window: shows the 640 x 350 picture in its frame, letterboxed, scaled sharp
// (nearest-neighbour to a whole multiple, then smooth to the frame), with the text cursor's
// underline over it, and the sound's level for a moment when the player changes it; and goes
// fullscreen and back.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/audio/sound_level.h"
#include "platform/devices/window/frame_layout.h"
#include "platform/devices/window/frame_scaler.h"
#include "platform/devices/window/x_updates.h"
#include "platform/run/device.h"
#include "platform/state/screen.h"

namespace platform::sdl {

struct WindowOptions {
  Aspect aspect = Aspect::Monitor;
  int scale = 0;  // 0: the largest that fits the desktop
  bool fullscreen = false;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() { Close(); }

  // Opens the window on the initialised video subsystem; false with the reason in error.
  bool Open(const WindowOptions& options, std::string& error);
  void Close();
  SDL_Window* Handle() const { return window_; }

  // A new picture, its pixels colour numbers of the palette: only what changed is shown anew.
  void SetPicture(const Raster& picture, const Palette& palette);
  void SetCursor(std::optional<TextCursor> cursor) { cursor_ = cursor; }
  // The sound's level over the picture, or nothing over it; shown from the next Present on.
  void ShowSoundLevel(std::optional<audio::SoundLevel> level) {
    soundLevel_ = level;
    needsRedraw_ = true;
  }
  // Shows what changed: the whole frame after a resize, else the part of the frame that the
  // picture's changes touch, and the cursor. False when nothing needed showing, or it could not
  // be shown.
  bool Present();

  // Whether the window is fullscreen now.
  bool ToggleFullscreen();
  // A window event: what was shown may need showing again.
  void OnWindowEvent(const SDL_WindowEvent& event);
  bool NeedsRedraw() const { return needsRedraw_; }
  // Microseconds of one frame of the display the window is on.
  int FrameUs() const;
  // The screen's pixel under a point of the window (SDL's mouse coordinates), if the picture
  // is there.
  std::optional<std::pair<int, int>> ScreenPixelAt(int x, int y) const;

 private:
  // Works out the part of the frame (in the frame's own coordinates) again from the picture,
  // into the window's surface; false if it could not.
  bool Compose(SDL_Surface* window, const Rect& part);
  SDL_Rect CursorBox(const TextCursor& cursor) const;

  Aspect aspect_ = Aspect::Monitor;
  SDL_Window* window_ = nullptr;
  XUpdates xUpdates_;  // open on X11
  Raster picture_{};
  Palette palette_{};
  RasterBox changed_;  // of the picture since it was last shown
  FrameScaler scaler_;
  SDL_Surface* staging_ = nullptr;  // for a window whose pixels are not the scaler's format
  Rect frameRect_;
  std::optional<TextCursor> cursor_;
  std::optional<TextCursor> shownCursor_;
  std::optional<audio::SoundLevel> soundLevel_;
  bool needsRedraw_ = true;
  bool blackBackground_ = false;  // the X server paints the window black before it is drawn
  bool sentAny_ = false;          // of the window's surface to the screen
};

}  // namespace platform::sdl
