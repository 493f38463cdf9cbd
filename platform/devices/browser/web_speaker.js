// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's speaker: the desktop's square voice in an audio worklet
// (speaker_processor.js running speaker_voice.wasm), each change scheduled on the audio clock,
// which one offset ties to the run's clock, so the sound keeps the rhythm the game timed. The
// context runs at the voice's 48 kHz (the browser resamples it for its output if need be).
// Browsers start audio only on a user's action: the context is made (or resumed) on a key.
// The voice feeds the player's level (web_sound_control.js), then the speakers.
mergeInto(LibraryManager.library, {
  $TolimozaSpeaker__deps: ['$TolimozaSound'],
  $TolimozaSpeaker__postset: 'TolimozaSpeaker.fetchVoice();',
  $TolimozaSpeaker: {
    // The wave's peaks, the ringing of its edges included, at the player's default level.
    volume: 0.08,
    sampleRate: 48000,
    // How far ahead of the audio clock a change is scheduled, so that it is never late.
    leadS: 0.03,
    context: null,
    voiceBytes: null,  // a Promise of speaker_voice.wasm, fetched as the page loads
    loaded: null,      // a Promise, once there is a context: the voice is ready in it
    node: null,        // the worklet's node, once loaded
    waiting: [],       // changes scheduled while it loads
    offsetS: 0,
    pitchHz: 0,  // what the speaker sounds now, on the run's clock

    fetchVoice: function() {
      TolimozaSpeaker.voiceBytes = fetch(locateFile('speaker_voice.wasm')).then(function(response) {
        if (!response.ok) throw new Error('speaker_voice.wasm: ' + response.status);
        return response.arrayBuffer();
      });
    },

    start: function(nowMs) {
      var speaker = TolimozaSpeaker;
      if (speaker.context) {
        if (speaker.context.state === 'suspended') speaker.context.resume();
        return;
      }
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext || !window.AudioWorkletNode) return;
      var context = speaker.context = new AudioContext({ sampleRate: speaker.sampleRate });
      speaker.offsetS = -Infinity;
      var processor = context.audioWorklet.addModule(locateFile('speaker_processor.js'));
      speaker.loaded = Promise.all([speaker.voiceBytes, processor]).then(function(loaded) {
        speaker.catchUp();
        // The changes so far go with the voice: it has them before its first block.
        var node = new AudioWorkletNode(context, 'tolimoza-speaker', {
          numberOfInputs: 0,
          outputChannelCount: [1],
          processorOptions: { voice: loaded[0], peak: speaker.volume, changes: speaker.waiting },
        });
        node.connect(TolimozaSound.connect(context));
        speaker.node = node;
        speaker.waiting = [];
        return new Promise(function(resolve) { node.port.onmessage = resolve; });
      }).catch(function(error) {
        err('tolimoza: no sound: ' + error);
      });
      // A tone that is sounding already is heard from now on.
      if (speaker.pitchHz) speaker.schedule(nowMs, speaker.pitchHz, 0);
    },

    // Changes scheduled while the worklet loaded that would now be late move on together, the
    // offset with them, so that the first tones keep their lengths.
    catchUp: function() {
      var speaker = TolimozaSpeaker;
      var timed = speaker.waiting.filter(function(change) { return 'at' in change; });
      if (!timed.length) return;
      var earliest = Math.min.apply(null, timed.map(function(change) { return change.at; }));
      var lateS = speaker.context.currentTime + speaker.leadS - earliest;
      if (lateS <= 0) return;
      timed.forEach(function(change) { change.at += lateS; });
      speaker.offsetS += lateS;
    },

    post: function(change) {
      var speaker = TolimozaSpeaker;
      if (speaker.node) {
        speaker.node.port.postMessage(change);
      } else {
        speaker.waiting.push(change);
      }
    },

    // The audio time at which a change stamped atMs sounds. The offset is set afresh when a
    // change would be late (the first one, or after the page was in the background), or when
    // a tone starts after the clocks have drifted too far apart.
    audioTime: function(atMs, fromSilence) {
      var speaker = TolimozaSpeaker;
      var now = speaker.context.currentTime;
      var at = atMs / 1000 + speaker.offsetS;
      if (at < now || (fromSilence && at > now + 4 * speaker.leadS)) {
        speaker.offsetS = now + speaker.leadS - atMs / 1000;
        at = now + speaker.leadS;
      }
      return at;
    },

    schedule: function(atMs, pitchHz, previousHz) {
      var speaker = TolimozaSpeaker;
      speaker.post({ at: speaker.audioTime(atMs, previousHz === 0), hz: pitchHz });
    },

    silence: function() {
      var speaker = TolimozaSpeaker;
      speaker.pitchHz = 0;
      if (!speaker.context) return;
      speaker.waiting = [];
      speaker.post({ silence: true });
    },
  },

  tolimoza_web_start_audio__deps: ['$TolimozaSpeaker'],
  tolimoza_web_start_audio: function(nowMs) {
    TolimozaSpeaker.start(nowMs);
  },

  tolimoza_web_speaker__deps: ['$TolimozaSpeaker'],
  tolimoza_web_speaker: function(atMs, pitchHz) {
    var speaker = TolimozaSpeaker;
    var previousHz = speaker.pitchHz;
    speaker.pitchHz = pitchHz;
    if (speaker.context) speaker.schedule(atMs, pitchHz, previousHz);
  },
});
