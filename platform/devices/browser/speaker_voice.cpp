// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's square voice (band-limited edges, fades, the timer's whole-divisor pitch) as a
// WebAssembly module of its own, with no imports, for the page's audio worklet
// (speaker_processor.js): it renders stretches of one block that the worklet copies out.
#include <emscripten/emscripten.h>

#include "platform/audio/square_voice.h"

namespace {

// Longer than any block a browser renders at once (128 frames today).
constexpr int kBlockFrames = 4096;
float block[kBlockFrames];

platform::audio::SquareVoice& Voice() {
  static platform::audio::SquareVoice voice;
  return voice;
}

}  // namespace

extern "C" {

// The voice (and its table of edges) is made first, so that the memory never grows under the
// worklet's view of the block.
EMSCRIPTEN_KEEPALIVE float* tolimoza_voice_block() {
  Voice();
  return block;
}

EMSCRIPTEN_KEEPALIVE int tolimoza_voice_block_frames() {
  return kBlockFrames;
}

// The wave's peaks, the ringing of its edges included.
EMSCRIPTEN_KEEPALIVE double tolimoza_voice_peak() {
  return platform::audio::kAmplitude;
}

// hz 0 fades to silence, from the next sample rendered.
EMSCRIPTEN_KEEPALIVE void tolimoza_voice_set(double hz) {
  Voice().SetFrequency(hz);
}

// Frames from to to of the block, 0 <= from <= to <= kBlockFrames.
EMSCRIPTEN_KEEPALIVE void tolimoza_voice_render(int from, int to) {
  for (int i = from; i < to; ++i) block[i] = Voice().Next();
}
}
