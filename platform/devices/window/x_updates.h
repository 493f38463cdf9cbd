// SPDX-License-Identifier: GPL-2.0-or-later
// The changed rectangles of an X11 window's surface put on the screen with Xlib, sent without
// waiting for the X server: SDL's own update of the surface waits for the server's reply every
// time, which wakes the program a second time for each blink of the text cursor.
#pragma once

#include <SDL.h>

#include <memory>

namespace platform::sdl {

class XUpdates {
 public:
  XUpdates();
  XUpdates(const XUpdates&) = delete;
  XUpdates& operator=(const XUpdates&) = delete;
  ~XUpdates();

  // Takes on the window's updates if it is an X11 window; false if it is not, for SDL's.
  bool Open(SDL_Window* window);
  void Close();
  // Puts these rectangles of the window's surface on the screen; false if it cannot (not open,
  // or the surface's pixels are not laid out as the window's visual has them), for SDL's update.
  bool Put(SDL_Surface* surface, const SDL_Rect* rects, int count);

 private:
  struct Connection;
  // Whether the image is over this surface's pixels now, made anew if it was not.
  bool Fit(SDL_Surface* surface);
  void DropImage();

  std::unique_ptr<Connection> connection_;
};

}  // namespace platform::sdl
