// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop program's entry: reads the command line, checks the outputs asked for against the
// run's inputs, opens the device that presents the game, sets up the outputs, and runs the game's
// main sequence once.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/tolimoza.h"
#include "hosts/desktop/device_modules.h"
#include "hosts/desktop/messages.h"
#include "hosts/desktop/options.h"
#include "platform/devices/headless/headless_device.h"
#include "platform/devices/terminal/open_terminal.h"
#include "platform/run/run.h"
#include "platform/run_tools/key_recorder.h"
#include "platform/run_tools/keyscript.h"
#include "platform/run_tools/output_files.h"
#include "platform/run_tools/png.h"
#include "platform/run_tools/sound_log.h"
#include "platform/run_tools/trace.h"
#include "platform/services/comforts.h"
#include "platform/state/screen_internal.h"

namespace {

using namespace platform;
using tolimoza_main::Format;
using tolimoza_main::Options;
using tolimoza_main::Translated;

[[noreturn]] void Usage(const std::string& error) {
  std::fputs(Format(Translated("tolimoza: %s (see tolimoza --help)\n"), {error}).c_str(), stderr);
  std::exit(kExitUsage);
}

// The game's table of scores, in the folder the game runs in.
constexpr const char* kTableFile = "result.dat";

KeyScript ReadKeyScript(const std::string& path) {
  std::string error;
  std::optional<KeyScript> script = LoadKeyScript(path, error);
  if (!script) Usage(error);
  return std::move(*script);
}

// Before the game starts, every output is checked: it can be written, and it would overwrite
// neither the table of scores nor the key script; a key script's shots stay in the run's folder.
void CheckOutputs(const Options& options, const KeyScript& script) {
  AddInput(kTableFile, "the table of scores");
  if (!options.keysFile.empty()) AddInput(options.keysFile, "the key script");
  const struct {
    const std::string& file;
    const char* what;
  } outputs[] = {
      {options.screenshotFile, "screenshot"}, {options.soundLogFile, "sound log"},
      {options.textDumpFile, "text dump"},    {options.recordFile, "recording"},
      {options.traceFile, "trace"},
  };
  std::string error;
  for (const auto& output : outputs) {
    if (!output.file.empty() && !CheckOutput(output.file, output.what, error)) Usage(error);
  }
  const auto checkShot = [&error](const ScriptShot& shot) {
    if (!CheckOutput(shot.file, "key script's shot", error, true)) Usage(error);
  };
  std::string unread;
  if (!ForEachShot(script, checkShot, unread)) Usage(unread);
}

void RegisterOutputs(const Options& options, bool virtualClock) {
  if (!options.screenshotFile.empty()) {
    AtProgramEnd([file = options.screenshotFile] { WriteScreenshot(file); });
  }
  if (!options.textDumpFile.empty()) {
    AtProgramEnd([file = options.textDumpFile] { WriteOutput(file, "text dump", TextDump()); });
  }
  std::string error;
  if (!options.soundLogFile.empty() && !StartSoundLog(options.soundLogFile, virtualClock, error)) {
    TheDevice().Shutdown();
    Usage(error);
  }
}

std::unique_ptr<Device> OpenTerminalDevice(const Options& options, std::string& error) {
  const tolimoza_main::Presentation& look = options.presentation;
  terminal::TerminalDeviceOptions terminalOptions;
  terminalOptions.graphics = terminal::ParseGraphicsMode(look.terminalGraphics.value_or(""));
  terminalOptions.sextants = terminal::ParseSymbolSet(look.terminalSymbols.value_or(""));
  terminalOptions.mute = look.mute.value_or(false);
  terminalOptions.volume = look.volume.value_or(audio::kDefaultVolume);
  return tolimoza_main::OpenTerminalModule(terminalOptions, error);
}

#ifdef TOLIMOZA_WINDOW
// The window's choices as the run started with them, or as last written to the settings file.
struct WindowChoices {
  bool fullscreen = false;
  audio::SoundLevel sound;
};
WindowChoices remembered;

// What the player changes with the window's own keys is kept in the settings file for the next
// run: only what changed is written, and a file that cannot be written is said once.
void RememberInSettings(bool fullscreen, const audio::SoundLevel& sound) {
  static bool warned = false;
  std::vector<std::pair<std::string, std::string>> changed;
  const auto onOff = [](bool on) { return std::string(on ? "true" : "false"); };
  if (remembered.fullscreen != fullscreen) changed.emplace_back("fullscreen", onOff(fullscreen));
  if (remembered.sound.muted != sound.muted) changed.emplace_back("mute", onOff(sound.muted));
  if (remembered.sound.volume != sound.volume) {
    changed.emplace_back("volume", std::to_string(sound.volume));
  }
  remembered = {fullscreen, sound};
  if (changed.empty()) return;
  const std::string path = tolimoza_main::SettingsPath();
  std::string error;
  if (path.empty() || warned || tolimoza_main::SaveSettings(path, changed, error)) return;
  warned = true;
  std::fputs(Format(Translated("tolimoza: cannot write the settings file %s (%s)\n"), {path, error})
                 .c_str(),
             stderr);
}
#endif

// A window when there is a display, else the terminal when standard input and output are one;
// --window and --terminal choose for themselves.
std::unique_ptr<Device> OpenLiveDevice(const Options& options, std::string& error) {
  if (options.terminal) return OpenTerminalDevice(options, error);
#ifdef TOLIMOZA_WINDOW
  const tolimoza_main::Presentation& look = options.presentation;
  const sdl::WindowDeviceOptions windowOptions{look.fullscreen.value_or(false),
                                               look.scale.value_or(0),
                                               look.squarePixels.value_or(false),
                                               look.mute.value_or(false),
                                               look.volume.value_or(audio::kDefaultVolume),
                                               RememberInSettings};
  remembered = {windowOptions.fullscreen, {windowOptions.volume, windowOptions.mute}};
  std::unique_ptr<Device> window = tolimoza_main::OpenWindowModule(windowOptions, error);
  if (window || options.window) return window;
  if (!terminal::TerminalAvailable()) {
    error =
        Translated("found no display for a window, and standard input and output are no terminal");
    return nullptr;
  }
#else
  if (options.window) {
    error = Translated("was built without the window");
    return nullptr;
  }
#endif
  return OpenTerminalDevice(options, error);
}

}  // namespace

