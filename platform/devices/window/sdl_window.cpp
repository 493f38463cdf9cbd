// SPDX-License-Identifier: GPL-2.0-or-later
// The window and the picture at its frame's size, worked out on the CPU and drawn into the
// window's own surface: only the part of the frame that a change touches is worked out and copied
// to the screen, so that a card turned or a blinking cursor costs next to nothing, and presenting
// never waits for the display's vertical retrace.
#include "platform/devices/window/sdl_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/devices/window/sound_overlay.h"
#include "platform/devices/window/x_background.h"
#include "platform/state/font.h"

namespace platform::sdl {
namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int kUsPerSecond = 1'000'000;
// The underline covers two of the cell's 14 pixel rows, as the PC's cursor did.
constexpr int kCursorTopRow = 11;
constexpr int kCursorRows = 2;

std::optional<Size> UsableArea() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return std::nullopt;
  }
  return Size{usable.w, usable.h};
}

// A surface of this size for the scaler's 0x00RRGGBB pixels, or the one given if it already is.
SDL_Surface* Fit(SDL_Surface* surface, int width, int height) {
  if (surface != nullptr && surface->w == width && surface->h == height) return surface;
  SDL_FreeSurface(surface);
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  // Copies replace pixels, never blend them.
  if (surface != nullptr) SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
  return surface;
}

RasterBox Union(const RasterBox& a, const RasterBox& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Where two pictures differ.
RasterBox Difference(const Raster& a, const Raster& b) {
  RasterBox box{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* rowA = &a[y * kScreenWidth];
    const std::uint8_t* rowB = &b[y * kScreenWidth];
    if (std::memcmp(rowA, rowB, kScreenWidth) == 0) continue;
    int left = 0;
    while (rowA[left] == rowB[left]) ++left;
    int right = kScreenWidth;
    while (rowA[right - 1] == rowB[right - 1]) --right;
    box = Union(box, {left, y, right, y + 1});
  }
  return box;
}

// Where the picture is not black.
RasterBox NotBlack(const Raster& picture, const Palette& palette) {
  bool black[std::tuple_size_v<Palette>];
  for (std::size_t i = 0; i < palette.size(); ++i) black[i] = palette[i] == Rgb{};
  RasterBox box{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* row = &picture[y * kScreenWidth];
    int left = 0;
    while (left < kScreenWidth && black[row[left] & 0x0F]) ++left;
    if (left == kScreenWidth) continue;
    int right = kScreenWidth;
    while (black[row[right - 1] & 0x0F]) --right;
    box = Union(box, {left, y, right, y + 1});
  }
  return box;
}

// Black around the frame at, in the window's surface.
void FillAround(SDL_Surface* window, const SDL_Rect& at) {
  const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, window->w, at.y},
                           {0, at.y + at.h, window->w, window->h - at.y - at.h},
                           {0, at.y, at.x, at.h},
                           {at.x + at.w, at.y, window->w - at.x - at.w, at.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, black);
  }
}

}  // namespace

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
  aspect_ = options.aspect;
  const std::optional<Size> usable = UsableArea();
  const FirstWindow first = FirstWindowSize(options.aspect, options.scale, usable);
  const Size size = first.size;
  if (first.cut) {
    const Size unit = FrameAtScale1(options.aspect);
    std::fprintf(stderr,
                 "tolimoza: a window at scale %d (%d x %d) does not fit the desktop's %d x %d; "
                 "it opens at %d x %d\n",
                 options.scale, unit.width * options.scale, unit.height * options.scale,
                 usable->width, usable->height, size.width, size.height);
  }
  // Shown once its background is set.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // On X11 the window's own shared-memory image takes just the changed rectangles to the
  // screen; the default, a texture through the GPU, redraws the whole window every time.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  window_ = SDL_CreateWindow("tolimoza", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (window_ != nullptr) {
    blackBackground_ = SetBlackBackground(window_);
    SDL_ShowWindow(window_);
  }
  SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (surface == nullptr) {
    error = SDL_GetError();
    Close();
    return false;
  }
  xUpdates_.Open(window_);
  return true;
}

