// The browser backend's screen: each frame is put on a 640 x 350 canvas of its own, then drawn
// onto the page's canvas, which fills a 4 : 3 box. The page's canvas holds the largest whole
// multiple of the frame that fits (nearest-neighbour, so every pixel keeps its edges); the
// browser stretches the rest smoothly, or not at all when the box is an exact multiple.
mergeInto(LibraryManager.library, {
  $TolimozaScreen: {
    width: 640,
    height: 350,
    // The PC's text cursor: scan lines 11 and 12 of the 14-line cell, toggled every 8 frames
    // of the display's 60 Hz.
    cursorTop: 11,
    cursorLines: 2,
    blinkMs: 1000 * 8 / 60,
    frame: null,
    frameContext: null,
    canvas: null,
    cursor: null,
    cursorShown: false,
    blinkTimer: 0,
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

    draw: function() {
      var screen = TolimozaScreen;
      var context = screen.canvas.getContext('2d');
      context.imageSmoothingEnabled = false;
      context.drawImage(screen.frame, 0, 0, screen.canvas.width, screen.canvas.height);
      var cursor = screen.cursor;
      if (cursor && screen.cursorShown) {
        var across = screen.canvas.width / screen.width;
        var down = screen.canvas.height / screen.height;
        context.fillStyle = cursor.colour;
        context.fillRect((cursor.column - 1) * 8 * across,
                         ((cursor.row - 1) * 14 + screen.cursorTop) * down, 8 * across,
                         screen.cursorLines * down);
      }
    },

    blink: function() {
      TolimozaScreen.cursorShown = !TolimozaScreen.cursorShown;
      TolimozaScreen.draw();
    },

    showCursor: function(cursor) {
      var screen = TolimozaScreen;
      screen.cursor = cursor;
      screen.cursorShown = cursor !== null;
      clearInterval(screen.blinkTimer);
      screen.blinkTimer = cursor ? setInterval(screen.blink, screen.blinkMs) : 0;
    },
  },

  tolimoza_web_present__deps: ['$TolimozaScreen'],
  tolimoza_web_present: function(rgba, cursorColumn, cursorRow, cursorRgb) {
    var screen = TolimozaScreen;
    if (!screen.frame) screen.setUp();
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, screen.width * screen.height * 4);
    screen.frameContext.putImageData(new ImageData(pixels, screen.width), 0, 0);
    var colour = '#' + (cursorRgb >>> 0).toString(16).padStart(6, '0');
    screen.showCursor(cursorRow > 0 ? { column: cursorColumn, row: cursorRow, colour: colour }
                                    : null);
    screen.draw();
    if (!screen.firstFrameMs) Module['firstFrameMs'] = screen.firstFrameMs = performance.now();
  },
});
