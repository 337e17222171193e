// The game in text for a screen reader, beside the canvas that keeps drawing its pixels: every
// line of the message window once, in order, in a polite log that keeps the whole session
// (headings as headings, the echo of the player's command hidden from speech); the gauge's two
// sales figures in a status announced when they change; the screens that wait for a key (the
// intro, the bus map, the finale) in words, the page's own for what the engine draws alike in
// every story and the story's package's for its intro's pictures and its map, with what to
// press, each a group of the log apart from the window's lines.

// What the page says when a screen waits for a key.
const kPausePrompts = {
  intro: 'Pritisni bilo koji taster ili dodirni ekran za pocetak igre.',
  busMap: 'Pritisni bilo koji taster ili dodirni ekran da zatvoris plan.',
  finale: 'Pritisni bilo koji taster ili dodirni ekran za kraj.',
};

// The intro's four pictures, named in their order from left to right.
const kPictureNames = ['Prva', 'Druga', 'Treca', 'Cetvrta'];

// The lines of a description's text: one a line, blanks at their ends gone, empty ones left out.
function textLines(text) {
  return (text ?? '').split('\n').map((line) => line.trim()).filter((line) => line !== '');
}

// The words for the story's screens ({intro, busMap, finale}, each {heading, lines}), from the
// story's descriptions of its intro's four pictures and of its bus map (`pictures`, `busMap`:
// texts of lines, as its package holds them; empty where it has none).
export function screenDescriptions({pictures = [], busMap = ''} = {}) {
  const described = pictures.map((text, index) => [kPictureNames[index], textLines(text)])
                        .filter(([name, lines]) => name && lines.length > 0)
                        .map(([name, lines]) => `${name}: ${lines.join(' ')}`);
  return {
    intro: {
      heading: 'Uvod',
      lines: [
        'Na svetlosivoj pozadini se rukom ispisuje potpis.',
        'Ispod potpisa uklizavaju cetiri slike, jedna do druge.',
        ...described,
        'Preko slika se iscrtava veliki crveni broj 4, a ispod njih trepce podnaslov: ' +
            '- KOBALTIKA -.',
      ],
    },
    busMap: {heading: 'Plan grada', lines: textLines(busMap)},
    finale: {
      heading: 'Kraj',
      lines: ['Gore stoji sta je gomila uradila kad si izasao, u sredini se od zicanih linija ' +
              'crta i okrece rec VRAN, a dole u belom okviru pise tvoj skor.'],
    },
  };
}

// Writes into `log` and `gauge`; returns the handlers of the game's news (Module.vranPlay), the
// pause in force (null at the prompt) and the words for the screens (`descriptions`, as
// screenDescriptions gives them; the page sets the story's once it is known).
export function makeTextTwin({log, gauge}, onInput) {
  let echoNext = false;
  let finaleTold = false;
  const twin = {pause: null, descriptions: screenDescriptions()};

  // The screen told last, a group of the log apart from the window's lines.
  let scene = null;
  let sceneCount = 0;

  const add = (tag, text, {hidden = false, into = log} = {}) => {
    const element = document.createElement(tag);
    element.textContent = text;
    if (hidden) {
      element.setAttribute('aria-hidden', 'true');
    }
    into.appendChild(element);
    return element;
  };
  // A screen's group: its heading and lines, from the story's descriptions when they have it.
  const describe = (name) => {
    const description = twin.descriptions[name] ?? {heading: '', lines: []};
    scene = add('div', '');
    scene.setAttribute('role', 'group');
    if (description.heading) {
      const heading = add('h2', description.heading, {into: scene});
      heading.id = `scene-${++sceneCount}`;
      scene.setAttribute('aria-labelledby', heading.id);
    }
    for (const line of description.lines) {
      add('p', line, {into: scene});
    }
  };

  twin.handlers = {
    // A window line: its first character says its colour, "#" a heading, "$" the echo and short
    // notices; the marker is not shown. The line after a command is its echo.
    line(text) {
      const marker = text[0];
      const shown = marker === '#' || marker === '$' ? text.slice(1) : text;
      scene = null;
      if (echoNext) {
        echoNext = false;
        add('p', shown, {hidden: true});
      } else {
        add(marker === '#' ? 'h2' : 'p', shown);
      }
    },
    command() {
      echoNext = true;
    },
    gauge(mrak, vran) {
      const text = `Prodaja u milionima primeraka: VRAN ${vran}, MRAK ${mrak}`;
      if (gauge.textContent !== text) {
        gauge.textContent = text;
      }
    },
    finale(lines) {
      if (!finaleTold) {
        finaleTold = true;
        describe('finale');
      }
      for (const line of lines) {
        add('p', line, {into: scene});
      }
    },
    pause(name, started) {
      twin.pause = started ? name : null;
      if (started) {
        if (name !== 'finale' || scene === null) {
          describe(name);
        }
        add('p', kPausePrompts[name] ?? kPausePrompts.intro, {into: scene});
      }
    },
    input(text) {
      onInput(text);
    },
  };
  return twin;
}
