// SPDX-License-Identifier: GPL-2.0-or-later
// An XImage over the pixels of SDL's window surface, put rectangle by rectangle with XPutImage
// and flushed. XPutImage copies the pixels into the request as it is made, so the surface may
// change as soon as it returns, and nothing waits for the server: the shared-memory image that
// SDL uses would have to wait until the server has read it.
#include "platform/devices/window/x_updates.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

namespace platform::sdl {

struct XUpdates::Connection {
  Display* display = nullptr;
  Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  // The surface the image lies over.
  void* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

XUpdates::XUpdates() = default;

XUpdates::~XUpdates() {
  Close();
}

bool XUpdates::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Window xWindow = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xWindow, &attributes) == 0) return false;
  connection_ = std::make_unique<Connection>();
  connection_->display = display;
  connection_->window = xWindow;
  connection_->visual = attributes.visual;
  connection_->depth = attributes.depth;
  connection_->gc = XCreateGC(display, xWindow, 0, nullptr);
  return true;
}

void XUpdates::Close() {
  if (!connection_) return;
  DropImage();
  XFreeGC(connection_->display, connection_->gc);
  connection_.reset();
}

void XUpdates::DropImage() {
  if (connection_->image == nullptr) return;
  // The pixels are the surface's, not the image's to free.
  connection_->image->data = nullptr;
  XDestroyImage(connection_->image);
  connection_->image = nullptr;
}

bool XUpdates::Fit(SDL_Surface* surface) {
  Connection& c = *connection_;
  if (c.image != nullptr && c.pixels == surface->pixels && c.width == surface->w &&
      c.height == surface->h && c.pitch == surface->pitch) {
    return true;
  }
  DropImage();
  c.image = XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0,
                         static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                         static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (c.image == nullptr) return false;
  // The surface's pixels are words in this machine's order; Xlib swaps them if the server's
  // differs.
  c.image->byte_order = std::endian::native == std::endian::big ? MSBFirst : LSBFirst;
  const SDL_PixelFormat& format = *surface->format;
  if (c.image->bits_per_pixel != format.BitsPerPixel || c.image->red_mask != format.Rmask ||
      c.image->green_mask != format.Gmask || c.image->blue_mask != format.Bmask) {
    DropImage();
    return false;
  }
  c.pixels = surface->pixels;
  c.width = surface->w;
  c.height = surface->h;
  c.pitch = surface->pitch;
  return true;
}

bool XUpdates::Put(SDL_Surface* surface, const SDL_Rect* rects, int count) {
  if (!connection_) return false;
  if (!Fit(surface)) {
    // The window's visual stays what it is: SDL's update from now on.
    Close();
    return false;
  }
  const Connection& c = *connection_;
  for (int i = 0; i < count; ++i) {
    const int x0 = std::max(rects[i].x, 0);
    const int y0 = std::max(rects[i].y, 0);
    const int x1 = std::min(rects[i].x + rects[i].w, surface->w);
    const int y1 = std::min(rects[i].y + rects[i].h, surface->h);
    if (x1 <= x0 || y1 <= y0) continue;
    XPutImage(c.display, c.window, c.gc, c.image, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
              static_cast<unsigned>(y1 - y0));
  }
  XFlush(c.display);
  return true;
}

}  // namespace platform::sdl
