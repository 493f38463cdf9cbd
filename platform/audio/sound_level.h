// SPDX-License-Identifier: GPL-2.0-or-later
// How loud the live devices play the speaker: a volume of 0..100 and a mute switch, changed by
// the player's own keys during play and never by the game. The default volume is the level the
// speaker has always had.
#pragma once

namespace platform::audio {

inline constexpr int kDefaultVolume = 50;
inline constexpr int kMaxVolume = 100;
// One press of the louder or softer key.
inline constexpr int kVolumeStep = 10;

struct SoundLevel {
  int volume = kDefaultVolume;  // 0..kMaxVolume
  bool muted = false;
  bool operator==(const SoundLevel&) const = default;
};

enum class SoundChange { Softer, Louder, ToggleMute };

// The level after a change. A step of the volume also ends muting: the player wants to hear it.
SoundLevel Changed(SoundLevel level, SoundChange change);

// What the rendered samples are multiplied by: 1 at the default volume, 0 muted; the square of
// the volume's share, as loudness is heard, up to 4 (the wave's full scale) at 100.
float Gain(const SoundLevel& level);

}  // namespace platform::audio
