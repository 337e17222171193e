// The page's services to the game's web main (an emscripten library): the browser's storage
// under /vran, the settings form, the display chosen, the message-window lines and the console
// text.
//
// The storage is the browser's database (IDBFS) mounted on /vran before main starts. Every file
// written or removed under it is written through to the database as soon as it is closed, so a
// position saved or settings changed survive the page being closed at any moment after.

mergeInto(LibraryManager['library'], {
  $VranPage__postset: 'VranPage.start();',
  $VranPage__deps: ['$FS', '$IDBFS'],
  $VranPage: {
    root: '/vran',
    syncing: false,
    scheduled: 0,  // the timer of a sync to come
    changed: false,
    afterSync: [],
    // storing: written files not yet all in the database.
    state: {lines: [], console: '', over: null, storing: false},

    start: function() {
      Module['vranPage'] = VranPage.state;
      Module['vranSync'] = VranPage.sync;
      addOnPreRun(VranPage.mount);
    },

    mount: function() {
      FS.mkdir(VranPage.root);
      FS.mount(IDBFS, {}, VranPage.root);
      addRunDependency('vran-storage');
      FS.syncfs(true, function(error) {
        if (error) {
          err('the browser storage could not be read: ' + error);
        }
        // Watched only from now on: loading the storage writes its files too.
        VranPage.watchWrites();
        removeRunDependency('vran-storage');
      });
      // A page being left runs no more timers: what waits for one is written at once.
      window.addEventListener('pagehide', function() {
        if (VranPage.scheduled) {
          clearTimeout(VranPage.scheduled);
          VranPage.runSync();
        }
      });
    },

    inStorage: function(path) {
      return typeof path === 'string' &&
             (path === VranPage.root || path.indexOf(VranPage.root + '/') === 0);
    },

    // Writes through to the database whenever a file under /vran was written, renamed or
    // removed.
    watchWrites: function() {
      var close = FS.close;
      FS.close = function(stream) {
        var written = (stream.flags & 3) !== 0;  // opened for writing
        var result = close.apply(this, arguments);
        if (written && VranPage.inStorage(stream.path)) {
          VranPage.sync();
        }
        return result;
      };
      ['rename', 'unlink', 'rmdir'].forEach(function(name) {
        var original = FS[name];
        FS[name] = function(path) {
          var result = original.apply(this, arguments);
          if (VranPage.inStorage(path)) {
            VranPage.sync();
          }
          return result;
        };
      });
    },

    // Writes the storage to the database soon; `then` runs once everything written so far is
    // in it. Writes of one turn of the page (a file written, then renamed) go in one sync.
    sync: function(then) {
      if (then) {
        VranPage.afterSync.push(then);
      }
      VranPage.changed = true;
      VranPage.state.storing = true;
      if (!VranPage.syncing && !VranPage.scheduled) {
        VranPage.scheduled = setTimeout(VranPage.runSync, 0);
      }
    },

    runSync: function() {
      VranPage.scheduled = 0;
      VranPage.syncing = true;
      VranPage.changed = false;
      var waiting = VranPage.afterSync;
      VranPage.afterSync = [];
      FS.syncfs(false, function(error) {
        VranPage.syncing = false;
        // Files that changed while the sync ran (a file renamed away) may make it fail: the
        // next one takes them as they are now. A failure with nothing changed is the storage's.
        if (VranPage.changed) {
          VranPage.afterSync = waiting.concat(VranPage.afterSync);
          VranPage.sync();
          return;
        }
        VranPage.state.storing = false;
        if (error) {
          err('the browser storage could not be written: ' + error);
        }
        waiting.forEach(function(done) { done(); });
      });
    },
  },

  vran_page_sync__deps: ['$VranPage'],
  vran_page_sync: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      VranPage.sync(function() { wakeUp(0); });
    });
  },

  vran_page_ask_settings__deps: ['$VranPage'],
  vran_page_ask_settings: function(folder) {
    var path = UTF8ToString(folder);
    return Asyncify.handleSleep(function(wakeUp) {
      Module['vranAskSettings'](path).then(function() {
        VranPage.sync(function() { wakeUp(0); });
      });
    });
  },

  // Writes the names of the display the page chose (empty for none) into the three buffers.
  vran_page_display: function(adapter, phosphor, palette, capacity) {
    var display = Module['vranDisplay'] ? Module['vranDisplay']() : {};
    stringToUTF8(display.adapter || '', adapter, capacity);
    stringToUTF8(display.phosphor || '', phosphor, capacity);
    stringToUTF8(display.palette || '', palette, capacity);
  },

  vran_page_line__deps: ['$VranPage'],
  vran_page_line: function(bytes, length) {
    // The line's bytes as they are, one character each, as the tests compare them.
    var line = '';
    for (var i = 0; i < length; ++i) {
      line += String.fromCharCode(HEAPU8[bytes + i]);
    }
    VranPage.state.lines.push(line);
  },

  vran_page_console__deps: ['$VranPage'],
  vran_page_console: function(text, length) {
    VranPage.state.console += UTF8ToString(text, length);
  },

  vran_page_over__deps: ['$VranPage'],
  vran_page_over: function(code) {
    VranPage.state.over = {code: code, console: VranPage.state.console};
    if (Module['vranOnOver']) {
      Module['vranOnOver'](code, VranPage.state.console);
    }
  },
});
