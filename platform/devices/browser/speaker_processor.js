// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker on the audio thread: the desktop's square voice (speaker_voice.wasm, handed over by
// web_speaker.js) renders every block, each change of pitch applied at its own sample of the
// audio clock, so that the wave has nothing to alias and each tone keeps its length to the
// sample. The voice's own fades start and stop the tones without a click.
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { voice, peak, changes } = options.processorOptions;
    const instance = new WebAssembly.Instance(new WebAssembly.Module(voice), {
      // Only an abort inside the voice would end it.
      wasi_snapshot_preview1: { proc_exit: (code) => { throw new Error(`voice ended: ${code}`); } },
    });
    this.voice = instance.exports;
    this.voice._initialize();
    this.blockFrames = this.voice.tolimoza_voice_block_frames();
    this.block = new Float32Array(this.voice.memory.buffer, this.voice.tolimoza_voice_block(),
                                  this.blockFrames);
    this.level = peak / this.voice.tolimoza_voice_peak();
    // What is to come, {frame, hz} in the order of their frames: a change for an earlier time
    // goes before those queued for later, as on an AudioParam's timeline.
    this.changes = [];
    changes.forEach((change) => this.receive(change));
    this.port.onmessage = (event) => this.receive(event.data);
    this.port.postMessage('ready');
  }

  // {at, hz}: hz (0: silence) from the audio time at; {silence: true}: nothing that is to come,
  // and silence now.
  receive(message) {
    if (message.silence) {
      this.changes = [];
      this.voice.tolimoza_voice_set(0);
      return;
    }
    const frame = Math.round(message.at * sampleRate);
    let i = this.changes.length;
    while (i > 0 && this.changes[i - 1].frame > frame) --i;
    this.changes.splice(i, 0, { frame, hz: message.hz });
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    for (let start = 0; start < out.length; start += this.blockFrames) {
      const frames = Math.min(this.blockFrames, out.length - start);
      const first = currentFrame + start;
      let done = 0;
      while (done < frames) {
        // A change that is due, or late, sounds from this sample on.
        while (this.changes.length && this.changes[0].frame <= first + done) {
          this.voice.tolimoza_voice_set(this.changes.shift().hz);
        }
        const until = this.changes.length ? Math.min(frames, this.changes[0].frame - first) : frames;
        this.voice.tolimoza_voice_render(done, until);
        done = until;
      }
      for (let i = 0; i < frames; ++i) out[start + i] = this.level * this.block[i];
    }
    return true;
  }
}

registerProcessor('tolimoza-speaker', SpeakerProcessor);
