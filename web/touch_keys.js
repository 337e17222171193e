// The key bar of touch screens: the keys a phone's keyboard lacks (F1-F10 named as the game's
// status line names them, Esc, Tab, the arrows, Enter), each a button named by its key, pressed
// without taking the focus from the game's input line (so the on-screen keyboard stays).

// The arrows, as the game's key names them, and what the buttons are called.
const kArrows = [
  {key: 'ArrowUp', label: '\u2191', name: 'Strelica gore'},
  {key: 'ArrowDown', label: '\u2193', name: 'Strelica dole'},
  {key: 'ArrowLeft', label: '\u2190', name: 'Strelica levo'},
  {key: 'ArrowRight', label: '\u2192', name: 'Strelica desno'},
];

// The function keys' names in the status line's text ("F1 HELP | F2 MAPA | ..."), by key.
export function functionKeyNames(statusLine) {
  const names = {};
  for (const entry of statusLine.split('|')) {
    const match = /^\s*(F\d+)\s+(.*?)\s*$/.exec(entry);
    if (match) {
      names[match[1]] = match[2];
    }
  }
  return names;
}

function keyButton(key, label, name, detail) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.key = key;
  button.append(label);
  if (name !== null) {
    button.setAttribute('aria-label', name);
  }
  if (detail) {
    const small = document.createElement('small');
    small.textContent = detail;
    small.setAttribute('aria-hidden', 'true');
    button.append(small);
    button.title = detail;
  }
  return button;
}

// Fills `bar` with the keys; `press(KEY)` gives the game a key as a key event names it.
export function makeTouchKeys(bar, statusLine, press) {
  const names = functionKeyNames(statusLine);
  const buttons = [];
  for (let number = 1; number <= 10; ++number) {
    const key = `F${number}`;
    buttons.push(keyButton(key, key, null, names[key] ?? ''));
  }
  buttons.push(keyButton('Escape', 'Esc', null, ''));
  buttons.push(keyButton('Tab', 'Tab', null, ''));
  for (const arrow of kArrows) {
    buttons.push(keyButton(arrow.key, arrow.label, arrow.name, ''));
  }
  buttons.push(keyButton('Enter', 'Enter', null, ''));
  bar.replaceChildren(...buttons);
  // A press keeps the focus where it is: the input line keeps the on-screen keyboard open.
  bar.addEventListener('pointerdown', (event) => {
    if (event.target.closest('button')) {
      event.preventDefault();
    }
  });
  bar.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button) {
      press(button.dataset.key);
    }
  });
}

// True on a screen that is touched: the key bar is shown there.
export function touchScreen() {
  return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
}
