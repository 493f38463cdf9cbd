// SPDX-License-Identifier: GPL-2.0-or-later
// A module is looked for beside the program (the build tree), then where the install rules put
// it, relative to the program so that an unpacked package runs as it is. Once loaded it stays
// for the rest of the run.
#include "hosts/desktop/device_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace tolimoza_main {
namespace {

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length == sizeof path) return ".";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));
}

// The named entry of the module file, or nullptr with the reason in error.
void* ModuleEntry(const std::string& file, const char* entry, std::string& error) {
  const std::string folder = ProgramFolder();
  const std::string beside = folder + "/" + file;
  const std::string installed = folder + "/" + TOLIMOZA_MODULES_FROM_PROGRAM + "/" + file;
  const std::string& path = access(beside.c_str(), F_OK) == 0 ? beside : installed;
  // Bound lazily: of the thousands of functions the window's libraries refer to, a run calls few.
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  void* found = module != nullptr ? dlsym(module, entry) : nullptr;
  if (found == nullptr) error = std::string("cannot load ") + file + " (" + dlerror() + ")";
  return found;
}

}  // namespace

std::unique_ptr<platform::Device> OpenTerminalModule(
    const platform::terminal::TerminalDeviceOptions& options, std::string& error) {
  using Open =
      platform::Device* (*)(const platform::terminal::TerminalDeviceOptions&, std::string&);
  const auto open =
      reinterpret_cast<Open>(ModuleEntry("tolimoza-terminal.so", "tolimoza_open_terminal", error));
  return std::unique_ptr<platform::Device>(open != nullptr ? open(options, error) : nullptr);
}

#ifdef TOLIMOZA_WINDOW
std::unique_ptr<platform::Device> OpenWindowModule(
    const platform::sdl::WindowDeviceOptions& options, std::string& error) {
  using Open = platform::Device* (*)(const platform::sdl::WindowDeviceOptions&, std::string&);
  const auto open =
      reinterpret_cast<Open>(ModuleEntry("tolimoza-window.so", "tolimoza_open_window", error));
  return std::unique_ptr<platform::Device>(open != nullptr ? open(options, error) : nullptr);
}
#endif

}  // namespace tolimoza_main
