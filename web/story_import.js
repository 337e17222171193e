// A story of the player's own for the page: its data files read from a chosen folder or a .zip,
// checked, and put into a play folder of its own.

// A file of a story as the page takes it: a plain name ("komande.avd") and its bytes.
// Names come from outside (a zip, a folder): only the last part of a path is taken, and only a
// plain data-file name, so nothing is written outside the story's play folder.
const kDataFileName = /^[A-Za-z0-9_][A-Za-z0-9_-]*\.avd$/i;
const kSettingsFileName = 'config.avd';
const kLargestFile = 16 << 20;
const kLargestStory = 64 << 20;

// The data-file name of an entry's path, or null for a path that brings none (a folder, a
// hidden file, another kind of file, the settings, which are the player's own).
export function storyFileName(path) {
  const name = path.split(/[/\\]/).pop();
  if (!kDataFileName.test(name) || name.toLowerCase() === kSettingsFileName) {
    return null;
  }
  return name;
}

// The story's files among the entries ({path, bytes}); throws an Error with a message for the
// player when they hold none, or two files of one name.
export function pickStoryFiles(entries) {
  const files = [];
  const seen = new Map();
  for (const entry of entries) {
    const name = storyFileName(entry.path);
    if (name === null) {
      continue;
    }
    const key = name.toLowerCase();
    if (seen.has(key)) {
      throw new Error(`Dva fajla ${name}: ${seen.get(key)} i ${entry.path}`);
    }
    seen.set(key, entry.path);
    // DOS names know no case: the game opens its files by their small-letter names.
    files.push({name: key, bytes: entry.bytes});
  }
  if (files.length === 0) {
    throw new Error('Tu nema fajlova price (*.avd).');
  }
  return files;
}

// CRC-32 as zip files use it.
let crcTable = null;
function crc32(bytes) {
  if (crcTable === null) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) {
        c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      }
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) {
    crc = crcTable[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  }
  return (crc ^ 0xFFFFFFFF) >>> 0;
}

async function inflateRaw(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

function zipError(what) {
  return new Error(`Ovo nije zip koji se moze procitati: ${what}.`);
}

// The entries ({path, bytes}) of a zip file's bytes: stored or deflated files, no folders.
// Throws an Error for what it cannot read (zip64, encryption, other methods, damage).
export async function readZip(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  // The end record is the last 22 bytes, or more when the zip has a comment.
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - 22 - 0xFFFF); --at) {
    if (view.getUint32(at, true) === 0x06054B50) {
      end = at;
      break;
    }
  }
  if (end < 0) {
    throw zipError('nema kraja');
  }
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  if (count === 0xFFFF || at === 0xFFFFFFFF) {
    throw zipError('zip64');
  }
  const entries = [];
  let total = 0;
  for (let i = 0; i < count; ++i) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014B50) {
      throw zipError('pokvaren spisak');
    }
    const flags = view.getUint16(at + 8, true);
    const method = view.getUint16(at + 10, true);
    const crc = view.getUint32(at + 16, true);
    const packedSize = view.getUint32(at + 20, true);
    const size = view.getUint32(at + 24, true);
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    const rawName = bytes.subarray(at + 46, at + 46 + nameLength);
    const path = new TextDecoder(flags & 0x800 ? 'utf-8' : 'latin1').decode(rawName);
    at += 46 + nameLength + extraLength + commentLength;
    if (path.endsWith('/')) {
      continue;
    }
    if (flags & 1) {
      throw zipError(`${path} je sifrovan`);
    }
    if (method !== 0 && method !== 8) {
      throw zipError(`${path} je sazet nepoznatim nacinom`);
    }
    total += size;
    if (size > kLargestFile || total > kLargestStory) {
      throw zipError(`${path} je prevelik`);
    }
    if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034B50) {
      throw zipError(`${path} nije na svom mestu`);
    }
    const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    if (start + packedSize > bytes.length) {
      throw zipError(`${path} je odsecen`);
    }
    const packed = bytes.subarray(start, start + packedSize);
    let data;
    try {
      data = method === 0 ? packed.slice() : await inflateRaw(packed);
    } catch (error) {
      throw zipError(`${path} se ne moze raspakovati`);
    }
    if (data.length !== size || crc32(data) !== crc) {
      throw zipError(`${path} je ostecen`);
    }
    entries.push({path, bytes: data});
  }
  return entries;
}

// The entries of files chosen from a folder (a FileList of a directory input).
export async function readFolder(fileList) {
  const entries = [];
  for (const file of fileList) {
    if (file.size > kLargestFile) {
      continue;
    }
    entries.push({path: file.webkitRelativePath || file.name,
                  bytes: new Uint8Array(await file.arrayBuffer())});
  }
  return entries;
}

// Puts the story's files into `folder` of the emscripten file system `fs`: the files of the
// story brought there before are removed first (their names are kept in `folder` + ".files"),
// the player's settings and saved positions stay.
export function installStory(fs, folder, files) {
  const listFile = `${folder}.files`;
  if (!fs.analyzePath(folder).exists) {
    fs.mkdir(folder);
  }
  if (fs.analyzePath(listFile).exists) {
    for (const name of fs.readFile(listFile, {encoding: 'utf8'}).split('\n')) {
      if (storyFileName(name) === name && fs.analyzePath(`${folder}/${name}`).exists) {
        fs.unlink(`${folder}/${name}`);
      }
    }
  }
  for (const file of files) {
    fs.writeFile(`${folder}/${file.name}`, file.bytes);
  }
  fs.writeFile(listFile, files.map((file) => file.name).join('\n'));
}
