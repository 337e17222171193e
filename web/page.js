// The page's behaviour: brings the story (the bundled one, a story package at an address, the
// one a single-file page carries, or the player's own), starts the game on the canvas, keeps
// the keys with it (through its input line, a real text field), tells it in text for a screen
// reader, gives touch screens a key bar, offers fullscreen, the settings, a story of one's own,
// the player's files taken home and brought back, the session's transcript, and a new start
// after the game's end.
//
// Page parameters: story=own plays the story the player brought, story=ADDRESS the story
// package at that address (of this page's origin, or of one that allows it by CORS);
// clock=fast lets the game's time jump over every wait; seed=N seeds the game's random numbers
// with N instead of the time of day; muted=1 keeps the speaker silent;
// adapter=vga|ega|egamono|herc, phosphor=white|green|amber and palette=original|contrast choose
// the display for this visit over the one stored.
import {embedded, embeddedFile} from './embedded_files.js';
import {isStoryFile, isStoryPackage, storyBounds} from './game_calls.js';
import {attachGameInput} from './game_input.js';
import {exportPlayerFiles, importPlayerFiles} from './player_files.js';
import {askSettings, kAdapters, knownName, kPalettes, kPhosphors, readDisplay}
    from './settings_form.js';
import {kOwnPackage, readFolder, readStoryZip, takePackage, takeStory} from './story_import.js';
import {receiveStory, requestStory, stagePackage} from './story_package.js';
import {makeTextTwin, screenDescriptions} from './text_twin.js';
import {makeTouchKeys, touchScreen} from './touch_keys.js';

// The bundled story's package, beside the page.
const kBundledStory = 'vran4.vran';
// How long a notice stands in the bar in place of the keys' help.
const kNoticeMs = 20000;

const parameters = new URLSearchParams(location.search);
const storyParameter = parameters.get('story');
const own = storyParameter === 'own';
// A story package at an address: a single-file page plays the story it carries instead.
const address = !own && !embedded && storyParameter ? storyParameter : null;
// Any story but the bundled one: the files the player takes home are named so.
const ownStory = own || address !== null || embedded;
// The play folder, once the game has made it ready.
let playFolder = null;
const seedText = parameters.get('seed');

const canvas = document.getElementById('screen');
const view = document.getElementById('view');
const field = document.getElementById('command');
const keyBar = document.getElementById('keys');
const toolButtons = document.getElementById('tools');
const settingsForm = document.getElementById('settings');
const storyPanel = document.getElementById('story');
const overPanel = document.getElementById('over');
const panels = [settingsForm, storyPanel, overPanel];
const help = document.getElementById('help');
const notice = document.getElementById('notice');
let noticeTimer = 0;

// A notice in the bar (read out as a status), for a while in place of the keys' help.
function showNotice(text) {
  notice.textContent = text;
  notice.title = text;
  notice.hidden = false;
  help.hidden = true;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => {
    notice.hidden = true;
    help.hidden = false;
  }, kNoticeMs);
}

function panelOpen() {
  return panels.some((panel) => !panel.hidden);
}

// The keys belong to the game unless a panel is open or the player went to the page's buttons;
// every click elsewhere gives them back.
function focusGame() {
  if (!panelOpen()) {
    field.focus({preventScroll: true});
  }
}

function keysArePages() {
  if (panelOpen()) {
    return true;
  }
  const focused = document.activeElement;
  return focused !== null && focused !== document.body && focused !== field &&
         !keyBar.contains(focused);
}

// The story's package travels while the game loads; the game asks for it once it runs.
const requested = own || embedded ? null : requestStory(address ?? kBundledStory);
requested?.catch(() => {});

// The folder of the story's files for the game, or 'own' for the own story's play folder.
async function bringStory() {
  let bytes;
  if (own) {
    if (!Module.FS.analyzePath(kOwnPackage).exists) {
      return 'own';
    }
    bytes = Module.FS.readFile(kOwnPackage);
  } else if (embedded) {
    bytes = await embeddedFile('story.vran');
  } else {
    bytes = await receiveStory(requested, storyBounds(Module).zip);
  }
  return stagePackage(Module, bytes);
}

// The story's title in the tab and above the text, its cover as the tab's icon, its words for
// its screens in the text for a screen reader.
function showStory({title, folder, cover, pictures, busMap}) {
  playFolder = folder;
  if (title !== '') {
    document.title = title;
    document.getElementById('text-heading').textContent = title;
  }
  if (cover.length > 0) {
    const icon = document.querySelector('link[rel="icon"]');
    icon.type = 'image/png';
    icon.href = URL.createObjectURL(new Blob([cover], {type: 'image/png'}));
  }
  twin.descriptions = screenDescriptions({pictures, busMap});
}

