// A story of the player's own for the page: its data files read from a chosen folder or a .zip
// within bounds, staged in memory, checked by the game, and taken into a play folder of its own
// as any story is refreshed into one.
import {isStoryFile, textResult, withTexts} from './game_calls.js';
import {kLargestEntry, kLargestTotal, lastName, readZip} from './zip.js';

// The files are staged here, outside the storage, until the game has checked them.
const kStaging = '/staging';

// The entries of files chosen from a folder (a FileList of a directory input) whose names
// `wanted` takes, read within the zip's bounds.
export async function readFolder(fileList, wanted = () => true) {
  const entries = [];
  let total = 0;
  for (const file of fileList) {
    const path = file.webkitRelativePath || file.name;
    const name = lastName(path);
    if (name === null || !wanted(name)) {
      continue;
    }
    total += file.size;
    if (file.size > kLargestEntry || total > kLargestTotal) {
      throw new Error(`${path} je prevelik.`);
    }
    entries.push({path, bytes: new Uint8Array(await file.arrayBuffer())});
  }
  return entries;
}

// The entries of a zip file, read within bounds, the story's data files only.
export function readStoryZip(module, bytes) {
  return readZip(bytes, {wanted: (name) => isStoryFile(module, name)});
}

// Only the last part of each entry's path names a file, so nothing is written outside the
// staging folder; two entries of one name are refused.
function stage(fs, entries) {
  if (fs.analyzePath(kStaging).exists) {
    for (const name of fs.readdir(kStaging)) {
      if (name !== '.' && name !== '..') {
        fs.unlink(`${kStaging}/${name}`);
      }
    }
  } else {
    fs.mkdir(kStaging);
  }
  const seen = new Map();
  for (const entry of entries) {
    const name = lastName(entry.path);
    if (name === null) {
      continue;
    }
    if (seen.has(name)) {
      throw new Error(`Dva fajla ${name}: ${seen.get(name)} i ${entry.path}`);
    }
    seen.set(name, entry.path);
    fs.writeFile(`${kStaging}/${name}`, entry.bytes);
  }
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
}

