// SPDX-License-Identifier: GPL-2.0-or-later
// SDL's events as the game receives them: the PC's codes for the named keys, code page 437 for
// typed text, and the window's own keys and interrupts that never reach the game.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/devices/window/sdl_keys.h"

namespace {

using platform::Key;
using platform::sdl::EventAction;
using platform::sdl::TranslateEvent;

// Zeroing the event first leaves repeat at 0 and keysym.sym at SDLK_UNKNOWN, so the scancode and
// the modifier bits alone decide the result. The modifiers travel inside the event, so Ctrl+Right
// needs no press of Ctrl before it.
SDL_Event KeyDown(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  return event;
}

// The desktop's key repeat.
SDL_Event Repeated(SDL_Event event) {
  // The event comes by value, so marking it leaves the caller's copy a first press.
  event.key.repeat = 1;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // SDL's text field is a fixed array. Copying at most one byte less than its size into a zeroed
  // event keeps the last byte null, so the text is terminated even when cut. The longest row, ten
  // two-byte characters, takes 20 bytes.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// One event and what must come of it. The keys are in the order the game would read them, each a
// character code and then a scan code: {13, 0} is a character, {0, 72} a key that has none. Every
// action but Keys goes with an empty list.
struct Case {
  const char* what;
  SDL_Event event;
  EventAction action;
  std::vector<Key> keys;
};

TEST(SdlKeys, EventsGiveThePcCodesOrTheWindowsOwnActions) {
  // Neighbouring rows pin down which rule wins. Enter gives 13, with Ctrl 10, and with Alt no key
  // at all but the fullscreen switch. Ctrl+Alt+Left must give Alt's 155, not Ctrl's 115. Keypad 8
  // with Num Lock gives nothing on its key press, since SDL sends the digit as a text event too
  // and it would otherwise be typed twice. In "a€ñ" the euro sign is dropped and its neighbours
  // still arrive, two keys from three characters.
  const Case cases[] = {
      {"up", KeyDown(SDL_SCANCODE_UP), EventAction::Keys, {{0, 72}}},
      {"down", KeyDown(SDL_SCANCODE_DOWN), EventAction::Keys, {{0, 80}}},
      {"left", KeyDown(SDL_SCANCODE_LEFT), EventAction::Keys, {{0, 75}}},
      {"right", KeyDown(SDL_SCANCODE_RIGHT), EventAction::Keys, {{0, 77}}},
      {"right repeated", Repeated(KeyDown(SDL_SCANCODE_RIGHT)), EventAction::Keys, {{0, 77}}},
      {"Enter", KeyDown(SDL_SCANCODE_RETURN), EventAction::Keys, {{13, 0}}},
      {"keypad Enter", KeyDown(SDL_SCANCODE_KP_ENTER), EventAction::Keys, {{13, 0}}},
      {"Escape", KeyDown(SDL_SCANCODE_ESCAPE), EventAction::Keys, {{27, 0}}},
      {"Backspace", KeyDown(SDL_SCANCODE_BACKSPACE), EventAction::Keys, {{8, 0}}},
      {"Tab", KeyDown(SDL_SCANCODE_TAB), EventAction::Keys, {{9, 0}}},
      {"Home", KeyDown(SDL_SCANCODE_HOME), EventAction::Keys, {{0, 71}}},
      {"Delete", KeyDown(SDL_SCANCODE_DELETE), EventAction::Keys, {{0, 83}}},
      {"F1", KeyDown(SDL_SCANCODE_F1), EventAction::Keys, {{0, 59}}},
      {"F7", KeyDown(SDL_SCANCODE_F7), EventAction::Keys, {{0, 65}}},
      {"F12", KeyDown(SDL_SCANCODE_F12), EventAction::Keys, {{0, 134}}},
      {"Shift+Up is Up", KeyDown(SDL_SCANCODE_UP, KMOD_LSHIFT), EventAction::Keys, {{0, 72}}},
      {"Ctrl+Right", KeyDown(SDL_SCANCODE_RIGHT, KMOD_LCTRL), EventAction::Keys, {{0, 116}}},
      {"Alt+Down", KeyDown(SDL_SCANCODE_DOWN, KMOD_LALT), EventAction::Keys, {{0, 160}}},
      {"Ctrl+Alt+Left: Alt wins",
       KeyDown(SDL_SCANCODE_LEFT, KMOD_LCTRL | KMOD_LALT),
       EventAction::Keys,
       {{0, 155}}},
      {"Shift+Tab", KeyDown(SDL_SCANCODE_TAB, KMOD_RSHIFT), EventAction::Keys, {{0, 15}}},
      {"Ctrl+F5", KeyDown(SDL_SCANCODE_F5, KMOD_RCTRL), EventAction::Keys, {{0, 98}}},
      {"Ctrl+Enter", KeyDown(SDL_SCANCODE_RETURN, KMOD_LCTRL), EventAction::Keys, {{10, 0}}},
      {"keypad 8 without Num Lock", KeyDown(SDL_SCANCODE_KP_8), EventAction::Keys, {{0, 72}}},
      {"keypad 8 with Num Lock: its digit comes as text",
       KeyDown(SDL_SCANCODE_KP_8, KMOD_NUM),
       EventAction::None,
       {}},
      {"a letter key: its character comes as text", KeyDown(SDL_SCANCODE_A), EventAction::None, {}},
      {"Shift alone", KeyDown(SDL_SCANCODE_LSHIFT), EventAction::None, {}},
      {"Alt+Enter", KeyDown(SDL_SCANCODE_RETURN, KMOD_LALT), EventAction::ToggleFullscreen, {}},
      {"Alt+keypad Enter",
       KeyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT),
       EventAction::ToggleFullscreen,
       {}},
      {"F11", KeyDown(SDL_SCANCODE_F11), EventAction::ToggleFullscreen, {}},
      {"F8", KeyDown(SDL_SCANCODE_F8), EventAction::Sound, {}},
      {"F9", KeyDown(SDL_SCANCODE_F9), EventAction::Sound, {}},
      {"F10", KeyDown(SDL_SCANCODE_F10), EventAction::Sound, {}},
      {"Ctrl-C", KeyDown(SDL_SCANCODE_C, KMOD_LCTRL), EventAction::Interrupt, {}},
      {"Ctrl-Break", KeyDown(SDL_SCANCODE_PAUSE, KMOD_RCTRL), EventAction::Interrupt, {}},
      {"text", Text("Ab 1"), EventAction::Keys, {{'A', 0}, {'b', 0}, {' ', 0}, {'1', 0}}},
      {"ñ", Text("ñ"), EventAction::Keys, {{0xA4, 0}}},
      {"Spanish letters and signs",
       Text("ÑáéíóúüÜ¿¡"),
       EventAction::Keys,
       {{0xA5, 0},
        {0xA0, 0},
        {0x82, 0},
        {0xA1, 0},
        {0xA2, 0},
        {0xA3, 0},
        {0x81, 0},
        {0x9A, 0},
        {0xA8, 0},
        {0xAD, 0}}},
      {"€ is not in code page 437", Text("€"), EventAction::None, {}},
      {"only what code page 437 holds", Text("a€ñ"), EventAction::Keys, {{'a', 0}, {0xA4, 0}}},
      {"closing the window", SDL_Event{SDL_QUIT}, EventAction::Interrupt, {}},
  };
  for (const Case& c : cases) {
    const platform::sdl::TranslatedEvent got = TranslateEvent(c.event);
    EXPECT_EQ(got.action, c.action) << c.what;
    // This one has to stop the test: the loop below indexes got.keys by the expected count and
    // would read past the end of a shorter list. The rows after it then go untried, whereas a
    // wrong action or code lets them run on.
    ASSERT_EQ(got.keys.size(), c.keys.size()) << c.what;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(got.keys[i].code, c.keys[i].code) << c.what << ", key " << i;
      EXPECT_EQ(got.keys[i].scan, c.keys[i].scan) << c.what << ", key " << i;
    }
  }
}

// The table above checks only that these keys give the Sound action; which change each one asks
// for is checked here.
TEST(SdlKeys, TheSoundKeysMuteAndStepTheVolume) {
  using platform::audio::SoundChange;
  EXPECT_EQ(TranslateEvent(KeyDown(SDL_SCANCODE_F8)).sound, SoundChange::ToggleMute);
  EXPECT_EQ(TranslateEvent(KeyDown(SDL_SCANCODE_F9)).sound, SoundChange::Softer);
  // KMOD_SHIFT sets both Shift bits, so this also shows that holding Shift leaves the key's
  // meaning alone.
  EXPECT_EQ(TranslateEvent(KeyDown(SDL_SCANCODE_F10, KMOD_SHIFT)).sound, SoundChange::Louder);
}

}  // namespace
