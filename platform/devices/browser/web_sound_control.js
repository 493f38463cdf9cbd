// SPDX-License-Identifier: GPL-2.0-or-later
// The player's sound level on the page: F8 mute, F9 softer, F10 louder and the page's mute
// button, which the game never sees. The level is shown for a moment in a box over the screen
// (never on the game's canvas) and kept in the browser's local storage for the next visit.
// Module.soundLevel tells the page's tests what it is.
mergeInto(LibraryManager.library, {
  $TolimozaSound: {
    defaultVolume: 50,
    maxVolume: 100,
    step: 10,
    shownMs: 1500,
    // A change of level is reached within a few milliseconds: no click.
    rampS: 0.003,
    volume: 50,
    muted: false,
    node: null,  // the level's gain, once there is audio
    box: null,
    button: null,
    hideTimer: 0,

    // 1 at the default volume, 0 muted, the square of the volume's share up to 4 at 100, as
    // the window's sound has it.
    gain: function() {
      var sound = TolimozaSound;
      if (sound.muted) return 0;
      return (sound.volume * sound.volume) / (sound.defaultVolume * sound.defaultVolume);
    },

    // The level's node for a new audio context, its output connected to the speakers.
    connect: function(context) {
      var sound = TolimozaSound;
      sound.node = context.createGain();
      sound.node.gain.value = sound.gain();
      sound.node.connect(context.destination);
      return sound.node;
    },

    setUp: function() {
      var sound = TolimozaSound;
      try {
        var stored = JSON.parse(localStorage.getItem('tolimoza.sound') || 'null');
        if (stored && stored.volume >= 0 && stored.volume <= sound.maxVolume) {
          sound.volume = Math.round(stored.volume);
          sound.muted = !!stored.muted;
        }
      } catch (e) {}  // no storage (a private window, say): the default level
      // Before the game's own handler, which lets these keys pass to the browser.
      window.addEventListener('keydown', function(event) {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        var change = { F8: 'mute', F9: 'softer', F10: 'louder' }[event.key];
        if (!change) return;
        event.preventDefault();
        event.stopImmediatePropagation();
        sound.change(change);
      }, true);
      sound.button = document.getElementById('mute');
      if (sound.button) {
        sound.button.addEventListener('click', function() {
          sound.change('mute');
          // Keys go to the game, not to the button.
          sound.button.blur();
        });
      }
      sound.publish();
    },

    change: function(change) {
      var sound = TolimozaSound;
      if (change === 'mute') {
        sound.muted = !sound.muted;
      } else {
        var step = change === 'louder' ? sound.step : -sound.step;
        sound.volume = Math.max(0, Math.min(sound.maxVolume, sound.volume + step));
        sound.muted = false;
      }
      if (sound.node) {
        var context = sound.node.context;
        sound.node.gain.setTargetAtTime(sound.gain(), context.currentTime, sound.rampS);
      }
      try {
        localStorage.setItem('tolimoza.sound',
                             JSON.stringify({ volume: sound.volume, muted: sound.muted }));
      } catch (e) {}
      sound.publish();
      sound.show();
    },

    publish: function() {
      var sound = TolimozaSound;
      Module['soundLevel'] = { volume: sound.volume, muted: sound.muted, gain: sound.gain() };
      if (sound.button) sound.button.setAttribute('aria-pressed', String(sound.muted));
    },

    // The box in the screen's top right corner: a loudspeaker and ten bars, or a cross.
    show: function() {
      var sound = TolimozaSound;
      if (!sound.box) {
        var canvas = Module['canvas'] || document.getElementById('screen');
        sound.box = document.createElement('div');
        sound.box.id = 'sound-level';
        sound.box.setAttribute('role', 'status');
        sound.box.style.cssText = 'position: absolute; top: 0.6em; right: 0.6em; padding: 0 0.4em;' +
            ' background: #202020; color: #fff; border: 1px solid #aaa; font-size: 1.4em;' +
            ' pointer-events: none';
        canvas.parentElement.style.position = 'relative';
        canvas.parentElement.appendChild(sound.box);
      }
      var lit = Math.round(sound.volume / sound.step);
      sound.box.textContent = sound.muted ? '\u{1F507} \u2715' :
          '\u{1F50A} ' + '\u25AE'.repeat(lit) + '\u25AF'.repeat(10 - lit);
      sound.box.hidden = false;
      clearTimeout(sound.hideTimer);
      sound.hideTimer = setTimeout(function() { sound.box.hidden = true; }, sound.shownMs);
    },
  },

  tolimoza_web_sound_controls__deps: ['$TolimozaSound'],
  tolimoza_web_sound_controls: function() {
    TolimozaSound.setUp();
  },
});
