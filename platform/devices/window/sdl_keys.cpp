// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's keyboard as SDL reports it: named keys by their physical position, characters through
// SDL's text input, so that the desktop's layout and dead keys (for á, ñ, ü) work as usual.
#include "platform/devices/window/sdl_keys.h"

#include <optional>
#include <string_view>

#include "platform/state/cp437.h"

namespace platform::sdl {
namespace {

struct NamedKey {
  SDL_Scancode scancode;
  Key key;
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {SDL_SCANCODE_RETURN,    {13, 0}},  {SDL_SCANCODE_KP_ENTER,  {13, 0}},
    {SDL_SCANCODE_ESCAPE,    {27, 0}},  {SDL_SCANCODE_BACKSPACE, {8, 0}},
    {SDL_SCANCODE_TAB,       {9, 0}},
    {SDL_SCANCODE_UP,        {0, 72}},  {SDL_SCANCODE_DOWN,      {0, 80}},
    {SDL_SCANCODE_LEFT,      {0, 75}},  {SDL_SCANCODE_RIGHT,     {0, 77}},
    {SDL_SCANCODE_HOME,      {0, 71}},  {SDL_SCANCODE_END,       {0, 79}},
    {SDL_SCANCODE_PAGEUP,    {0, 73}},  {SDL_SCANCODE_PAGEDOWN,  {0, 81}},
    {SDL_SCANCODE_INSERT,    {0, 82}},  {SDL_SCANCODE_DELETE,    {0, 83}},
    {SDL_SCANCODE_F1,        {0, 59}},  {SDL_SCANCODE_F2,        {0, 60}},
    {SDL_SCANCODE_F3,        {0, 61}},  {SDL_SCANCODE_F4,        {0, 62}},
    {SDL_SCANCODE_F5,        {0, 63}},  {SDL_SCANCODE_F6,        {0, 64}},
    {SDL_SCANCODE_F7,        {0, 65}},  {SDL_SCANCODE_F12,       {0, 134}},
};

// With Num Lock off the keypad is the PC's second set of arrows and editing keys; with it on,
// its digits come as text.
constexpr NamedKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_8, {0, 72}}, {SDL_SCANCODE_KP_2, {0, 80}},
    {SDL_SCANCODE_KP_4, {0, 75}}, {SDL_SCANCODE_KP_6, {0, 77}},
    {SDL_SCANCODE_KP_7, {0, 71}}, {SDL_SCANCODE_KP_1, {0, 79}},
    {SDL_SCANCODE_KP_9, {0, 73}}, {SDL_SCANCODE_KP_3, {0, 81}},
    {SDL_SCANCODE_KP_0, {0, 82}}, {SDL_SCANCODE_KP_PERIOD, {0, 83}},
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

std::optional<Key> Lookup(const auto& table, SDL_Scancode scancode) {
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
  std::optional<Key> key = Lookup(kNamedKeys, scancode);
  if (!key && !(mod & KMOD_NUM)) key = Lookup(kKeypadKeys, scancode);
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
