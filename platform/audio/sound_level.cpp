// SPDX-License-Identifier: GPL-2.0-or-later
// The volume's steps and its gain.
#include "platform/audio/sound_level.h"

#include <algorithm>

namespace platform::audio {

// Steps the volume or flips mute, and turns the result into a sample multiplier; muting keeps the
// volume, so unmuting returns to it.
SoundLevel Changed(SoundLevel level, SoundChange change) {
  switch (change) {
    case SoundChange::Softer:
      return {std::max(level.volume - kVolumeStep, 0), false};
    case SoundChange::Louder:
      return {std::min(level.volume + kVolumeStep, kMaxVolume), false};
    case SoundChange::ToggleMute:
      level.muted = !level.muted;
      return level;
  }
  return level;
}

float Gain(const SoundLevel& level) {
  if (level.muted) return 0.0F;
  // Volume 100 gives 2 squared, 4; volume 10 gives 0.2 squared, 0.04.
  const float share = static_cast<float>(level.volume) / kDefaultVolume;
  return share * share;
}

}  // namespace platform::audio
