#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The program built without the window loads no library of SDL, X11 or Wayland (nor one that
# draws for them), nor do the device modules beside it, and it plays its sound through ALSA (in
# the terminal's module). Usage: check_libraries.sh PROGRAM
set -euo pipefail
program=$1
modules=("$(dirname "$program")"/tolimoza-*.so)
libraries=$(ldd "$program" "${modules[@]}")
video=$(grep -E 'lib(SDL2|X[A-Za-z0-9]*|xcb[a-z0-9-]*|wayland-[a-z]*|xkbcommon|decor-0|GL|GLX|EGL|OpenGL|drm|gbm)\.so' \
  <<<"$libraries" || true)
if [ -n "$video" ]; then
  echo "$program loads libraries of the window it was built without:"
  echo "$video"
  exit 1
fi
if ! grep -q 'libasound\.so' <<<"$libraries"; then
  echo "$program does not load ALSA for its sound:"
  echo "$libraries"
  exit 1
fi
echo "$program loads no SDL, X11 or Wayland:"
echo "$libraries"
