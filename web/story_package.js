// Story packages on the page: the bytes of one asked for at its address (the page's own origin,
// or another that allows it by CORS), its records checked and its entries named by the game,
// each unzipped within the game's bounds and staged as a folder for the game to read.
import {packageEntries} from './game_calls.js';
import {lastName, readAtMost, unpackEntry} from './zip.js';

// The files are staged here, outside the storage, until the game has checked them.
export const kStaging = '/staging';

// Asks for the story package at `address` (relative to the page) at once, so that it travels
// while the game loads; resolves with the response, or rejects with the player's words.
export function requestStory(address) {
  let url;
  try {
    url = new URL(address, location.href);
  } catch {
    return Promise.reject(new Error(`Ovo nije adresa price: ${address}.`));
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') {
    return Promise.reject(new Error(
        `Adresa price mora da pocne sa http: ili https:, a ne sa ${url.protocol} (${address}).`));
  }
  // Another origin's bytes are read only when it allows it (CORS); no cookies go there.
  return fetch(url, {mode: 'cors', credentials: 'same-origin'}).then((response) => {
    if (!response.ok) {
      throw new Error(`Prica sa adrese ${url} se ne moze ucitati: server odgovara ` +
                      `${response.status}.`);
    }
    return response;
  }, () => {
    throw new Error(`Prica sa adrese ${url} se ne moze ucitati: adresa nije dostupna ili ne ` +
                    'dozvoljava da je cita ova strana.');
  });
}

// The bytes of the response, read no further than `largest` bytes.
export async function receiveStory(requested, largest) {
  const response = await requested;
  const tooLarge = () => new Error(`Prica sa adrese ${response.url} je prevelika: paket price ` +
                                   `ima najvise ${largest} bajtova.`);
  if (Number(response.headers.get('Content-Length')) > largest) {
    throw tooLarge();
  }
  const bytes = await readAtMost(response.body.getReader(), largest);
  if (bytes === null) {
    throw tooLarge();
  }
  return bytes;
}

// Puts the entries into the staging folder, emptied first, and returns its path. Only the last
// part of each entry's path names a file, so nothing is written outside the staging folder; two
// entries of one name are refused.
export function stage(fs, entries) {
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
  return kStaging;
}

// Unzips the story package's bytes into the staging folder, once the game has found its records
// sound; resolves with the folder, or rejects with the player's words for what is wrong.
export async function stagePackage(module, bytes) {
  const entries = [];
  for (const record of packageEntries(module, bytes)) {
    const packed = bytes.subarray(record.offset, record.offset + record.packedSize);
    entries.push({path: record.path, bytes: await unpackEntry(packed, record)});
  }
  return stage(module.FS, entries);
}
