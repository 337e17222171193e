// The game's input line as a real text field, for screen readers, on-screen keyboards, paste,
// dictation and input methods. Its value mirrors the line the game edits; what a keyboard or an
// input method puts into it goes to the game as typed keys (keys that a key event names, the
// desktop's letters among them, reach the game before the field sees them), and the game's
// answer is mirrored back.

// What an edit of the field means for the game's line, which only grows and shrinks at its end:
// the keys that turn `before` into `after` (Backspace for each character after their common
// start, then the new characters).
export function editKeys(before, after) {
  const old = Array.from(before);
  const now = Array.from(after);
  let common = 0;
  while (common < old.length && common < now.length && old[common] === now[common]) {
    ++common;
  }
  return {backspaces: old.length - common, text: now.slice(common).join('')};
}

// Gives the game a key as a key event names it (none before the game has loaded).
function press(module, key) {
  module.vranPress?.(key);
}

// Gives the game the keys of text: each line end is Enter.
function typeText(module, text) {
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  lines.forEach((line, index) => {
    if (index > 0) {
      press(module, 'Enter');
    }
    if (line !== '') {
      module.vranType?.(line);
    }
  });
}

// The kinds of insertion whose text goes to the game as typed.
const kInsertions = new Set([
  'insertText', 'insertReplacementText', 'insertFromPaste', 'insertFromDrop', 'insertFromYank',
  'insertFromPasteAsQuotation',
]);

// The deletions before the cursor, which is always at the line's end: how many characters each
// takes from the line.
const kDeletions = {
  deleteContentBackward: () => 1,
  deleteWordBackward: (line) => line.length - line.replace(/\S*\s*$/, '').length,
  deleteSoftLineBackward: (line) => line.length,
  deleteHardLineBackward: (line) => line.length,
};

// Makes `field` the game's input line; returns mirror(TEXT), which shows the game's line in it.
export function attachGameInput(field, module) {
  let shown = '';        // the value last written, which is the line the player sees
  let mirrored = '';     // the game's line as it last said
  let composing = false;

  const show = (text) => {
    shown = text;
    field.value = text;
    field.setSelectionRange(text.length, text.length);
  };
  const sendEdit = (after) => {
    const keys = editKeys(shown, after);
    for (let i = 0; i < keys.backspaces; ++i) {
      press(module, 'Backspace');
    }
    typeText(module, keys.text);
  };

  field.addEventListener('beforeinput', (event) => {
    if (composing || event.isComposing || event.inputType === 'insertCompositionText') {
      return;  // an input method composes in the field; its text goes at the end
    }
    event.preventDefault();
    if (kInsertions.has(event.inputType)) {
      typeText(module, event.data ?? event.dataTransfer?.getData('text/plain') ?? '');
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      press(module, 'Enter');
    } else if (event.inputType in kDeletions) {
      const selected = field.selectionEnd - field.selectionStart;
      const count = selected > 0 ? selected : kDeletions[event.inputType](shown);
      for (let i = 0; i < count; ++i) {
        press(module, 'Backspace');
      }
    }
    // Anything else (undo, a deletion ahead of the cursor, formatting) leaves the line as is.
  });
  field.addEventListener('compositionstart', () => {
    composing = true;
  });
  field.addEventListener('compositionend', () => {
    composing = false;
    sendEdit(field.value);
    show(mirrored);
  });
  // A change no beforeinput announced (older browsers): the difference goes to the game.
  field.addEventListener('input', (event) => {
    if (!composing && !event.isComposing && field.value !== shown) {
      sendEdit(field.value);
      show(mirrored);
    }
  });

  return (text) => {
    mirrored = text;
    if (!composing) {
      show(text);
    }
  };
}
