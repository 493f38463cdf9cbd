// SPDX-License-Identifier: GPL-2.0-or-later
// What the JavaScript half of the browser device gives the C++ half (web_*.js, linked in as
// emscripten libraries). The two waits suspend the program through ASYNCIFY.
#pragma once

#include <cstdint>

extern "C" {

// Shows a 640 x 350 RGBA frame (null: the one shown before) with the text cursor in cell
// (column, row) when row > 0.
void tolimoza_web_present(const std::uint8_t* rgba, int cursorColumn, int cursorRow,
                          std::uint32_t cursorRgb);
// Suspends the program for timeoutMs (< 0: no limit) or until a key is typed; countKeyWait
// counts a key the game waits for in Module.keyWaits. Files changed in the save folder are
// stored in the browser first.
void tolimoza_web_wait(double timeoutMs, int countKeyWait);
// A key was typed: ends a wait.
void tolimoza_web_key_arrived();
// Creates or resumes the audio output; browsers allow it only while handling a key. nowMs is
// the run's clock.
void tolimoza_web_start_audio(double nowMs);
// Takes the player's sound keys and the page's mute button, and the level kept from last time.
void tolimoza_web_sound_controls();
// The speaker sounds pitchHz (0: silence) from atMs on the run's clock.
void tolimoza_web_speaker(double atMs, double pitchHz);
// Mounts the browser's stored files on folder and waits until they are read in.
void tolimoza_web_mount_saves(const char* folder);
// The program has ended: no more keys or sound.
void tolimoza_web_ended();
// Starts handing on taps and clicks on the screen, the page's buttons, its text input and
// gamepads (web_input.js).
void tolimoza_web_listen();
// The game reads a line of text that cannot be tapped out (wanted 1) or no longer (0): a page
// without a keyboard offers its text input.
void tolimoza_web_text_wanted(int wanted);
}