void SdlWindow::Close() {
  xUpdates_.Close();
  SDL_FreeSurface(staging_);
  staging_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void SdlWindow::SetPicture(const Raster& picture, const Palette& palette) {
  const RasterBox all{0, 0, kScreenWidth, kScreenHeight};
  changed_ = Union(changed_, palette == palette_ ? Difference(picture, picture_) : all);
  picture_ = picture;
  palette_ = palette;
}

bool SdlWindow::Compose(SDL_Surface* window, const Rect& part) {
  if (part.width <= 0 || part.height <= 0) return true;
  // The scaler writes the window's own pixels when they are in its format (X11's usual one),
  // so that the frame is held once; any other format takes them through a surface of its own.
  const bool direct = window->format->format == SDL_PIXELFORMAT_RGB888;
  if (!direct) staging_ = Fit(staging_, frameRect_.width, frameRect_.height);
  SDL_Surface* target = direct ? window : staging_;
  if (target == nullptr) return false;
  SDL_LockSurface(target);
  auto* origin = static_cast<std::uint8_t*>(target->pixels);
  if (direct) origin += frameRect_.y * target->pitch + frameRect_.x * 4;
  scaler_.Scale(picture_, palette_, part, reinterpret_cast<std::uint32_t*>(origin), target->pitch);
  SDL_UnlockSurface(target);
  if (direct) return true;
  SDL_Rect from{part.x, part.y, part.width, part.height};
  SDL_Rect at{frameRect_.x + part.x, frameRect_.y + part.y, part.width, part.height};
  return SDL_BlitSurface(target, &from, window, &at) == 0;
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
  if (window == nullptr) return false;
  const Rect frame = FrameIn({window->w, window->h}, aspect_);
  const bool whole = needsRedraw_ || frame != frameRect_;
  if (!whole && changed_.Empty() && cursor_ == shownCursor_) return false;
  SDL_Rect changed[4];
  int changes = 0;
  // All the window has shown so far is its black background: only the rest of the picture need
  // be drawn and sent. What is left undrawn in the surface is never sent before a whole redraw
  // draws it, as every part sent is drawn first.
  const bool onBlack = whole && !sentAny_ && blackBackground_;
  if (whole) {
    frameRect_ = frame;
    scaler_.Resize({frame.width, frame.height});
    const Rect part = onBlack ? scaler_.Affected(NotBlack(picture_, palette_))
                              : Rect{0, 0, frame.width, frame.height};
    if (!onBlack) FillAround(window, {frame.x, frame.y, frame.width, frame.height});
    if (!Compose(window, part)) return false;
    if (onBlack && part.width > 0) {
      changed[changes++] = {frame.x + part.x, frame.y + part.y, part.width, part.height};
    }
  } else {
    const Rect part = changed_.Empty() ? Rect{} : scaler_.Affected(changed_);
    if (part.width > 0) {
      if (!Compose(window, part)) return false;
      changed[changes++] = {frame.x + part.x, frame.y + part.y, part.width, part.height};
    }
    if (shownCursor_) {
      // Put back what the cursor covered.
      const SDL_Rect box = CursorBox(*shownCursor_);
      if (!Compose(window, {box.x - frame.x, box.y - frame.y, box.w, box.h})) return false;
      changed[changes++] = box;
    }
  }
  if (cursor_) {
    SDL_Rect box = CursorBox(*cursor_);
    const Rgb& rgb = cursor_->colour;
    SDL_FillRect(window, &box, SDL_MapRGB(window->format, rgb.red, rgb.green, rgb.blue));
    changed[changes++] = box;
  }
  if (soundLevel_) {
    // On top of all, and drawn again over whatever was just shown beneath it.
    const SDL_Rect box = SoundOverlayBox(frame);
    DrawSoundOverlay(window, box, *soundLevel_);
    changed[changes++] = box;
  }
  if (whole && !onBlack) {
    changed[0] = {0, 0, window->w, window->h};
    changes = 1;
  }
  // Xlib's own way on X11, without waiting for the server; SDL's on any other display.
  if (changes > 0 && !xUpdates_.Put(window, changed, changes)) {
    SDL_UpdateWindowSurfaceRects(window_, changed, changes);
  }
  sentAny_ = true;
  shownCursor_ = cursor_;
  changed_ = {};
  needsRedraw_ = false;
  return true;
}

bool SdlWindow::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsRedraw_ = true;
  return !fullscreen;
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

std::optional<std::pair<int, int>> SdlWindow::ScreenPixelAt(int x, int y) const {
  // The frame is laid out in the surface's pixels, which a high-density display makes more
  // than the window's points.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (surface == nullptr || width <= 0 || height <= 0 || frameRect_.width <= 0) return {};
  const int across = x * surface->w / width - frameRect_.x;
  const int down = y * surface->h / height - frameRect_.y;
  if (across < 0 || down < 0 || across >= frameRect_.width || down >= frameRect_.height) return {};
  return std::pair{across * kScreenWidth / frameRect_.width,
                   down * kScreenHeight / frameRect_.height};
}

int SdlWindow::FrameUs() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0;
  return kUsPerSecond / (known ? mode.refresh_rate : kDefaultRefreshHz);
}

}  // namespace platform::sdl
