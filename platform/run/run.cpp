// The waits that every blocking service goes through, and the one way out of the program.
#include "platform/run/run.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/run/backend.h"
#include "platform/run_tools/keyscript.h"
#include "platform/run_tools/trace.h"
#include "platform/services/keyboard.h"

namespace platform {
namespace {

constexpr std::uint8_t kCtrlC = 3;

Backend* backend = nullptr;
std::vector<std::function<void()>> endActions;
std::size_t keysHanded = 0;

}  // namespace

void UseBackend(Backend* newBackend) {
  backend = newBackend;
}

Backend& TheBackend() {
  if (backend == nullptr) std::abort();  // a program without a backend is a setup fault
  return *backend;
}

std::int64_t NowUs() {
  return TheBackend().NowUs();
}

void WaitUntil(std::int64_t deadlineUs) {
  KeyQueue& queue = TheKeyQueue();
  for (;;) {
    const std::int64_t nowUs = NowUs();
    FeedScriptKeys(nowUs, queue);
    if (nowUs >= deadlineUs) return;
    TheBackend().Wait(std::min(deadlineUs, NextScriptArrivalUs(queue)), false);
  }
}

Key TakeKey() {
  TakeScriptShots(keysHanded);
  KeyQueue& queue = TheKeyQueue();
  for (;;) {
    FeedScriptKeys(NowUs(), queue);
    if (!queue.Empty()) break;
    TheBackend().Wait(NextScriptArrivalUs(queue), true);
  }
  const Key key = queue.Pop();
  ++keysHanded;
  trace::KeyTaken(key);
  // Ctrl-C while the game waits for input ends it at once.
  if (key.code == kCtrlC && key.scan == 0) EndProgram(kExitInterrupted);
  return key;
}

void AtProgramEnd(std::function<void()> action) {
  endActions.push_back(std::move(action));
}

void EndProgram(int status) {
  // An end action that fails ends the program itself; the others are not run twice.
  std::vector<std::function<void()>> actions = std::exchange(endActions, {});
  for (const auto& action : actions) action();
  if (backend != nullptr) backend->Shutdown();
  std::exit(status);
}

void ResetRun() {
  TheKeyQueue().Clear();
  ResetReadKey();
  ResetKeyScript();
  endActions.clear();
  keysHanded = 0;
}

}  // namespace platform
