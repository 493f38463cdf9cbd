// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's screen: a 640 x 350 canvas of its own, drawn onto the page's canvas in a
// 4 : 3 box as the largest whole multiple of the frame that fits, then stretched smoothly the
// rest of the way (or not at all when the box is an exact multiple); and the text cursor.
mergeInto(LibraryManager.library, {
  $TolimozaScreen: {
    width: 640,
    height: 350,
    // The PC's text cursor: scan lines 11 and 12 of the 14-line cell, shown while the program's
    // blink shows it.
    cursorTop: 11,
    cursorLines: 2,
    frame: null,
    frameContext: null,
    canvas: null,
    cursor: null,
    firstFrameMs: 0,

    setUp: function() {
      var screen = TolimozaScreen;
      screen.frame = document.createElement('canvas');
      screen.frame.width = screen.width;
      screen.frame.height = screen.height;
      // Written whole for every frame, and read back by tests: best kept in memory.
      screen.frameContext = screen.frame.getContext('2d', { willReadFrequently: true });
      screen.canvas = Module['canvas'] || document.getElementById('screen');
      Module['frameCanvas'] = screen.frame;
      window.addEventListener('resize', screen.fit);
      screen.fit();
    },

    // The 4 : 3 box that fits the space the page leaves for the canvas.
    fit: function() {
      var screen = TolimozaScreen;
      var area = screen.canvas.parentElement.getBoundingClientRect();
      var boxWidth = Math.max(1, Math.floor(Math.min(area.width, area.height * 4 / 3)));
      var boxHeight = Math.floor(boxWidth * 3 / 4);
      var deviceWidth = Math.round(boxWidth * window.devicePixelRatio);
      var deviceHeight = Math.round(boxHeight * window.devicePixelRatio);
      var across = Math.max(1, Math.floor(deviceWidth / screen.width));
      var down = Math.max(1, Math.floor(deviceHeight / screen.height));
      screen.canvas.width = screen.width * across;
      screen.canvas.height = screen.height * down;
      screen.canvas.style.width = boxWidth + 'px';
      screen.canvas.style.height = boxHeight + 'px';
      var exact = screen.canvas.width === deviceWidth && screen.canvas.height === deviceHeight;
      screen.canvas.style.imageRendering = exact ? 'pixelated' : 'auto';
      screen.draw();
    },

    // The frame, or only the part of it from (x, y) of that size, and the cursor if it shows.
    draw: function(x, y, width, height) {
      var screen = TolimozaScreen;
      if (width === undefined) {
        x = y = 0;
        width = screen.width;
        height = screen.height;
      }
      var context = screen.canvas.getContext('2d');
      var across = screen.canvas.width / screen.width;
      var down = screen.canvas.height / screen.height;
      context.imageSmoothingEnabled = false;
      context.drawImage(screen.frame, x, y, width, height, x * across, y * down, width * across,
                        height * down);
      var cursor = screen.cursor;
      if (cursor) {
        context.fillStyle = cursor.colour;
        context.fillRect(cursor.x * across, (cursor.y + screen.cursorTop) * down, 8 * across,
                         screen.cursorLines * down);
      }
    },

    // Takes the cursor away, or puts it in its new place: only the cells it leaves and enters
    // are drawn again.
    showCursor: function(cursor) {
      var screen = TolimozaScreen;
      var old = screen.cursor;
      screen.cursor = cursor;
      if (old) screen.draw(old.x, old.y, 8, 14);
      if (cursor) screen.draw(cursor.x, cursor.y, 8, 14);
    },
  },

  tolimoza_web_present__deps: ['$TolimozaScreen'],
  tolimoza_web_present: function(rgba, cursorColumn, cursorRow, cursorRgb) {
    var screen = TolimozaScreen;
    if (!screen.frame) screen.setUp();
    var colour = '#' + (cursorRgb >>> 0).toString(16).padStart(6, '0');
    var cursor = cursorRow > 0 ? { x: (cursorColumn - 1) * 8, y: (cursorRow - 1) * 14,
                                   colour: colour } : null;
    if (rgba) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, screen.width * screen.height * 4);
      screen.frameContext.putImageData(new ImageData(pixels, screen.width), 0, 0);
      screen.cursor = cursor;
      screen.draw();
    } else {
      screen.showCursor(cursor);
    }
    if (!screen.firstFrameMs) Module['firstFrameMs'] = screen.firstFrameMs = performance.now();
  },
});
