// The settings form: the four questions of install, answered on the page, written as the same
// 15 bytes of "config.avd" into a play folder; and the display to play on, kept beside the play
// folders.

const kSettingsFileName = 'config.avd';
const kSettingsSize = 15;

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

// The answers in "config.avd" of `folder`, or null when it has none (or a short one).
export function readSettings(module, folder) {
  const path = `${folder}/${kSettingsFileName}`;
  if (!module.FS.analyzePath(path).exists) {
    return null;
  }
  const bytes = module.FS.readFile(path);
  if (bytes.length < kSettingsSize) {
    return null;
  }
  const length = Math.min(bytes[2], 11);
  return {
    lowercase: bytes[0] !== 0,
    echo: bytes[1] !== 0,
    name: cp437ToText(module, bytes.subarray(3, 3 + length)),
    sound: bytes[14] !== 0,
  };
}

function cp437ToText(module, bytes) {
  const input = module._malloc(bytes.length + 1);
  const capacity = bytes.length * 3 + 1;
  const output = module._malloc(capacity);
  module.HEAPU8.set(bytes, input);
  module._vran_cp437_to_utf8(input, bytes.length, output, capacity);
  const text = module.UTF8ToString(output);
  module._free(input);
  module._free(output);
  return text;
}

// Writes the answers into `folder` as install would: the bytes are made by the game's own
// code, then take the old settings' place in one step.
export function writeSettings(module, folder, answers) {
  const nameSize = module.lengthBytesUTF8(answers.name) + 1;
  const name = module._malloc(nameSize);
  const output = module._malloc(kSettingsSize);
  module.stringToUTF8(answers.name, name, nameSize);
  module._vran_settings_bytes(answers.lowercase ? 1 : 0, answers.echo ? 1 : 0, name,
                              answers.sound ? 1 : 0, output);
  const bytes = module.HEAPU8.slice(output, output + kSettingsSize);
  module._free(name);
  module._free(output);
  const path = `${folder}/${kSettingsFileName}`;
  module.FS.writeFile(`${path}.tmp`, bytes);
  module.FS.rename(`${path}.tmp`, path);
}

// The phosphor counts only on a monochrome display.
function offerPhosphor(form) {
  form.elements.phosphor.disabled = !kMonochrome.includes(form.elements.adapter.value);
}

// Shows the form with the answers of `folder` (none the first time) and the display stored (VGA
// when none); resolves with true once new answers are written, with false when the player
// closed the form.
export function askSettings(form, module, folder, {firstTime}) {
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
  form.querySelector('#settings-note').hidden = firstTime;
  const cancel = form.querySelector('#settings-cancel');
  cancel.hidden = firstTime;
  form.hidden = false;
  form.querySelector('input').focus();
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
