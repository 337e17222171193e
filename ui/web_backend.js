// The web backend's page half (an emscripten library): the canvas, the keyboard, the clock,
// the waits and the speaker of the page that runs the game.
//
// The page sets Module.canvas before the program starts (the picture in its own pixels), and may
// set Module.vranView (the canvas shown, which gets the picture sharply scaled to its size),
// Module.vranOptions ({fastClock, seed, muted}) and Module.vranKeysPaused (a function; true
// while the keys are not the game's: a form of the page has them). Module.vranPress(KEY) and
// Module.vranType(TEXT) give the game keys that came another way than a key press (a key bar,
// text a keyboard inserted): KEY as a key event names it, MODIFIERS ({ctrlKey}) when it is
// pressed with one. What the program did is kept in
// Module.vran for the page and its tests.

mergeInto(LibraryManager['library'], {
  $VranWeb__postset: 'VranWeb.start();',
  $VranWeb: {
    context: null,
    image: null,
    // Keys that arrived and are not yet taken: each the bytes of the stream of ui/web_keys.h.
    queue: [],
    // Wakes the program's wait, while it waits.
    wake: null,
    // The fast clock jumps to each deadline instead of waiting for it.
    skippedMicros: 0,
    yieldChannel: null,
    afterYield: null,
    audio: null,
    oscillator: null,
    gain: null,
    // The canvas shown, and the whole factors its pixels enlarge the picture's by.
    view: null,
    viewContext: null,
    scaleX: 1,
    scaleY: 1,
    state: {
      keysReceived: 0,    // key presses taken from the page
      idleAfterKeys: -1,  // keysReceived when the program last waited for a key with none waiting
      sleeps: 0,          // waits that gave the page its turn until a key or the deadline
      frames: 0,          // frames painted
      firstFrameMs: 0,    // page time of the first frame
      screenOpen: false,
    },

    start: function() {
      Module['vran'] = VranWeb.state;
      Module['vranPress'] = function(key, modifiers) {
        VranWeb.give(VranWeb.keyBytes({key: key, ctrlKey: !!(modifiers && modifiers.ctrlKey)}));
      };
      Module['vranType'] = function(text) {
        Array.from(text).forEach(function(character) {
          VranWeb.give(VranWeb.keyBytes({key: character}));
        });
      };
      document.addEventListener('keydown', VranWeb.onKeyDown);
      VranWeb.watchView();
    },

    // The picture is shown sharp at every size, as in the window: each of its pixels enlarged
    // by whole factors to at least the size the view takes on the screen (device pixels), and
    // the browser shrinks that smoothly to the view's size. No column is lost; only where two
    // pixels meet is a screen pixel blended.
    watchView: function() {
      var view = Module['vranView'];
      if (!view) {
        return;
      }
      VranWeb.view = view;
      var measured = function(width, height) {
        VranWeb.fitView(width, height);
      };
      if (window.ResizeObserver) {
        var observer = new ResizeObserver(function(entries) {
          var entry = entries[entries.length - 1];
          var device = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
          var ratio = window.devicePixelRatio || 1;
          // A browser whose pixel ratio is emulated may report the box in CSS pixels: the larger
          // of the two is the one to be sharp at.
          var width = entry.contentRect.width * ratio;
          var height = entry.contentRect.height * ratio;
          if (device) {
            width = Math.max(width, device.inlineSize);
            height = Math.max(height, device.blockSize);
          }
          measured(width, height);
        });
        try {
          observer.observe(view, {box: 'device-pixel-content-box'});
        } catch (error) {
          observer.observe(view);
        }
      }
      measured(view.clientWidth * (window.devicePixelRatio || 1),
               view.clientHeight * (window.devicePixelRatio || 1));
    },

    // The whole factor that makes `size` source pixels at least `shown` screen pixels (at most
    // 8, which a 4K screen needs).
    wholeFactor: function(shown, size) {
      return Math.min(8, Math.max(1, Math.ceil(shown / size - 1e-6)));
    },

    fitView: function(shownWidth, shownHeight) {
      var source = Module['canvas'];
      var scaleX = VranWeb.wholeFactor(shownWidth, source.width);
      var scaleY = VranWeb.wholeFactor(shownHeight, source.height);
      var view = VranWeb.view;
      if (view.width === source.width * scaleX && view.height === source.height * scaleY &&
          VranWeb.viewContext) {
        return;
      }
      VranWeb.scaleX = scaleX;
      VranWeb.scaleY = scaleY;
      view.width = source.width * scaleX;
      view.height = source.height * scaleY;
      VranWeb.viewContext = view.getContext('2d', {alpha: false});
      VranWeb.showRows(0, source.height);
    },

    // Copies source rows into the view, each pixel a block of the whole factors.
    showRows: function(firstRow, rows) {
      var context = VranWeb.viewContext;
      if (!context) {
        return;
      }
      var source = Module['canvas'];
      context.imageSmoothingEnabled = false;
      context.drawImage(source, 0, firstRow, source.width, rows, 0, firstRow * VranWeb.scaleY,
                        source.width * VranWeb.scaleX, rows * VranWeb.scaleY);
    },

    options: function() {
      return Module['vranOptions'] || {};
    },

    nowMicros: function() {
      return performance.now() * 1000 + VranWeb.skippedMicros;
    },

    // The stream bytes of a key press, or null for keys the game does not take. Only keys
    // without Ctrl, Alt or the system key are the game's: with them they are the browser's
    // (Alt+Left goes back, Ctrl+PgDn to the next tab); AltGr, which some systems report as Ctrl
    // with Alt, types. Shift+Tab leaves the game for the page's buttons. Ctrl+Z alone is the
    // game's, its undo, code 26 as in the window.
    keyBytes: function(event) {
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if (event.ctrlKey && !altGraph && !event.altKey && !event.metaKey &&
          (event.key === 'z' || event.key === 'Z')) {
        return [26];
      }
      if ((event.ctrlKey && !altGraph) || event.metaKey || (event.altKey && !altGraph)) {
        return null;
      }
      var plain = {Enter: 13, Escape: 27, Backspace: 8, Tab: 9};
      var extended = {
        ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
        PageUp: 73, PageDown: 81, Insert: 82, Delete: 83
      };
      var key = event.key;
      if (key === 'Tab' && event.shiftKey) {
        return null;
      }
      if (key in plain) {
        return [plain[key]];
      }
      if (key in extended) {
        return [0, extended[key]];
      }
      var functionKey = /^F([1-9]|10)$/.exec(key);
      if (functionKey) {
        return [0, 58 + Number(functionKey[1])];
      }
      // One character (a name such as "Shift" or "Dead" is longer).
      if (key.length === 0 || Array.from(key).length !== 1 || key.codePointAt(0) < 32) {
        return null;
      }
      var bytes = [];
      var utf8 = unescape(encodeURIComponent(key));
      for (var i = 0; i < utf8.length; ++i) {
        bytes.push(utf8.charCodeAt(i));
      }
      return bytes;
    },

    onKeyDown: function(event) {
      var paused = Module['vranKeysPaused'];
      if (event.isComposing || (paused && paused())) {
        return;
      }
      var bytes = VranWeb.keyBytes(event);
      if (bytes === null) {
        return;
      }
      event.preventDefault();
      VranWeb.give(bytes);
    },

    // One key for the game (the stream bytes of ui/web_keys.h); null is none.
    give: function(bytes) {
      if (bytes === null) {
        return;
      }
      VranWeb.startAudio();
      VranWeb.queue.push(bytes);
      VranWeb.state.keysReceived++;
      if (VranWeb.wake) {
        VranWeb.wake();
      }
    },

    // Runs `then` after the page has had its turn, without a timer's delay.
    yieldThen: function(then) {
      if (!VranWeb.yieldChannel) {
        VranWeb.yieldChannel = new MessageChannel();
        VranWeb.yieldChannel.port1.onmessage = function() {
          var next = VranWeb.afterYield;
          VranWeb.afterYield = null;
          if (next) {
            next();
          }
        };
      }
      VranWeb.afterYield = then;
      VranWeb.yieldChannel.port2.postMessage(0);
    },

    // Browsers let a page make sound only after the player did something: the first key.
    startAudio: function() {
      var options = VranWeb.options();
      if (VranWeb.audio || options.fastClock || options.muted) {
        if (VranWeb.audio && VranWeb.audio.state === 'suspended') {
          VranWeb.audio.resume();
        }
        return;
      }
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) {
        return;
      }
      VranWeb.audio = new AudioContext();
      VranWeb.gain = VranWeb.audio.createGain();
      VranWeb.gain.gain.value = 0;
      VranWeb.gain.connect(VranWeb.audio.destination);
      VranWeb.oscillator = VranWeb.audio.createOscillator();
      VranWeb.oscillator.type = 'square';
      VranWeb.oscillator.connect(VranWeb.gain);
      VranWeb.oscillator.start();
    },
  },

  vran_screen_open__deps: ['$VranWeb'],
  vran_screen_open: function(width, height) {
    var canvas = Module['canvas'];
    canvas.width = width;
    canvas.height = height;
    VranWeb.context = canvas.getContext('2d', {alpha: false});
    VranWeb.context.fillStyle = '#000';
    VranWeb.context.fillRect(0, 0, width, height);
    VranWeb.image = null;
    VranWeb.state.screenOpen = true;
    if (VranWeb.view) {
      VranWeb.viewContext = null;
      VranWeb.fitView(VranWeb.view.clientWidth * (window.devicePixelRatio || 1),
                      VranWeb.view.clientHeight * (window.devicePixelRatio || 1));
    }
  },

  vran_screen_close__deps: ['$VranWeb'],
  vran_screen_close: function() {
    // Back to text: the picture goes, as on the monitor.
    if (VranWeb.context) {
      VranWeb.context.fillStyle = '#000';
      VranWeb.context.fillRect(0, 0, Module['canvas'].width, Module['canvas'].height);
      VranWeb.showRows(0, Module['canvas'].height);
    }
    VranWeb.state.screenOpen = false;
  },

  vran_screen_paint__deps: ['$VranWeb'],
  vran_screen_paint: function(pixels, width, height, firstRow, rows) {
    var image = VranWeb.image;
    // The image reads the program's memory directly; memory that grew is a new buffer.
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels ||
        image.width !== width || image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                            width, height);
      VranWeb.image = image;
    }
    VranWeb.context.putImageData(image, 0, 0, 0, firstRow, width, rows);
    VranWeb.showRows(firstRow, rows);
    var state = VranWeb.state;
    if (state.frames++ === 0) {
      state.firstFrameMs = performance.now();
    }
  },

  vran_clock_now__deps: ['$VranWeb'],
  vran_clock_now: function() {
    return VranWeb.nowMicros();
  },

  // Hundredths of a second since midnight, or the page's fixed seed.
  vran_clock_seed__deps: ['$VranWeb'],
  vran_clock_seed: function() {
    var seed = VranWeb.options().seed;
    if (seed !== undefined && seed !== null) {
      return seed;
    }
    var now = new Date();
    var seconds = now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
    return seconds * 100 + Math.floor(now.getMilliseconds() / 10);
  },

  vran_wait__deps: ['$VranWeb'],
  vran_wait: function(deadline, keysWaiting) {
    return Asyncify.handleSleep(function(wakeUp) {
      var now = VranWeb.nowMicros();
      var state = VranWeb.state;
      var due = deadline >= 0 && deadline <= now;
      if (keysWaiting === 0 && VranWeb.queue.length === 0 && (deadline < 0 || due)) {
        state.idleAfterKeys = state.keysReceived;
      }
      if (VranWeb.queue.length > 0 || due) {
        wakeUp(0);
        return;
      }
      state.sleeps++;
      var timer = 0;
      var done = function() {
        if (VranWeb.wake !== done) {
          return;
        }
        VranWeb.wake = null;
        if (timer) {
          clearTimeout(timer);
        }
        wakeUp(0);
      };
      VranWeb.wake = done;
      if (deadline < 0) {
        return;
      }
      if (VranWeb.options().fastClock) {
        VranWeb.yieldThen(function() {
          if (VranWeb.wake === done) {
            VranWeb.skippedMicros += Math.max(0, deadline - VranWeb.nowMicros());
            done();
          }
        });
        return;
      }
      // Whole milliseconds, rounded up: waking early would only mean waiting again.
      timer = setTimeout(done, Math.ceil((deadline - now) / 1000));
    });
  },

  vran_take_keys__deps: ['$VranWeb'],
  vran_take_keys: function(buffer, capacity) {
    var taken = 0;
    var queue = VranWeb.queue;
    while (queue.length > 0 && taken + queue[0].length <= capacity) {
      var bytes = queue.shift();
      for (var i = 0; i < bytes.length; ++i) {
        HEAPU8[buffer + taken++] = bytes[i];
      }
    }
    return taken;
  },

  vran_tone__deps: ['$VranWeb'],
  vran_tone: function(hertz) {
    var audio = VranWeb.audio;
    if (!audio) {
      return;
    }
    // 3 ms ramps, so that tones start and stop without a click.
    var now = audio.currentTime;
    var gain = VranWeb.gain.gain;
    gain.cancelScheduledValues(now);
    gain.setValueAtTime(gain.value, now);
    if (hertz > 0) {
      VranWeb.oscillator.frequency.setValueAtTime(hertz, now);
      gain.linearRampToValueAtTime(0.08, now + 0.003);
    } else {
      gain.linearRampToValueAtTime(0, now + 0.003);
    }
  },
});
