// The window, its renderer and the two textures of the sharp scaling. Presenting never waits for
// the display's vertical retrace, so that showing a frame never holds the game up.
#include "platform/sdl/sdl_window.h"

#include <array>
#include <cstdint>

namespace platform::sdl {
namespace {

constexpr int kDefaultRefreshHz = 60;
constexpr int kUsPerSecond = 1'000'000;

Size DesktopSize() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {kScreenWidth, kScreenHeight};
  return {usable.w, usable.h};
}

SDL_Rect ToSdl(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

bool SdlWindow::Open(const WindowOptions& options, std::string& error) {
  aspect_ = options.aspect;
  const Size size = FirstWindowSize(options.aspect, options.scale, DesktopSize());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  window_ = SDL_CreateWindow("tolimoza", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr || !CreateTextures()) {
    error = SDL_GetError();
    Close();
    return false;
  }
  return true;
}

void SdlWindow::Close() {
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
}

bool SdlWindow::CreateTextures() {
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kScreenWidth, kScreenHeight);
  if (picture_ == nullptr) return false;
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  return true;
}

void SdlWindow::DestroyTextures() {
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  sharp_ = nullptr;
  picture_ = nullptr;
  sharpSize_ = {};
}

void SdlWindow::Show(const Raster& picture, const Palette& palette) {
  std::array<std::uint32_t, 16> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i) {
    argb[i] = 0xFF000000u | palette[i].red << 16 | palette[i].green << 8 | palette[i].blue;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) return;
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < kScreenWidth; ++x) row[x] = argb[picture[y * kScreenWidth + x] & 0x0F];
  }
  SDL_UnlockTexture(picture_);

  Size output;
  SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
  const Rect frame = FrameIn(output, aspect_);
  const Size step = SharpStep({frame.width, frame.height});
  SDL_Texture* source = picture_;
  // At a whole multiple the nearest-neighbour copy is already the frame.
  if (step != Size{frame.width, frame.height}) {
    if (step != sharpSize_) {
      if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
      sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 step.width, step.height);
      sharpSize_ = sharp_ != nullptr ? step : Size{};
      if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    if (sharp_ != nullptr && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = sharp_;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect destination = ToSdl(frame);
  SDL_RenderCopy(renderer_, source, nullptr, &destination);
  SDL_RenderPresent(renderer_);
  needsRedraw_ = false;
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

void SdlWindow::OnDeviceReset() {
  DestroyTextures();
  CreateTextures();
  needsRedraw_ = true;
}

int SdlWindow::FrameUs() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
          ? mode.refresh_rate
          : kDefaultRefreshHz;
  return kUsPerSecond / hz;
}

}  // namespace platform::sdl
