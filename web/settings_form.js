// The settings form: the four questions of install, answered on the page and written by the
// game's own code into a play folder's settings; and the display to play on, kept beside the
// play folders.
import {textResult, withTexts} from './game_calls.js';

// The displays the game takes by name (as `game --adapter`, `--phosphor` and `--palette`), and
// those of them that are monochrome. Only these names reach the game, whatever a page parameter
// or the stored file holds.
export const kAdapters = ['vga', 'ega', 'egamono', 'herc'];
export const kPhosphors = ['white', 'green', 'amber'];
export const kPalettes = ['original', 'contrast'];
const kMonochrome = ['egamono', 'herc'];
// The display chosen, one line "ADAPTER PHOSPHOR PALETTE" (older files lack the palette), for
// every play folder.
const kDisplayFile = '/vran/display';

// The name if it is one of the known ones, else null.
export function knownName(name, names) {
  return names.includes(name) ? name : null;
}

// The display stored, {adapter, phosphor, palette}, each a known name or null.
export function readDisplay(module) {
  if (!module.FS.analyzePath(kDisplayFile).exists) {
    return {adapter: null, phosphor: null, palette: null};
  }
  const [adapter, phosphor, palette] =
      module.FS.readFile(kDisplayFile, {encoding: 'utf8'}).split(/\s+/);
  return {
    adapter: knownName(adapter, kAdapters),
    phosphor: knownName(phosphor, kPhosphors),
    palette: knownName(palette, kPalettes),
  };
}

function writeDisplay(module, display) {
  module.FS.writeFile(`${kDisplayFile}.tmp`,
                      `${display.adapter} ${display.phosphor} ${display.palette}\n`);
  module.FS.rename(`${kDisplayFile}.tmp`, kDisplayFile);
}

// The answers in the settings of `folder`, read by the game's own reader, or null when it has
// none that can be read.
export function readSettings(module, folder) {
  const answers = module._malloc(3 * 4);
  try {
    const found = textResult(module, (name, capacity) => withTexts(
        module, [folder], (path) => module._vran_read_settings(path, answers, name, capacity)));
    if (found.result === 0) {
      return null;
    }
    const [lowercase, echo, sound] = module.HEAP32.subarray(answers >> 2, (answers >> 2) + 3);
    return {lowercase: lowercase !== 0, echo: echo !== 0, name: found.text, sound: sound !== 0};
  } finally {
    module._free(answers);
  }
}

// Writes the answers into `folder` as install would: the game's own writer makes the file and
// puts it in the old settings' place in one step.
export function writeSettings(module, folder, answers) {
  withTexts(module, [folder, answers.name], (path, name) => module._vran_write_settings(
      path, answers.lowercase ? 1 : 0, answers.echo ? 1 : 0, name, answers.sound ? 1 : 0));
}

// The phosphor counts only on a monochrome display.
function offerPhosphor(form) {
  form.elements.phosphor.disabled = !kMonochrome.includes(form.elements.adapter.value);
}

// Shows the form with the answers of `folder` selected (after those another tab stored have
// come in) and the display stored (VGA when none); resolves with true once new answers are
// written, with false when the player closed the form.
export async function askSettings(form, module, folder) {
  await new Promise((resolve) => module.vranStorage.refresh(folder, resolve));
  const current = readSettings(module, folder);
  const display = readDisplay(module);
  form.reset();
  if (current !== null) {
    form.elements.lowercase.value = current.lowercase ? '1' : '0';
    form.elements.echo.value = current.echo ? '1' : '0';
    form.elements.name.value = current.name;
    form.elements.sound.value = current.sound ? '1' : '0';
  }
  form.elements.adapter.value = display.adapter ?? kAdapters[0];
  form.elements.phosphor.value = display.phosphor ?? kPhosphors[0];
  form.elements.palette.value = display.palette ?? kPalettes[0];
  offerPhosphor(form);
  form.elements.adapter.onchange = () => offerPhosphor(form);
  const cancel = form.querySelector('#settings-cancel');
  form.hidden = false;
  form.querySelector('input:checked, input').focus();
  return new Promise((resolve) => {
    const close = (written) => {
      form.hidden = true;
      form.onsubmit = null;
      cancel.onclick = null;
      resolve(written);
    };
    form.onsubmit = (event) => {
      event.preventDefault();
      writeSettings(module, folder, {
        lowercase: form.elements.lowercase.value === '1',
        echo: form.elements.echo.value === '1',
        name: form.elements.name.value,
        sound: form.elements.sound.value === '1',
      });
      writeDisplay(module, {
        adapter: knownName(form.elements.adapter.value, kAdapters) ?? kAdapters[0],
        phosphor: knownName(form.elements.phosphor.value, kPhosphors) ?? kPhosphors[0],
        palette: knownName(form.elements.palette.value, kPalettes) ?? kPalettes[0],
      });
      close(true);
    };
    cancel.onclick = () => close(false);
  });
}
