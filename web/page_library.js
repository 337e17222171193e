// The page's services to the game's web main (an emscripten library): the story the page brings
// and what it says of itself, the browser's storage under /vran, the display chosen, the
// message-window lines and the console text.
//
// The storage: the files under /vran live in memory while the page runs and each is kept in the
// browser's database (IndexedDB) as a record of its own, in the records' layout of emscripten's
// IDBFS, so what earlier pages stored is read as it was. Every file written, renamed or removed
// under /vran is written to (or removed from) the database on its own as soon as it is closed;
// no page ever writes its whole folder over what another tab stored. Before the game reads a
// file of the player's, the player's files that another tab stored since come in.

mergeInto(LibraryManager['library'], {
  $VranPage__postset: 'VranPage.start();',
  $VranPage__deps: ['$FS', '$PATH', '$PATH_FS', 'malloc', 'free'],
  $VranPage: {
    root: '/vran',
    databaseName: '/vran',
    storeName: 'FILE_DATA',
    database: null,
    pending: {},        // path -> true: to be written to or removed from the database
    scheduled: 0,       // the timer of a write to come
    writing: false,
    afterStore: [],     // what runs once everything pending is in the database
    quiet: 0,           // while above 0, what is written comes from the database
    // storing: written files not yet all in the database.
    state: {lines: [], console: '', over: null, storing: false},

    start: function() {
      Module['vranPage'] = VranPage.state;
      Module['vranStorage'] = {
        refresh: VranPage.refreshFolder,
        whenStored: VranPage.whenStored,
      };
      addOnPreRun(VranPage.mount);
    },

    mount: function() {
      FS.mkdir(VranPage.root);
      addRunDependency('vran-storage');
      VranPage.open(function(database) {
        VranPage.database = database;
        VranPage.loadAll(function() {
          VranPage.watchWrites();
          removeRunDependency('vran-storage');
        });
      });
      // A page being left runs no more timers: what waits for one is written at once.
      window.addEventListener('pagehide', function() {
        if (VranPage.scheduled) {
          clearTimeout(VranPage.scheduled);
          VranPage.flush();
        }
      });
    },

    // Opens the database, made as IDBFS makes it when it is new. Without one (a browser that
    // keeps nothing) the page plays on from memory.
    open: function(done) {
      var request;
      try {
        request = indexedDB.open(VranPage.databaseName, 21);
      } catch (error) {
        err('the browser storage cannot be opened: ' + error);
        done(null);
        return;
      }
      request.onupgradeneeded = function(event) {
        var database = event.target.result;
        var store = database.objectStoreNames.contains(VranPage.storeName)
            ? event.target.transaction.objectStore(VranPage.storeName)
            : database.createObjectStore(VranPage.storeName);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onsuccess = function() { done(request.result); };
      request.onerror = function(event) {
        err('the browser storage cannot be opened: ' + request.error);
        event.preventDefault();
        done(null);
      };
    },

    inStorage: function(path) {
      return typeof path === 'string' && path.indexOf(VranPage.root + '/') === 0;
    },

    // Puts a record of the database into memory, unless this tab wrote the file meanwhile.
    storeLocal: function(path, record) {
      if (!VranPage.inStorage(path) || VranPage.pending[path] || !record) {
        return;
      }
      VranPage.quiet++;
      try {
        if (FS.isDir(record.mode)) {
          FS.mkdirTree(path, record.mode);
        } else if (FS.isFile(record.mode)) {
          FS.mkdirTree(PATH.dirname(path));
          FS.writeFile(path, record.contents, {canOwn: true});
          var time = record.timestamp.getTime();
          FS.utime(path, time, time);
        }
      } catch (error) {
        err('the browser storage holds what cannot be read: ' + path + ': ' + error);
      } finally {
        VranPage.quiet--;
      }
    },

    loadAll: function(done) {
      if (!VranPage.database) {
        done();
        return;
      }
      var transaction = VranPage.database.transaction([VranPage.storeName], 'readonly');
      var cursorRequest = transaction.objectStore(VranPage.storeName).openCursor();
      cursorRequest.onsuccess = function(event) {
        var cursor = event.target.result;
        if (!cursor) {
          return;
        }
        VranPage.storeLocal(cursor.key, cursor.value);
        cursor.continue();
      };
      transaction.oncomplete = function() { done(); };
      transaction.onerror = function(event) {
        err('the browser storage could not be read: ' + transaction.error);
        event.preventDefault();
        done();
      };
    },

    // The local file's time, or 0 when there is none.
    localTime: function(path) {
      try {
        return FS.stat(path).mtime.getTime();
      } catch (error) {
        return 0;
      }
    },

    // Brings in the player's files of `folder` (no deeper, by the game's rule for them) that
    // another tab stored since; `done` runs once they are there.
    refreshFolder: function(folder, done) {
      if (!VranPage.database) {
        done();
        return;
      }
      var prefix = folder.replace(/\/$/, '') + '/';
      var range = IDBKeyRange.bound(prefix, prefix + '\uffff');
      var transaction = VranPage.database.transaction([VranPage.storeName], 'readonly');
      var cursorRequest = transaction.objectStore(VranPage.storeName).openCursor(range);
      cursorRequest.onsuccess = function(event) {
        var cursor = event.target.result;
        if (!cursor) {
          return;
        }
        var name = cursor.key.slice(prefix.length);
        var record = cursor.value;
        if (name.indexOf('/') < 0 && record && FS.isFile(record.mode) &&
            Module['_vran_is_player_file'](VranPage.textOnHeap(name)) !== 0 &&
            VranPage.localTime(cursor.key) !== record.timestamp.getTime()) {
          VranPage.storeLocal(cursor.key, record);
        }
        cursor.continue();
      };
      transaction.oncomplete = function() { done(); };
      transaction.onerror = function(event) {
        event.preventDefault();
        done();
      };
    },

    // A name as a C string for the game's exported functions, on the heap until the next call.
    textOnHeap: function(text) {
      var size = lengthBytesUTF8(text) + 1;
      if (!VranPage.text || VranPage.textSize < size) {
        if (VranPage.text) {
          _free(VranPage.text);
        }
        VranPage.textSize = Math.max(size, 256);
        VranPage.text = _malloc(VranPage.textSize);
      }
      stringToUTF8(text, VranPage.text, size);
      return VranPage.text;
    },

    // Marks the files written, renamed or removed under /vran for the database.
    watchWrites: function() {
      var close = FS.close;
      FS.close = function(stream) {
        var written = (stream.flags & 3) !== 0;  // opened for writing
        var result = close.apply(this, arguments);
        if (written) {
          VranPage.mark(stream.path);
        }
        return result;
      };
      var rename = FS.rename;
      FS.rename = function(from, to) {
        var result = rename.apply(this, arguments);
        VranPage.mark(from);
        VranPage.mark(to);
        return result;
      };
      ['unlink', 'rmdir', 'mkdir'].forEach(function(name) {
        var original = FS[name];
        FS[name] = function(path) {
          var result = original.apply(this, arguments);
          VranPage.mark(path);
          return result;
        };
      });
    },

    mark: function(name) {
      var path = PATH_FS.resolve(name);  // from the current folder, as the game names its files
      if (VranPage.quiet > 0 || !VranPage.inStorage(path)) {
        return;
      }
      VranPage.pending[path] = true;
      VranPage.state.storing = true;
      if (!VranPage.writing && !VranPage.scheduled) {
        // Writes of one turn of the page (a file written, then renamed) go in one transaction.
        VranPage.scheduled = setTimeout(VranPage.flush, 0);
      }
    },

    // What a file is now, as a record of the database; null when it is gone.
    record: function(path) {
      var stat;
      try {
        stat = FS.stat(path);
      } catch (error) {
        return null;
      }
      if (FS.isDir(stat.mode)) {
        return {timestamp: stat.mtime, mode: stat.mode};
      }
      return {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)};
    },

    flush: function() {
      VranPage.scheduled = 0;
      var paths = Object.keys(VranPage.pending);
      VranPage.pending = {};
      if (!VranPage.database || paths.length === 0) {
        VranPage.stored();
        return;
      }
      VranPage.writing = true;
      var transaction = VranPage.database.transaction([VranPage.storeName], 'readwrite');
      var store = transaction.objectStore(VranPage.storeName);
      paths.forEach(function(path) {
        var record = VranPage.record(path);
        if (record) {
          store.put(record, path);
        } else {
          store.delete(path);
        }
      });
      var finished = function() {
        VranPage.writing = false;
        if (Object.keys(VranPage.pending).length > 0) {
          VranPage.flush();
        } else {
          VranPage.stored();
        }
      };
      transaction.oncomplete = finished;
      transaction.onerror = function(event) {
        err('the browser storage could not be written: ' + transaction.error);
        event.preventDefault();
      };
      transaction.onabort = finished;
    },

    stored: function() {
      VranPage.state.storing = false;
      var waiting = VranPage.afterStore;
      VranPage.afterStore = [];
      waiting.forEach(function(done) { done(); });
    },

    // Runs `then` once everything written so far is in the database.
    whenStored: function(then) {
      if (!VranPage.writing && !VranPage.scheduled && Object.keys(VranPage.pending).length === 0) {
        then();
        return;
      }
      VranPage.afterStore.push(then);
    },
  },

  vran_page_sync__deps: ['$VranPage'],
  vran_page_sync: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      VranPage.whenStored(function() { wakeUp(0); });
    });
  },

  vran_page_refresh__deps: ['$VranPage'],
  vran_page_refresh: function(folder) {
    var path = UTF8ToString(folder);
    return Asyncify.handleSleep(function(wakeUp) {
      VranPage.refreshFolder(path, function() { wakeUp(0); });
    });
  },

  // Waits for Module.vranBringStory (the page's), which resolves with the folder of the story's
  // files or "own", or rejects with the player's words for why there is no story to play.
  vran_page_story: function(out, capacity) {
    return Asyncify.handleSleep(function(wakeUp) {
      Promise.resolve().then(function() { return Module['vranBringStory'](); }).then(
          function(place) {
            stringToUTF8(place, out, capacity);
            wakeUp(0);
          },
          function(error) {
            stringToUTF8(String(error && error.message || error), out, capacity);
            wakeUp(1);
          });
    });
  },

  vran_page_story_shown: function(title, folder, cover, coverLength, descriptions, length) {
    var texts = new TextDecoder().decode(HEAPU8.slice(descriptions, descriptions + length))
        .split('\0');
    texts.pop();
    if (Module['vranOnStory']) {
      Module['vranOnStory']({
        title: UTF8ToString(title),
        folder: UTF8ToString(folder),
        cover: HEAPU8.slice(cover, cover + coverLength),
        pictures: texts.slice(0, 4),
        busMap: texts[4] || '',
      });
    }
  },

  vran_page_first_visit: function(text, length) {
    if (Module['vranOnFirstVisit']) {
      Module['vranOnFirstVisit'](UTF8ToString(text, length));
    }
  },

  vran_page_refused__deps: ['$VranPage'],
  vran_page_refused: function(text, length) {
    var reason = UTF8ToString(text, length);
    VranPage.state.over = {code: 2, console: reason, refused: true};
    if (Module['vranOnRefused']) {
      Module['vranOnRefused'](reason);
    }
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
