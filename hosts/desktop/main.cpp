// The program's entry: reads the command line, sets up the backend and the outputs asked for,
// and runs the game's main sequence once.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/tolimoza.h"
#include "hosts/desktop/options.h"
#include "platform/devices/headless/headless_backend.h"
#include "platform/devices/terminal/terminal_backend.h"
#include "platform/devices/window/window_backend.h"
#include "platform/run/run.h"
#include "platform/run_tools/key_recorder.h"
#include "platform/run_tools/keyscript.h"
#include "platform/run_tools/png.h"
#include "platform/run_tools/trace.h"
#include "platform/services/clock.h"
#include "platform/state/screen_internal.h"
#include "platform/state/speaker_timeline.h"

namespace {

using namespace platform;
using tolimoza_main::Options;

[[noreturn]] void Usage(const std::string& error) {
  std::fprintf(stderr, "tolimoza: %s (see tolimoza --help)\n", error.c_str());
  std::exit(kExitUsage);
}

void WriteFileOrWarn(const std::string& path, const std::string& content, const char* what) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out.flush()) std::fprintf(stderr, "tolimoza: cannot write the %s %s\n", what, path.c_str());
}

std::string SoundLog(bool wholeMilliseconds) {
  std::string log;
  char line[64];
  for (const SpeakerChange& change : SpeakerTimeline()) {
    if (wholeMilliseconds) {
      std::snprintf(line, sizeof line, "%lld %u\n", static_cast<long long>(change.atUs / 1000),
                    unsigned{change.hz});
    } else {
      std::snprintf(line, sizeof line, "%.3f %u\n", static_cast<double>(change.atUs) / 1000.0,
                    unsigned{change.hz});
    }
    log += line;
  }
  return log;
}

KeyScript LoadKeyScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Usage("cannot read the key script " + path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  std::optional<KeyScript> script = ParseKeyScript(text, error);
  if (!script) Usage("key script " + path + ", " + error);
  return std::move(*script);
}

void RegisterOutputs(const Options& options, const Backend& backend) {
  if (!options.screenshotFile.empty()) {
    AtProgramEnd([file = options.screenshotFile] { WriteScreenshot(file); });
  }
  if (!options.textDumpFile.empty()) {
    AtProgramEnd([file = options.textDumpFile] { WriteFileOrWarn(file, TextDump(), "text dump"); });
  }
  if (!options.soundLogFile.empty()) {
    AtProgramEnd([file = options.soundLogFile, whole = backend.VirtualClock()] {
      WriteFileOrWarn(file, SoundLog(whole), "sound log");
    });
  }
}

// Ctrl-C ends the game at once; the table of scores is only ever replaced whole.
void OnInterrupt(int) {
  _exit(kExitInterrupted);
}

// A window when there is a display, else the terminal when standard input and output are one;
// --window and --terminal choose for themselves.
std::unique_ptr<Backend> OpenLiveBackend(const Options& options, std::uint32_t& startTime,
                                         std::string& error) {
  if (!options.terminal) {
    const sdl::WindowRunOptions windowOptions{options.fullscreen, options.scale,
                                              options.squarePixels, options.mute};
    std::unique_ptr<Backend> window = sdl::OpenWindowBackend(windowOptions, startTime, error);
    if (window || options.window) return window;
    if (!terminal::TerminalAvailable()) {
      error = "found no display for a window, and standard input and output are no terminal";
      return nullptr;
    }
  }
  terminal::TerminalRunOptions terminalOptions;
  terminalOptions.graphics = terminal::ParseGraphicsMode(options.terminalGraphics);
  terminalOptions.mute = options.mute;
  return terminal::OpenTerminalBackend(terminalOptions, startTime, error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options =
      tolimoza_main::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) Usage(error);
  if (options->help) {
    std::fputs(tolimoza_main::kUsage, stdout);
    return kExitNormal;
  }
  if (options->version) {
    std::printf("tolimoza %s\n", TOLIMOZA_VERSION);
    return kExitNormal;
  }
  KeyScript script;
  if (!options->keysFile.empty()) script = LoadKeyScript(options->keysFile);
  std::optional<std::uint32_t> startTime = script.timeOfDay;
  if (options->timeOfDay) startTime = ParseTimeOfDay(*options->timeOfDay);

  static HeadlessBackend headless;
  std::unique_ptr<Backend> live;
  if (!options->headless) {
    // A live run starts at the real time of day unless told otherwise.
    std::uint32_t liveStart = 0;
    live = OpenLiveBackend(*options, liveStart, error);
    if (!live) {
      std::fprintf(stderr,
                   "tolimoza: %s; play headless with tolimoza --headless --keys=FILE "
                   "(see tolimoza --help)\n",
                   error.c_str());
      return kExitUsage;
    }
    if (!startTime) startTime = liveStart;
  }
  Backend& backend = live ? *live : headless;
  if (startTime) SetStartTimeOfDay(*startTime);
  UseKeyScript(std::move(script));
  UseBackend(&backend);
  if (!options->traceFile.empty() && !trace::Start(options->traceFile, error)) {
    backend.Shutdown();
    Usage(error);
  }
  RegisterOutputs(*options, backend);
  if (!options->recordFile.empty() &&
      !StartRecording(options->recordFile, startTime.value_or(0), error)) {
    backend.Shutdown();
    Usage(error);
  }
  // A window hears Ctrl-C through SDL, and a terminal in raw mode as a key; both end the run
  // through EndProgram.
  if (options->headless) std::signal(SIGINT, OnInterrupt);

  tolimoza::MainSequence();
  EndProgram(kExitNormal);
}
