// SPDX-License-Identifier: GPL-2.0-or-later
// The messages' catalogue lies beside the program, at the same place relative to it as where it
// was installed (or built), so that an unpacked or relocated package finds it too.
#include "hosts/desktop/messages.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>

namespace tolimoza_main {
namespace {

constexpr const char* kDomain = "tolimoza";

std::string LocaleFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return TOLIMOZA_LOCALEDIR;
  return (program.parent_path() / TOLIMOZA_LOCALE_FROM_PROGRAM).lexically_normal().string();
}

}  // namespace

void StartMessages() {
  // Only the messages follow the locale: numbers and characters stay as the C locale has them.
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, LocaleFolder().c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  textdomain(kDomain);
}

const char* Translated(const char* message) {
  return gettext(message);
}

std::string Format(const char* message, std::initializer_list<std::string_view> arguments) {
  std::string text;
  const std::string_view pattern(message);
  auto argument = arguments.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%s") == 0 && argument != arguments.end()) {
      text += *argument++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace tolimoza_main
