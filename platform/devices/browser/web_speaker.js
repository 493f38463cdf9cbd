// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's speaker: a square-wave oscillator and its gate, scheduled on the audio
// clock, which one offset ties to the run's clock, so the sound keeps the rhythm the game timed.
// Browsers start audio only on a user's action: the context is made (or resumed) on a key.
// The gate feeds the player's level (web_sound_control.js), then the speakers.
mergeInto(LibraryManager.library, {
  $TolimozaSpeaker__deps: ['$TolimozaSound'],
  $TolimozaSpeaker: {
    volume: 0.08,
    // How far ahead of the audio clock a change is scheduled, so that it is never late.
    leadS: 0.03,
    // A gate that opens or closes within a millisecond or so: no click, and no audible slope.
    edgeS: 0.0005,
    context: null,
    oscillator: null,
    gate: null,
    offsetS: 0,
    pitchHz: 0,  // what the speaker sounds now, on the run's clock

    start: function(nowMs) {
      var speaker = TolimozaSpeaker;
      if (speaker.context) {
        if (speaker.context.state === 'suspended') speaker.context.resume();
        return;
      }
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      var context = speaker.context = new AudioContext();
      speaker.gate = context.createGain();
      speaker.gate.gain.value = 0;
      speaker.gate.connect(TolimozaSound.connect(context));
      speaker.oscillator = context.createOscillator();
      speaker.oscillator.type = 'square';
      speaker.oscillator.connect(speaker.gate);
      speaker.oscillator.start();
      speaker.offsetS = -Infinity;
      // A tone that is sounding already is heard from now on.
      if (speaker.pitchHz) speaker.schedule(nowMs, speaker.pitchHz, 0);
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
      var at = speaker.audioTime(atMs, previousHz === 0);
      if (pitchHz) {
        speaker.oscillator.frequency.setValueAtTime(pitchHz, at);
        if (!previousHz) speaker.gate.gain.setTargetAtTime(speaker.volume, at, speaker.edgeS);
      } else {
        speaker.gate.gain.setTargetAtTime(0, at, speaker.edgeS);
      }
    },

    silence: function() {
      var speaker = TolimozaSpeaker;
      speaker.pitchHz = 0;
      if (!speaker.context) return;
      speaker.gate.gain.cancelScheduledValues(0);
      speaker.gate.gain.setTargetAtTime(0, speaker.context.currentTime, speaker.edgeS);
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
