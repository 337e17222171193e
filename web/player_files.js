// The player's files of a play folder (the settings and the saved positions) taken home as one
// zip and brought back from one: which files those are is the game's rule.
import {isPlayerFile, storyBounds, textResult, withTexts} from './game_calls.js';
import {lastName, makeZip, readZip} from './zip.js';

// The player's files of the folder, with those another tab stored since: [{name, bytes}].
export async function playerFiles(module, folder) {
  await new Promise((resolve) => module.vranStorage.refresh(folder, resolve));
  const listed = withTexts(module, [folder], (path) => textResult(
      module, (out, capacity) => module._vran_player_files(path, out, capacity)));
  return listed.text.split('\n').filter((name) => name !== '').map(
      (name) => ({name, bytes: module.FS.readFile(`${folder}/${name}`)}));
}

// A zip of the player's files of the folder.
export async function exportPlayerFiles(module, folder) {
  return makeZip(await playerFiles(module, folder));
}

// Writes the player's files of the zip's bytes into the folder, each stored on its own as it is
// written. Resolves with the names written; throws an Error with a message for the player for
// what it cannot read.
export async function importPlayerFiles(module, folder, bytes) {
  const entries = await readZip(bytes, {wanted: (name) => isPlayerFile(module, name),
                                        bounds: storyBounds(module)});
  const written = [];
  for (const entry of entries) {
    const name = lastName(entry.path);
    module.FS.writeFile(`${folder}/${name}`, entry.bytes);
    written.push(name);
  }
  if (written.length === 0) {
    throw new Error('U ovom zipu nema pozicija ni podesavanja.');
  }
  await new Promise((resolve) => module.vranStorage.whenStored(resolve));
  return written;
}
