// The game's one window: shows the 640 x 350 picture in its frame, letterboxed, scaled sharp
// (nearest-neighbour to a whole multiple, then smooth to the frame), with the text cursor's
// underline over it, and goes fullscreen and back.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/sdl/frame_layout.h"

namespace platform::sdl {

struct WindowOptions {
  Aspect aspect = Aspect::Monitor;
  int scale = 0;  // 0: the largest that fits the desktop
  bool fullscreen = false;
};

// The blinking underline in a text cell (column and row from 1).
struct TextCursor {
  int column = 1;
  int row = 1;
  Rgb colour;
  bool operator==(const TextCursor&) const = default;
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

  // A new picture, its pixels colour numbers of the palette.
  void SetPicture(const Raster& picture, const Palette& palette);
  void SetCursor(std::optional<TextCursor> cursor) { cursor_ = cursor; }
  // Shows what changed: the whole frame after a new picture or a resize, else only the cursor.
  // False when nothing needed showing, or it could not be shown.
  bool Present();

  void ToggleFullscreen();
  // A window event: what was shown may need showing again.
  void OnWindowEvent(const SDL_WindowEvent& event);
  bool NeedsRedraw() const { return needsRedraw_; }
  // Microseconds of one frame of the display the window is on.
  int FrameUs() const;

 private:
  bool Compose(SDL_Surface* window, const Rect& frame);
  SDL_Rect CursorBox(const TextCursor& cursor) const;
  void FreeSurfaces();

  Aspect aspect_ = Aspect::Monitor;
  SDL_Window* window_ = nullptr;
  // In the window surface's pixel format, so that every copy is a plain one.
  SDL_Surface* picture_ = nullptr;  // the raster as it is
  SDL_Surface* sharp_ = nullptr;    // the raster at a whole multiple
  SDL_Surface* frame_ = nullptr;    // the picture at the frame's size, without the cursor
  Rect frameRect_;
  std::optional<TextCursor> cursor_;
  std::optional<TextCursor> shownCursor_;
  bool pictureChanged_ = false;
  bool needsRedraw_ = true;
};

}  // namespace platform::sdl
