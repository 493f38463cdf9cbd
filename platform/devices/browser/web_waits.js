// SPDX-License-Identifier: GPL-2.0-or-later
// The browser device's waits and stored files. A waiting program is suspended (ASYNCIFY) and
// the page stays live: a timer or the next key, whichever comes first, resumes it.
// The save folder is an IndexedDB file system, read in at the start, written out as it changes.
// Module.keyWaits (how many times the game has waited for a key), Module.saving and
// Module.ended tell the page's tests, and anyone looking into the page, where the game is.
mergeInto(LibraryManager.library, {
  $TolimozaWaits: {
    keyArrived: null,  // resolves the wait in progress
    folder: null,      // the save folder's node, whose time stamp changes with its files
    storedStamp: 0,
    storing: false,

    storeIfChanged: function() {
      var waits = TolimozaWaits;
      if (waits.folder && waits.folder.timestamp !== waits.storedStamp) waits.store();
    },

    // Writes the save folder out to IndexedDB, once more if it changed meanwhile.
    store: function() {
      var waits = TolimozaWaits;
      if (waits.storing) return;
      waits.storing = Module['saving'] = true;
      waits.storedStamp = waits.folder.timestamp;
      FS.syncfs(false, function(error) {
        if (error) err('tolimoza: the scores could not be stored in the browser: ' + error);
        waits.storing = false;
        if (waits.folder.timestamp !== waits.storedStamp) {
          waits.store();
        } else {
          Module['saving'] = false;
        }
      });
    },
  },

  tolimoza_web_wait__deps: ['$TolimozaWaits', '$callUserCallback'],
  tolimoza_web_wait: function(timeoutMs, countKeyWait) {
    var waits = TolimozaWaits;
    // The program calls in here once more when it resumes: only what is in handleSleep's
    // function runs just once a wait.
    Asyncify.handleSleep(function(wakeUp) {
      waits.storeIfChanged();
      if (countKeyWait) Module['keyWaits'] = (Module['keyWaits'] || 0) + 1;
      var timer = 0;
      new Promise(function(resolve) {
        waits.keyArrived = resolve;
        if (timeoutMs >= 0) timer = setTimeout(resolve, Math.ceil(timeoutMs));
      }).then(function() {
        clearTimeout(timer);
        waits.keyArrived = null;
        // The program may end before it waits again: emscripten's handler takes its exit.
        callUserCallback(wakeUp);
      });
    });
  },

  tolimoza_web_key_arrived__deps: ['$TolimozaWaits'],
  tolimoza_web_key_arrived: function() {
    // Runs inside the keydown handler; the Promise resumes the program after it returns.
    if (TolimozaWaits.keyArrived) TolimozaWaits.keyArrived();
  },

  tolimoza_web_mount_saves__deps: ['$TolimozaWaits', '$FS', '$IDBFS', '$callUserCallback'],
  tolimoza_web_mount_saves: function(folderName) {
    var path = UTF8ToString(folderName);
    Asyncify.handleSleep(function(wakeUp) {
      FS.mkdir(path);
      FS.mount(IDBFS, {}, path);
      FS.syncfs(true, function(error) {
        if (error) err('tolimoza: the stored scores could not be read: ' + error);
        TolimozaWaits.folder = FS.lookupPath(path).node;
        TolimozaWaits.storedStamp = TolimozaWaits.folder.timestamp;
        callUserCallback(wakeUp);
      });
    });
  },

  tolimoza_web_ended__deps: ['$TolimozaWaits', '$TolimozaScreen', '$TolimozaSpeaker'],
  tolimoza_web_ended: function() {
    TolimozaWaits.storeIfChanged();
    TolimozaScreen.showCursor(null);
    TolimozaSpeaker.silence();
    Module['ended'] = true;
  },
});
