// The program's entry in a browser: the stored files mounted on the working folder, the clock
// set to the time of day, the browser backend, and the game's main sequence run once.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "game/tolimoza.h"
#include "platform/devices/browser/web_backend.h"
#include "platform/devices/browser/web_imports.h"
#include "platform/run/run.h"
#include "platform/services/clock.h"

namespace {

// Where "result.dat" lives: a folder whose files the browser keeps between visits.
constexpr const char* kSaveFolder = "/tolimoza";
// Emscripten starts a program with every permission masked, so that a new file could not be
// opened again; a POSIX login's usual mask lets its owner read and write it.
constexpr mode_t kUsualUmask = 022;

std::uint32_t LocalTimeOfDayHundredths() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return static_cast<std::uint32_t>(local.tm_hour * 360'000 + local.tm_min * 6'000 +
                                    local.tm_sec * 100 + now.tv_nsec / 10'000'000);
}

}  // namespace

int main() {
  using namespace platform;
  umask(kUsualUmask);
  tolimoza_web_mount_saves(kSaveFolder);
  if (chdir(kSaveFolder) != 0) return kExitFileError;

  static WebBackend backend;
  SetStartTimeOfDay(LocalTimeOfDayHundredths());
  UseBackend(&backend);
  backend.ListenForKeys();

  tolimoza::MainSequence();
  EndProgram(kExitNormal);
}
