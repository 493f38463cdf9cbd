// SPDX-License-Identifier: GPL-2.0-or-later
// Timing events for the benchmarks (--trace=FILE): one JSON object per line for each thing the
// platform does that a player could time, stamped with the run's clock in microseconds. Off
// unless a file is given; when on, each event is one short line added to a buffer on the game's
// thread, written out now and then and at the end of the run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/services/keyboard.h"

namespace platform::trace {

// Starts tracing into path, once the device is in use; false with the reason in error.
bool Start(const std::string& path, std::string& error);
bool On();

// A key came from the operating system (the device turned it into the PC's code).
void KeyArrived(Key key);
// The game took a key from the type-ahead queue.
void KeyTaken(Key key);
// A Delay of ms began: its deadline runs from fromUs to untilUs (fromUs is earlier than now when
// it continues the deadline of the Delay before it).
void DelayBegan(std::uint16_t ms, std::int64_t fromUs, std::int64_t untilUs);
void DelayEnded(std::int64_t untilUs);
// The game changed the speaker to hz (0 for silence).
void SpeakerChanged(std::uint16_t hz);
// The audio stream rendered a change: the one the game stamped at stampUs, to hz, at sample
// frame, which went to the sound device at atUs.
void SoundRendered(std::int64_t atUs, std::int64_t frame, std::uint16_t hz, std::int64_t stampUs);
// A frame went to the display, showing the screen at its revision.
void FramePresented(std::uint64_t revision);

// Writes out what is buffered.
void Flush();

}  // namespace platform::trace
