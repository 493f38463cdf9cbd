// SPDX-License-Identifier: GPL-2.0-or-later
// The comforts and the language that the host chose for this run.
#include "platform/services/comforts.h"

#include "platform/state/resets.h"

namespace platform {
namespace {

Comforts comforts;
Language language = Language::Spanish;

}  // namespace

const Comforts& TheComforts() {
  return comforts;
}

void SetComforts(const Comforts& chosen) {
  comforts = chosen;
}

Language GameLanguage() {
  return language;
}

void SetGameLanguage(Language chosen) {
  language = chosen;
}

std::string_view InGameLanguage(const Wording& wording) {
  return language == Language::English ? wording.english : wording.spanish;
}

void ResetComforts() {
  comforts = Comforts{};
  language = Language::Spanish;
}

}  // namespace platform
