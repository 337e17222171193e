// A story of the player's own for the page: a story package kept in the storage once the game
// has checked it, or the data files of a chosen folder or a .zip read within the game's bounds,
// staged in memory, checked by the game, and taken into a play folder of its own as any story is
// refreshed into one.
import {isStoryFile, stagedPackageProblem, storyBounds, textResult, withTexts}
    from './game_calls.js';
import {kStaging, stage, stagePackage} from './story_package.js';
import {lastName, readZip} from './zip.js';

// The own story when it came as a story package, kept whole in the storage; the game plays it
// in the play folder of its IFID.
export const kOwnPackage = '/vran/own.vran';

// The entries of files chosen from a folder (a FileList of a directory input) whose names
// `wanted` takes, read within the game's bounds.
export async function readFolder(module, fileList, wanted = () => true) {
  const bounds = storyBounds(module);
  const entries = [];
  let total = 0;
  for (const file of fileList) {
    const path = file.webkitRelativePath || file.name;
    const name = lastName(path);
    if (name === null || !wanted(name)) {
      continue;
    }
    total += file.size;
    if (file.size > bounds.file || total > bounds.story) {
      throw new Error(`${path} je prevelik.`);
    }
    entries.push({path, bytes: new Uint8Array(await file.arrayBuffer())});
  }
  return entries;
}

// The entries of a zip file, read within bounds, the story's data files only.
export function readStoryZip(module, bytes) {
  return readZip(bytes, {wanted: (name) => isStoryFile(module, name), bounds: storyBounds(module)});
}


// Checks the entries as a story and takes them into the own play folder; throws an Error with
// a message for the player when they are no story the game can play (the missing engine files
// named) or cannot be taken.
export function takeStory(module, entries) {
  stage(module.FS, entries);
  const problem = withTexts(module, [kStaging], (staged) => textResult(
      module, (out, capacity) => module._vran_staged_story_problem(staged, out, capacity)));
  if (problem.text !== '') {
    throw new Error(problem.text);
  }
  const taken = withTexts(module, [kStaging], (staged) => textResult(
      module, (out, capacity) => module._vran_take_staged_story(staged, out, capacity)));
  if (taken.text !== '') {
    throw new Error(`Prica se ne moze uzeti: ${taken.text}`);
  }
  if (module.FS.analyzePath(kOwnPackage).exists) {
    module.FS.unlink(kOwnPackage);
  }
}

// Checks the bytes as a story package the game can play and keeps them as the own story; throws
// an Error with the game's words for what is wrong.
export async function takePackage(module, bytes) {
  const problem = stagedPackageProblem(module, await stagePackage(module, bytes));
  if (problem !== '') {
    throw new Error(problem);
  }
  module.FS.writeFile(kOwnPackage, bytes);
}

