// The window and the surfaces of the sharp scaling, drawn on the CPU into the window's own
// surface: SDL then copies to the screen only what changed, so that a blinking cursor costs next
// to nothing, and presenting never waits for the display's vertical retrace.
#include "platform/sdl/sdl_window.h"

#include <cstdint>
#include <string_view>

#include "platform/font.h"

namespace platform::sdl {
namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int kUsPerSecond = 1'000'000;
// The underline covers two of the cell's 14 pixel rows, as the PC's cursor did.
constexpr int kCursorTopRow = 11;
constexpr int kCursorRows = 2;

Size DesktopSize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {kScreenWidth, kScreenHeight};
  return {usable.w, usable.h};
}

// A surface of this size in the window surface's pixel format, or the one given if it already is.
SDL_Surface* Fit(SDL_Surface* surface, int width, int height, Uint32 format) {
  if (surface != nullptr && surface->w == width && surface->h == height &&
      surface->format->format == format) {
    return surface;
  }
  SDL_FreeSurface(surface);
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
  // Copies replace pixels, never blend them.
  if (surface != nullptr) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  return surface;
}

}  // namespace

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
  aspect_ = options.aspect;
  const Size size = FirstWindowSize(options.aspect, options.scale, DesktopSize());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // On X11 the window's own shared-memory image takes just the changed rectangles to the
  // screen; the default, a texture through the GPU, redraws the whole window every time.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  window_ = SDL_CreateWindow("tolimoza", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) {
    error = SDL_GetError();
    Close();
    return false;
  }
  picture_ = Fit(nullptr, kScreenWidth, kScreenHeight, surface->format->format);
  if (picture_ == nullptr) {
    error = SDL_GetError();
    Close();
    return false;
  }
  return true;
}

void SdlWindow::Close() {
  FreeSurfaces();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlWindow::FreeSurfaces() {
  for (SDL_Surface** surface : {&picture_, &sharp_, &frame_}) {
    SDL_FreeSurface(*surface);
    *surface = nullptr;
  }
}

void SdlWindow::SetPicture(const Raster& picture, const Palette& palette) {
  Uint32 pixel[16];
  for (int i = 0; i < 16; ++i) {
    pixel[i] = SDL_MapRGB(picture_->format, palette[i].red, palette[i].green, palette[i].blue);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(picture_->pixels) +
                                          y * picture_->pitch);
    for (int x = 0; x < kScreenWidth; ++x) row[x] = pixel[picture[y * kScreenWidth + x] & 0x0F];
  }
  pictureChanged_ = true;
}

bool SdlWindow::Compose(SDL_Surface* window, const Rect& frame) {
  const Uint32 format = window->format->format;
  if (picture_->format->format != format) {
    // The window came back in another pixel format (another screen, say).
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture_, format, 0);
    if (converted == nullptr) return false;
    SDL_FreeSurface(picture_);
    picture_ = converted;
  }
  frame_ = Fit(frame_, frame.width, frame.height, format);
  if (frame_ == nullptr) return false;
  const Size step = SharpStep({frame.width, frame.height});
  // At a whole multiple the nearest-neighbour copy is already the frame.
  if (step == Size{frame.width, frame.height}) {
    return SDL_SoftStretch(picture_, nullptr, frame_, nullptr) == 0;
  }
  sharp_ = Fit(sharp_, step.width, step.height, format);
  return sharp_ != nullptr && SDL_SoftStretch(picture_, nullptr, sharp_, nullptr) == 0 &&
         SDL_SoftStretchLinear(sharp_, nullptr, frame_, nullptr) == 0;
}

SDL_Rect SdlWindow::CursorBox(const TextCursor& cursor) const {
  const auto across = [&](int x) { return frameRect_.x + x * frameRect_.width / kScreenWidth; };
  const auto down = [&](int y) { return frameRect_.y + y * frameRect_.height / kScreenHeight; };
  const int left = (cursor.column - 1) * kGlyphWidth;
  const int top = (cursor.row - 1) * kGlyphHeight + kCursorTopRow;
  const int x = across(left);
  const int y = down(top);
  return {x, y, across(left + kGlyphWidth) - x, down(top + kCursorRows) - y};
}

bool SdlWindow::Present() {
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (window == nullptr || picture_ == nullptr) return false;
  const Rect frame = FrameIn({window->w, window->h}, aspect_);
  const bool whole = pictureChanged_ || needsRedraw_ || frame != frameRect_ || frame_ == nullptr;
  if (!whole && cursor_ == shownCursor_) return false;
  SDL_Rect changed[2];
  int changes = 0;
  if (whole) {
    frameRect_ = frame;
    if (!Compose(window, frame)) return false;
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    SDL_Rect at{frame.x, frame.y, frame.width, frame.height};
    SDL_BlitSurface(frame_, nullptr, window, &at);
  } else if (shownCursor_) {
    // Put back what the cursor covered.
    SDL_Rect box = CursorBox(*shownCursor_);
    SDL_Rect from{box.x - frame.x, box.y - frame.y, box.w, box.h};
    SDL_BlitSurface(frame_, &from, window, &box);
    changed[changes++] = box;
  }
  if (cursor_) {
    SDL_Rect box = CursorBox(*cursor_);
    const Rgb& rgb = cursor_->colour;
    SDL_FillRect(window, &box, SDL_MapRGB(window->format, rgb.red, rgb.green, rgb.blue));
    changed[changes++] = box;
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, changed, changes);
  }
  shownCursor_ = cursor_;
  pictureChanged_ = false;
  needsRedraw_ = false;
  return true;
}

void SdlWindow::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsRedraw_ = true;
}

void SdlWindow::OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      needsRedraw_ = true;
      break;
    default:
      break;
  }
}

int SdlWindow::FrameUs() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  return kUsPerSecond / (known ? mode.refresh_rate : kDefaultRefreshHz);
}

}  // namespace platform::sdl
