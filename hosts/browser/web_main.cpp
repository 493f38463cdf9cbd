// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry in a browser: the stored files mounted on the working folder, the browser
// device, the comforts and the language the page's settings ask for, and the game's main
// sequence.
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "game/tolimoza.h"
#include "hosts/common/comfort_choice.h"
#include "platform/devices/browser/browser_device.h"
#include "platform/devices/browser/web_imports.h"
#include "platform/run/run.h"
#include "platform/services/comforts.h"

namespace {

// Where "result.dat" lives: a folder whose files the browser keeps between visits.
constexpr const char* kSaveFolder = "/tolimoza";
// Emscripten starts a program with every permission masked, so that a new file could not be
// opened again; a POSIX login's usual mask lets its owner read and write it.
constexpr mode_t kUsualUmask = 022;

// The page passes its settings as arguments: --comfort, --comfort=PART,... and --lang=en or es.
// What the page does not know is left as the game has it.
void ChooseComforts(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string_view unknown;
    if (argument == "--comfort") {
      platform::SetComforts(platform::kAllComforts);
    } else if (argument.starts_with("--comfort=")) {
      const auto parts = hosts::ParseComfortParts(argument.substr(10), unknown);
      if (parts) platform::SetComforts(*parts);
    } else if (argument.starts_with("--lang=")) {
      const auto language = hosts::ParseLanguage(argument.substr(7));
      if (language) platform::SetGameLanguage(*language);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  umask(kUsualUmask);
  tolimoza_web_mount_saves(kSaveFolder);
  if (chdir(kSaveFolder) != 0) return kExitFileError;

  static BrowserDevice device;
  BeginRun(device);
  ChooseComforts(argc, argv);
  device.ListenForKeys();

  tolimoza::MainSequence();
  EndProgram(kExitNormal);
}
