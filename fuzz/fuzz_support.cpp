// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh headless platform for each fuzz input, and the helpers every target uses.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/run/run.h"
#include "platform/state/pc_keys.h"
#include "tests/support/fresh_run.h"

namespace fuzzing {
namespace {

constexpr std::uint8_t kExtendedPrefix = 0xE0;

int startFolder = -1;  // where the fuzzer was started, while an input runs in the scratch folder

[[noreturn]] void Stop(const char* what) {
  LeaveScratchFolder();
  std::fprintf(stderr, "fuzzing: %s\n", what);
  std::abort();
}

// Keys made from the fuzzer's bytes, given in order.
class ListedKeys final : public platform::ScriptKeys {
 public:
  explicit ListedKeys(std::vector<platform::ScriptKey> keys) : keys_(std::move(keys)) {}
  std::optional<platform::ScriptKey> Next() override {
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
  }

 private:
  std::vector<platform::ScriptKey> keys_;
  std::size_t next_ = 0;
};

}  // namespace

void FreshRun(platform::DayHundredths timeOfDay) {
  testing_support::FreshRun(timeOfDay);
  // Every way out of the program passes here: for an input that ends it, that is the finding.
  platform::AtProgramEnd([] { Stop("the program ended during an input (see the stack for why)"); });
}

const std::string& ScratchFolder() {
  // Never destroyed, so that it outlives the exit handler that removes the folder.
  static const std::string& folder = *[] {
    auto* pattern =
        new std::string((std::filesystem::temp_directory_path() / "tolimoza-fuzz.XXXXXX").string());
    if (mkdtemp(pattern->data()) == nullptr) Stop("no scratch folder");
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return pattern;
  }();
  return folder;
}

void EnterScratchFolder() {
  startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (startFolder < 0 || chdir(ScratchFolder().c_str()) != 0)
    Stop("cannot enter the scratch folder");
}

void LeaveScratchFolder() {
  if (startFolder < 0) return;
  const int folder = std::exchange(startFolder, -1);
  const bool back = fchdir(folder) == 0;
  close(folder);
  if (!back) Stop("cannot go back to the folder the fuzzer started in");
}

std::vector<platform::ScriptKey> KeysFrom(std::span<const std::uint8_t> bytes) {
  std::vector<platform::ScriptKey> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t code = bytes[i];
    if (code == platform::kCodeCtrlC) continue;
    if ((code == 0 || code == kExtendedPrefix) && i + 1 < bytes.size()) {
      keys.push_back({{code, bytes[++i]}});
    } else {
      keys.push_back({{code, 0}});
    }
  }
  return keys;
}

std::vector<platform::ScriptKey> KeysFrom(std::string_view text) {
  return KeysFrom(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void TypeKeys(std::vector<platform::ScriptKey> keys) {
  platform::TypeScriptKeys(std::make_unique<ListedKeys>(std::move(keys)));
}

void Require(bool ok, const char* what) {
  if (!ok) Stop(what);
}

}  // namespace fuzzing