int main(int argc, char** argv) {
  tolimoza_main::StartMessages();
  std::string error;
  std::optional<Options> options =
      tolimoza_main::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) Usage(error);
  if (options->help) {
    std::fputs(tolimoza_main::UsageText().c_str(), stdout);
    return kExitNormal;
  }
  if (options->version) {
    std::printf("tolimoza %s\n", TOLIMOZA_VERSION);
    return kExitNormal;
  }
  KeyScript script;
  if (!options->keysFile.empty()) script = ReadKeyScript(options->keysFile);
  CheckOutputs(*options, script);
  std::optional<DayHundredths> startTime = script.timeOfDay;
  if (options->timeOfDay) startTime = ParseTimeOfDay(*options->timeOfDay);

  static HeadlessDevice headless;
  std::unique_ptr<Device> live;
  if (options->headless) {
    HeadlessDevice::HearInterrupts();
  } else {
    // The player's settings, for what the command line leaves unset; a headless run has no
    // window or sound for them, and stays the same wherever it runs.
    tolimoza_main::FillIn(options->presentation,
                          tolimoza_main::LoadSettings(tolimoza_main::SettingsPath()));
    live = OpenLiveDevice(*options, error);
    if (!live) {
      std::fputs(Format(Translated("tolimoza: %s; play headless with tolimoza --headless "
                                   "--keys=FILE (see tolimoza --help)\n"),
                        {error})
                     .c_str(),
                 stderr);
      return kExitUsage;
    }
  }
  Device& device = live ? *live : headless;
  BeginRun(device, startTime);
  SetComforts(tolimoza_main::ComfortsOf(options->presentation));
  SetGameLanguage(options->presentation.language.value_or(Language::Spanish));
  TypeKeyScript(script);
  if (!options->traceFile.empty() && !trace::Start(options->traceFile, error)) {
    device.Shutdown();
    Usage(error);
  }
  RegisterOutputs(*options, device.VirtualClock());
  if (!options->recordFile.empty() &&
      !StartRecording(options->recordFile, StartTimeOfDay(), error)) {
    device.Shutdown();
    Usage(error);
  }

  tolimoza::MainSequence();
  EndProgram(kExitNormal);
}