const Module = {
  canvas,
  vranBringStory: bringStory,
  vranOnStory: (story) => showStory(story),
  vranOptions: {
    fastClock: parameters.get('clock') === 'fast',
    seed: seedText !== null && /^\d+$/.test(seedText) ? Number(seedText) >>> 0 : null,
    muted: parameters.get('muted') === '1',
  },
  vranView: view,
  vranKeysPaused: keysArePages,
  // The display to play on, asked once the settings are there: names the game knows, or null.
  vranDisplay: () => {
    const stored = readDisplay(Module);
    return {
      adapter: knownName(parameters.get('adapter'), kAdapters) ?? stored.adapter,
      phosphor: knownName(parameters.get('phosphor'), kPhosphors) ?? stored.phosphor,
      palette: knownName(parameters.get('palette'), kPalettes) ?? stored.palette,
    };
  },
  // The game's notice of the default settings it gave.
  vranOnFirstVisit: (text) => showNotice(text),
  vranOnOver: (code, text) => {
    twin.pause = null;
    document.getElementById('console').textContent = text;
    overPanel.hidden = false;
    document.getElementById('restart').focus();
  },
  // The story cannot be played: the new start is the bundled story's (a single-file page's
  // own story's).
  vranOnRefused: (text) => {
    restartBundled = storyParameter !== null;
    Module.vranOnOver(2, text);
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized: () => {
    if (touchScreen()) {
      makeTouchKeys(keyBar, Module.UTF8ToString(Module._vran_status_line()), Module.vranPress);
      keyBar.hidden = false;
    }
  },
};
window.Module = Module;

// The game in text, and its input line in the field; the words for the story's screens come
// with the story.
const mirrorInput = attachGameInput(field, Module);
const twin = makeTextTwin({log: document.getElementById('log'),
                           gauge: document.getElementById('gauge')}, mirrorInput);
Module.vranPlay = twin.handlers;

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    document.getElementById('stage').requestFullscreen().catch(() => {});
  }
}

// Alt+Enter toggles fullscreen, as in the window, and is not passed to the game. Shift+Tab
// leaves the game for the page's buttons, where Tab and Shift+Tab go from one to the next as
// on any page, and Esc comes back to the game.
window.addEventListener('keydown', (event) => {
  const modified = event.ctrlKey || event.altKey || event.metaKey;
  if (event.key === 'Enter' && event.altKey && !panelOpen()) {
    event.preventDefault();
    event.stopPropagation();
    if (!event.repeat) {
      toggleFullscreen();
    }
  } else if (event.key === 'Tab' && event.shiftKey && !modified && !keysArePages()) {
    event.preventDefault();
    event.stopPropagation();
    toolButtons.querySelector('button').focus();
  } else if (event.key === 'Escape' && !modified && !panelOpen() &&
             toolButtons.contains(document.activeElement)) {
    event.preventDefault();
    event.stopPropagation();
    focusGame();
  }
}, true);

// Buttons give the keys back to the game once used, so that Space and Enter reach it.
for (const button of document.querySelectorAll('#bar button')) {
  button.addEventListener('click', () => focusGame());
}
document.getElementById('fullscreen').addEventListener('click', () => {
  toggleFullscreen();
  focusGame();
});
document.getElementById('change-settings').addEventListener('click', () => {
  if (panelOpen() || !playFolder) {
    return;
  }
  askSettings(settingsForm, Module, playFolder).then(focusGame);
});

