// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's keyboard as SDL reports it: named keys by their physical position, characters through
// SDL's text input, so that the desktop's layout and dead keys (for á, ñ, ü) work as usual.
#include "platform/devices/window/sdl_keys.h"

#include <optional>
#include <string_view>

#include "platform/state/cp437.h"
#include "platform/state/pc_keys.h"

namespace platform::sdl {
namespace {

struct NamedKey {
  SDL_Scancode scancode;
  PcKey key;
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_RETURN,    PcKey::Enter},     {SDL_SCANCODE_KP_ENTER,  PcKey::Enter},
    {SDL_SCANCODE_ESCAPE,    PcKey::Escape},    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB,       PcKey::Tab},
    {SDL_SCANCODE_UP,        PcKey::Up},        {SDL_SCANCODE_DOWN,      PcKey::Down},
    {SDL_SCANCODE_LEFT,      PcKey::Left},      {SDL_SCANCODE_RIGHT,     PcKey::Right},
    {SDL_SCANCODE_HOME,      PcKey::Home},      {SDL_SCANCODE_END,       PcKey::End},
    {SDL_SCANCODE_PAGEUP,    PcKey::PageUp},    {SDL_SCANCODE_PAGEDOWN,  PcKey::PageDown},
    {SDL_SCANCODE_INSERT,    PcKey::Insert},    {SDL_SCANCODE_DELETE,    PcKey::Delete},
    {SDL_SCANCODE_F1,        PcKey::F1},        {SDL_SCANCODE_F2,        PcKey::F2},
    {SDL_SCANCODE_F3,        PcKey::F3},        {SDL_SCANCODE_F4,        PcKey::F4},
    {SDL_SCANCODE_F5,        PcKey::F5},        {SDL_SCANCODE_F6,        PcKey::F6},
    {SDL_SCANCODE_F7,        PcKey::F7},        {SDL_SCANCODE_F12,       PcKey::F12},
};

// With Num Lock off the keypad is the PC's second set of arrows and editing keys; with it on,
// its digits come as text.
constexpr NamedKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, PcKey::Up},     {SDL_SCANCODE_KP_2, PcKey::Down},
    {SDL_SCANCODE_KP_4, PcKey::Left},   {SDL_SCANCODE_KP_6, PcKey::Right},
    {SDL_SCANCODE_KP_7, PcKey::Home},   {SDL_SCANCODE_KP_1, PcKey::End},
    {SDL_SCANCODE_KP_9, PcKey::PageUp}, {SDL_SCANCODE_KP_3, PcKey::PageDown},
    {SDL_SCANCODE_KP_0, PcKey::Insert}, {SDL_SCANCODE_KP_PERIOD, PcKey::Delete},
};

// The sound's own keys, which the game never sees.
constexpr struct {
  SDL_Scancode scancode;
  audio::SoundChange change;
} kSoundKeys[] = {
    {SDL_SCANCODE_F8,  audio::SoundChange::ToggleMute},
    {SDL_SCANCODE_F9,  audio::SoundChange::Softer},
    {SDL_SCANCODE_F10, audio::SoundChange::Louder},
};
// clang-format on

std::optional<PcKey> Lookup(const auto& table, SDL_Scancode scancode) {
  for (const NamedKey& named : table) {
    if (named.scancode == scancode) return named.key;
  }
  return std::nullopt;
}

TranslatedEvent KeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Scancode scancode = event.keysym.scancode;
  const Uint16 mod = event.keysym.mod;
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  if (scancode == SDL_SCANCODE_F11 || (enter && (mod & KMOD_ALT))) {
    return {EventAction::ToggleFullscreen, {}};
  }
  for (const auto& sound : kSoundKeys) {
    if (scancode == sound.scancode) return {EventAction::Sound, {}, sound.change};
  }
  if ((mod & KMOD_CTRL) && (scancode == SDL_SCANCODE_C || scancode == SDL_SCANCODE_PAUSE)) {
    return {EventAction::Interrupt, {}};
  }
  std::optional<PcKey> named = Lookup(kNamedKeys, scancode);
  if (!named && !(mod & KMOD_NUM)) named = Lookup(kKeypadKeys, scancode);
  if (!named) return {};
  // With Ctrl or Alt held the PC gave another code (Ctrl+Right is not a step).
  const Held held{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
  const std::optional<Key> key = PcKeyCode(*named, held);
  if (!key) return {};
  return {EventAction::Keys, {*key}};
}

// Each character that code page 437 holds, as typed; the rest are dropped. Control codes come
// from the named keys only.
TranslatedEvent Text(const SDL_TextInputEvent& event) {
  TranslatedEvent result;
  std::string_view text(event.text);
  while (!text.empty()) {
    const std::optional<char32_t> ch = TakeUtf8(text);
    if (!ch || *ch < 0x20 || *ch == 0x7F) continue;
    const std::optional<std::uint8_t> code = UnicodeToCp437(*ch);
    if (code) result.keys.push_back({*code, 0});
  }
  if (!result.keys.empty()) result.action = EventAction::Keys;
  return result;
}

}  // namespace

TranslatedEvent TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return KeyDown(event.key);
    case SDL_TEXTINPUT:
      return Text(event.text);
    case SDL_QUIT:
      return {EventAction::Interrupt, {}};
    default:
      return {};
  }
}

}  // namespace platform::sdl
