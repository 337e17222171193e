// The web backend's page half (an emscripten library): the canvas, the keyboard, the clock,
// the waits and the speaker of the page that runs the game.
//
// The page sets Module.canvas before the program starts, and may set Module.vranOptions
// ({fastClock, seed, muted}) and Module.vranKeysPaused (a function; true while a form of the
// page takes the keys). What the program did is kept in Module.vran for the page and its tests.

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
      document.addEventListener('keydown', VranWeb.onKeyDown);
    },

    options: function() {
      return Module['vranOptions'] || {};
    },

    nowMicros: function() {
      return performance.now() * 1000 + VranWeb.skippedMicros;
    },

    // The stream bytes of a key press, or null for keys the game does not take.
    keyBytes: function(event) {
      var plain = {Enter: 13, Escape: 27, Backspace: 8, Tab: 9};
      var extended = {
        ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
        PageUp: 73, PageDown: 81, Insert: 82, Delete: 83
      };
      var key = event.key;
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
      // Ctrl and the system key combine with letters into shortcuts, not text (AltGr, which
      // some systems report as Ctrl with Alt, types); Ctrl+Z is the game's undo, code 26.
      var altGraph = event.getModifierState && event.getModifierState('AltGraph');
      if (event.ctrlKey && !altGraph && !event.altKey && !event.metaKey &&
          (key === 'z' || key === 'Z')) {
        return [26];
      }
      if ((event.ctrlKey && !altGraph) || event.metaKey || (event.altKey && !altGraph)) {
        return null;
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
  },

  vran_screen_close__deps: ['$VranWeb'],
  vran_screen_close: function() {
    // Back to text: the picture goes, as on the monitor.
    if (VranWeb.context) {
      VranWeb.context.fillStyle = '#000';
      VranWeb.context.fillRect(0, 0, Module['canvas'].width, Module['canvas'].height);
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
