// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's other ways of playing, besides the keyboard: a tap or a click on the
// screen (as the pixel of the 640 x 350 screen it lands on), the page's buttons (any element
// with data-key="code,scan" types that key), the page's text input for a device without keys
// (#text-input; Module.onTextWanted(wanted) tells the page when to offer it), and gamepads
// through the Gamepad API, polled once a display frame while one is connected. The run loop
// makes all of them keys.
mergeInto(LibraryManager.library, {
  $TolimozaInput: {
    pads: {},      // by index: the buttons pressed and the stick, as last handed on
    polling: false,

    pointAt: function(event) {
      var canvas = Module['canvas'] || document.getElementById('screen');
      var box = canvas.getBoundingClientRect();
      var x = Math.floor((event.clientX - box.left) * 640 / box.width);
      var y = Math.floor((event.clientY - box.top) * 350 / box.height);
      if (x < 0 || y < 0 || x >= 640 || y >= 350) return;
      _tolimoza_web_point(x, y);
    },

    typeText: function(input) {
      for (var character of input.value) _tolimoza_web_character(character.codePointAt(0));
      input.value = '';
    },

    // Every connected gamepad's changes since the last frame.
    poll: function() {
      var input = TolimozaInput;
      var connected = 0;
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < pads.length; ++i) {
        var pad = pads[i];
        if (!pad || !pad.connected) continue;
        ++connected;
        var seen = input.pads[pad.index] ||
                   (input.pads[pad.index] = { buttons: [], x: 0, y: 0 });
        for (var b = 0; b < pad.buttons.length; ++b) {
          var pressed = !!pad.buttons[b].pressed;
          if (pressed !== !!seen.buttons[b]) {
            seen.buttons[b] = pressed;
            _tolimoza_web_pad_button(b, pressed ? 1 : 0);
          }
        }
        var x = pad.axes[0] || 0;
        var y = pad.axes[1] || 0;
        if (x !== seen.x || y !== seen.y) {
          seen.x = x;
          seen.y = y;
          _tolimoza_web_pad_stick(x, y);
        }
      }
      input.polling = connected > 0 && !Module['ended'];
      if (input.polling) requestAnimationFrame(input.poll);
    },

    startPolling: function() {
      var input = TolimozaInput;
      if (input.polling) return;
      input.polling = true;
      requestAnimationFrame(input.poll);
    },
  },

  tolimoza_web_listen__deps: ['$TolimozaInput', 'tolimoza_web_point', 'tolimoza_web_key',
                              'tolimoza_web_character', 'tolimoza_web_pad_button',
                              'tolimoza_web_pad_stick', 'tolimoza_web_gesture'],
  tolimoza_web_listen: function() {
    var input = TolimozaInput;
    var canvas = Module['canvas'] || document.getElementById('screen');
    canvas.addEventListener('pointerdown', function(event) {
      if (Module['ended'] || !event.isPrimary) return;
      event.preventDefault();
      input.pointAt(event);
    });
    // Sound may start only on a gesture: a tap counts once the finger lifts.
    for (var type of ['pointerdown', 'pointerup']) {
      document.addEventListener(type, function() { _tolimoza_web_gesture(); });
    }
    document.querySelectorAll('[data-key]').forEach(function(button) {
      var key = button.getAttribute('data-key').split(',');
      button.addEventListener('pointerdown', function(event) {
        event.preventDefault();  // no focus, no zoom, no text selection
        if (!Module['ended']) _tolimoza_web_key(Number(key[0]), Number(key[1]));
      });
    });
    var text = document.getElementById('text-input');
    if (text) text.addEventListener('input', function() { input.typeText(text); });
    window.addEventListener('gamepadconnected', input.startPolling);
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; ++i) {
      if (pads[i]) input.startPolling();
    }
  },

  tolimoza_web_text_wanted: function(wanted) {
    Module['textWanted'] = !!wanted;
    if (Module['onTextWanted']) Module['onTextWanted'](!!wanted);
  },
});
