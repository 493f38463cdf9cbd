// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry in a browser: the stored files mounted on the working folder, the browser
// device, and the game's main sequence run once.
#include <sys/stat.h>
#include <unistd.h>

#include "game/tolimoza.h"
#include "platform/devices/browser/browser_device.h"
#include "platform/devices/browser/web_imports.h"
#include "platform/run/run.h"

namespace {

// Where "result.dat" lives: a folder whose files the browser keeps between visits.
constexpr const char* kSaveFolder = "/tolimoza";
// Emscripten starts a program with every permission masked, so that a new file could not be
// opened again; a POSIX login's usual mask lets its owner read and write it.
constexpr mode_t kUsualUmask = 022;

}  // namespace

int main() {
  using namespace platform;
  umask(kUsualUmask);
  tolimoza_web_mount_saves(kSaveFolder);
  if (chdir(kSaveFolder) != 0) return kExitFileError;

  static BrowserDevice device;
  BeginRun(device);
  device.ListenForKeys();

  tolimoza::MainSequence();
  EndProgram(kExitNormal);
}
