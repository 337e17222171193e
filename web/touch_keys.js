// The key bar of touch screens: the keys a phone's keyboard lacks (F1-F10 named as the game's
// status line names them, Esc, Tab, the arrows, PgUp and PgDn that look back, the undo of
// Ctrl+Z, Enter), each a button named by its key, pressed without taking the focus from the
// game's input line (so the on-screen keyboard stays).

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

// The keys the original ignored, which look back through the window and take back a command:
// each pressed as a key event names it, with the modifiers it needs.
const kSessionKeys = [
  {key: 'PageUp', label: 'PgUp', name: null, detail: 'NAZAD'},
  {key: 'PageDown', label: 'PgDn', name: null, detail: 'NAPRED'},
  {key: 'z', ctrl: true, label: 'Vrati', name: 'Vrati komandu', detail: 'CTRL+Z'},
];

function keyButton(key, label, name, detail, ctrl = false) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.key = key;
  if (ctrl) {
    button.dataset.ctrl = '1';
  }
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

// Fills `bar` with the keys; `press(KEY, MODIFIERS)` gives the game a key as a key event names
// it, with {ctrlKey: true} for a key pressed with Ctrl.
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
  for (const sessionKey of kSessionKeys) {
    buttons.push(keyButton(sessionKey.key, sessionKey.label, sessionKey.name, sessionKey.detail,
                           sessionKey.ctrl));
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
      press(button.dataset.key, {ctrlKey: button.dataset.ctrl === '1'});
    }
  });
}

// True on a screen that is touched: the key bar is shown there.
export function touchScreen() {
  return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
}