// Offers the bytes as a file of this name to download.
function offerDownload(bytes, type, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The player's files (the settings and the positions) taken home as one zip, and brought back.
document.getElementById('export').addEventListener('click', async () => {
  if (panelOpen() || !playFolder) {
    return;
  }
  const name = ownStory ? 'vran4-tvoja-prica.zip' : 'vran4-pozicije.zip';
  offerDownload(await exportPlayerFiles(Module, playFolder), 'application/zip', name);
  showNotice('Pozicije i podesavanja su u fajlu ' + name + '.');
  focusGame();
});
// The session's transcript, as game --transcript writes it, taken home; also once the game has
// ended.
document.getElementById('transcript').addEventListener('click', () => {
  if (!Module.FS) {
    return;
  }
  const bytes = Module.UTF8ToString(Module._vran_transcript());
  const name = ownStory ? 'vran4-tvoja-prica-zapis.txt' : 'vran4-zapis.txt';
  offerDownload(bytes, 'text/plain;charset=utf-8', name);
  showNotice('Sve poruke igre su u fajlu ' + name + '.');
  focusGame();
});
// The bytes of a zip (or a story package) the player chose; a file larger than any the game
// takes is refused before it is read.
async function fileBytes(file) {
  if (file.size > storyBounds(Module).zip) {
    throw new Error('Ovaj zip je prevelik.');
  }
  return new Uint8Array(await file.arrayBuffer());
}

const importInput = document.getElementById('import-file');
document.getElementById('import').addEventListener('click', () => {
  if (!panelOpen() && playFolder) {
    importInput.click();
  }
});
importInput.addEventListener('change', async () => {
  const file = importInput.files[0];
  importInput.value = '';
  if (!file) {
    return;
  }
  try {
    const written = await importPlayerFiles(Module, playFolder, await fileBytes(file));
    showNotice(`Uneto: ${written.join(', ')}. Podesavanja vaze od sledeceg pokretanja igre.`);
  } catch (error) {
    showNotice(error.message);
  }
  focusGame();
});
document.addEventListener('mousedown', (event) => {
  if (!panelOpen() && !event.target.closest('#bar, #keys')) {
    event.preventDefault();
    focusGame();
  }
});
window.addEventListener('focus', () => {
  if (!keysArePages()) {
    focusGame();
  }
});
// A tap (or a click) on the screen answers a screen that waits for a key, and opens the
// on-screen keyboard for the input line.
view.addEventListener('click', () => {
  if (panelOpen()) {
    return;
  }
  if (twin.pause !== null && Module.vranPress) {
    Module.vranPress(' ');
  }
  focusGame();
});

// The page keeps to what the browser shows above an on-screen keyboard.
function fitShownArea() {
  const shown = window.visualViewport;
  document.documentElement.style.setProperty('--shown-height', `${shown.height}px`);
  document.documentElement.style.setProperty('--shown-top', `${shown.offsetTop}px`);
}
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', fitShownArea);
  window.visualViewport.addEventListener('scroll', fitShownArea);
  window.addEventListener('resize', fitShownArea);
  window.addEventListener('orientationchange', fitShownArea);
  fitShownArea();
}

// A new start plays the same story, unless that one could not be played.
let restartBundled = false;
document.getElementById('restart').addEventListener('click', () => {
  if (restartBundled) {
    const bundled = new URLSearchParams(location.search);
    bundled.delete('story');
    location.search = bundled.toString();
  } else {
    location.reload();
  }
});

// A story of one's own: its files into the own play folder, then the page plays it.
const storyError = document.getElementById('story-error');
document.getElementById('own-story').addEventListener('click', () => {
  if (panelOpen() || !Module.FS) {
    return;
  }
  storyError.textContent = '';
  storyPanel.hidden = false;
});
document.getElementById('story-cancel').addEventListener('click', () => {
  storyPanel.hidden = true;
  focusGame();
});

async function bringOwnStory(take) {
  try {
    await take();
    await new Promise((resolve) => Module.vranStorage.whenStored(resolve));
    const next = new URLSearchParams(location.search);
    next.set('story', 'own');
    location.search = next.toString();
  } catch (error) {
    storyError.textContent = error.message;
  }
}

const folderInput = document.getElementById('story-folder');
folderInput.addEventListener('change', () => {
  const files = Array.from(folderInput.files);
  folderInput.value = '';
  bringOwnStory(async () => takeStory(
      Module, await readFolder(Module, files, (name) => isStoryFile(Module, name))));
});
const zipInput = document.getElementById('story-zip');
zipInput.addEventListener('change', () => {
  const file = zipInput.files[0];
  zipInput.value = '';
  if (file) {
    bringOwnStory(async () => {
      const bytes = await fileBytes(file);
      if (isStoryPackage(Module, bytes)) {
        await takePackage(Module, bytes);
      } else {
        takeStory(Module, await readStoryZip(Module, bytes));
      }
    });
  }
});

if (storyParameter !== null) {
  const back = document.getElementById('bundled-story');
  const bundled = new URLSearchParams(location.search);
  bundled.delete('story');
  back.href = `?${bundled.toString()}`;
  back.hidden = false;
}

// The browser is asked once to keep the storage (the positions) when it runs short of room.
if (navigator.storage?.persist && !localStorage.getItem('vran4-persist-asked')) {
  localStorage.setItem('vran4-persist-asked', '1');
  navigator.storage.persisted().then((persisted) => persisted || navigator.storage.persist())
      .catch(() => {});
}

focusGame();
// The program: beside the page, or carried by a single-file page with its WebAssembly.
const script = document.createElement('script');
if (embedded) {
  Module.wasmBinary = await embeddedFile('game.wasm');
  script.text = new TextDecoder().decode(await embeddedFile('game.js'));
} else {
  script.src = 'game.js';
}
document.body.appendChild(script);
