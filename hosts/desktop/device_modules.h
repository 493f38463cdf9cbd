// SPDX-License-Identifier: GPL-2.0-or-later
// The window and the terminal devices, each loaded from its module only when a run asks for it:
// a headless run, and --version, map none of their libraries (SDL, X11, the sound server's,
// chafa's, GLib).
#pragma once

#include <memory>
#include <string>

#include "platform/devices/terminal/open_terminal.h"
#include "platform/run/device.h"
#ifdef TOLIMOZA_WINDOW
#include "platform/devices/window/open_window.h"
#endif

namespace tolimoza_main {

// The device, or nullptr with the reason in error (the module's own when it cannot be loaded).
std::unique_ptr<platform::Device> OpenTerminalModule(
    const platform::terminal::TerminalDeviceOptions& options, std::string& error);
#ifdef TOLIMOZA_WINDOW
std::unique_ptr<platform::Device> OpenWindowModule(
    const platform::sdl::WindowDeviceOptions& options, std::string& error);
#endif

}  // namespace tolimoza_main
