// The game's one window: shows the 640 x 350 picture in its frame, letterboxed, scaled sharp
// (nearest-neighbour to a whole multiple, then smooth to the frame), and goes fullscreen and back.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/screen.h"
#include "platform/sdl/frame_layout.h"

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

  // Shows the picture, its pixels colour numbers of the palette.
  void Show(const Raster& picture, const Palette& palette);
  void ToggleFullscreen();
  // A window event: what was shown may need showing again.
  void OnWindowEvent(const SDL_WindowEvent& event);
  // The renderer lost its textures.
  void OnDeviceReset();
  // Shown content is gone (exposed, resized): the picture must be shown again.
  bool NeedsRedraw() const { return needsRedraw_; }
  // Microseconds of one frame of the display the window is on.
  int FrameUs() const;

 private:
  bool CreateTextures();
  void DestroyTextures();

  Aspect aspect_ = Aspect::Monitor;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // the raster as it is, sampled nearest
  SDL_Texture* sharp_ = nullptr;    // the raster at a whole multiple, sampled smooth
  Size sharpSize_;
  bool needsRedraw_ = true;
};

}  // namespace platform::sdl
