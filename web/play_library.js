// What the game tells the page besides its pixels (an emscripten library): the window's lines as
// text, the gauge's figures, the pauses for a key, the finale's texts, the command read and the
// input line, each handed to the page's handler of that name in Module.vranPlay when it has one.
// The page's text for a screen reader and its touch keys are made of these.

mergeInto(LibraryManager['library'], {
  $VranPlay: {
    tell: function(name, values) {
      var handlers = Module['vranPlay'];
      if (handlers && handlers[name]) {
        handlers[name].apply(null, values);
      }
    },
  },

  vran_play_line__deps: ['$VranPlay'],
  vran_play_line: function(text, length) {
    VranPlay.tell('line', [UTF8ToString(text, length)]);
  },

  vran_play_gauge__deps: ['$VranPlay'],
  vran_play_gauge: function(mrak, vran) {
    VranPlay.tell('gauge', [UTF8ToString(mrak), UTF8ToString(vran)]);
  },

  // `pause` names the screen ("intro", "busMap", "finale"); `started` is 0 once its key is taken.
  vran_play_pause__deps: ['$VranPlay'],
  vran_play_pause: function(pause, started) {
    VranPlay.tell('pause', [UTF8ToString(pause), started !== 0]);
  },

  // The lines, one after another with a line end each.
  vran_play_finale__deps: ['$VranPlay'],
  vran_play_finale: function(text, length) {
    var lines = UTF8ToString(text, length).split('\n');
    lines.pop();
    VranPlay.tell('finale', [lines]);
  },

  vran_play_command__deps: ['$VranPlay'],
  vran_play_command: function(text) {
    VranPlay.tell('command', [UTF8ToString(text)]);
  },

  vran_play_input__deps: ['$VranPlay'],
  vran_play_input: function(text) {
    VranPlay.tell('input', [UTF8ToString(text)]);
  },
});
