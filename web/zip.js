// Zip files for the page: read with bounds that hold whatever their headers claim, and written
// (stored, not packed) for the player's files taken home. The bounds are the game's rules of a
// story taken from outside (game_calls.js storyBounds): {file, story, zip}, no entry larger than
// `file`, all of them no more than `story`, no zip of more than `zip` bytes read at all.

// A zip of more entries is not read.
export const kMostEntries = 10000;
// Packed bytes are fed to the inflater this many at a time: deflate makes at most about a
// thousand times as many of them, so what waits to be taken stays a few megabytes.
const kFeedSize = 4096;

// CRC-32 as zip files use it.
let crcTable = null;
export function crc32(bytes) {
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

export function zipError(what) {
  return new Error(`Ovo nije zip koji se moze procitati: ${what}.`);
}

// The last part of an entry's path when it names a plain file: not a folder, not hidden, no
// control characters. Names come from outside, so nothing else of a path is ever used.
export function lastName(path) {
  const name = path.split(/[/\\]/).pop();
  if (name === '' || name.startsWith('.') || /[\u0000-\u001f\u007f]/.test(name)) {
    return null;
  }
  return name;
}

// The arrays one after another in one array of `size` bytes, their length together.
function joined(parts, size) {
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// The bytes a stream's reader gives until its end, or null (the reader cancelled) as soon as
// they are more than `limit`: memory stays near the limit whatever the stream holds.
export async function readAtMost(reader, limit) {
  const chunks = [];
  let size = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) {
      break;
    }
    size += value.length;
    if (size > limit) {
      reader.cancel().catch(() => {});
      return null;
    }
    chunks.push(value);
  }
  return joined(chunks, size);
}

// The deflated bytes inflated, or null as soon as they make more than `limit` bytes. Fed a
// little at a time and read as they come, so memory stays near the limit whatever they hold.
async function inflateBounded(packed, limit) {
  const stream = new DecompressionStream('deflate-raw');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  let stopped = false;
  const feeding = (async () => {
    for (let at = 0; at < packed.length && !stopped; at += kFeedSize) {
      await writer.write(packed.subarray(at, at + kFeedSize));
    }
    if (!stopped) {
      await writer.close();
    }
  })();
  // A damaged stream is told by the reader; a stop aborts the feeding.
  feeding.catch(() => {});
  const bytes = await readAtMost(reader, limit);
  if (bytes === null) {
    stopped = true;
    writer.abort().catch(() => {});
  }
  return bytes;
}

// The end record: the last 22 bytes, or more when the zip has a comment.
function findEnd(view, length) {
  for (let at = length - 22; at >= Math.max(0, length - 22 - 0xFFFF); --at) {
    if (view.getUint32(at, true) === 0x06054B50) {
      return at;
    }
  }
  return -1;
}

// The central directory's records: what each entry claims, where its bytes are.
function readDirectory(bytes, view) {
  const end = findEnd(view, bytes.length);
  if (end < 0) {
    throw zipError('nema kraja');
  }
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  if (count === 0xFFFF || at === 0xFFFFFFFF) {
    throw zipError('zip64');
  }
  if (count > kMostEntries) {
    throw zipError(`ima ${count} fajlova, a najvise ih moze biti ${kMostEntries}`);
  }
  const records = [];
  for (let i = 0; i < count; ++i) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014B50) {
      throw zipError('pokvaren spisak');
    }
    const flags = view.getUint16(at + 8, true);
    const nameLength = view.getUint16(at + 28, true);
    const rawName = bytes.subarray(at + 46, at + 46 + nameLength);
    records.push({
      path: new TextDecoder(flags & 0x800 ? 'utf-8' : 'latin1').decode(rawName),
      flags,
      method: view.getUint16(at + 10, true),
      crc: view.getUint32(at + 16, true),
      packedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      local: view.getUint32(at + 42, true),
    });
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return records;
}

// The entry's packed bytes, after its local header.
function packedBytes(bytes, view, record) {
  const local = record.local;
  if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034B50) {
    throw zipError(`${record.path} nije na svom mestu`);
  }
  const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
  if (start + record.packedSize > bytes.length) {
    throw zipError(`${record.path} je odsecen`);
  }
  return bytes.subarray(start, start + record.packedSize);
}

// The bytes an entry ({path, method, size, crc}) unpacks to from its packed bytes, stored or
// deflated: never more than it claims, and its checksum checked. Throws an Error with a message
// for the player when they are damaged.
export async function unpackEntry(packed, record) {
  let data;
  try {
    data = record.method === 0 ? packed.slice(0, record.size + 1)
                               : await inflateBounded(packed, record.size);
  } catch (error) {
    throw zipError(`${record.path} se ne moze raspakovati`);
  }
  if (data === null || data.length !== record.size || crc32(data) !== record.crc) {
    throw zipError(`${record.path} je ostecen`);
  }
  return data;
}

// The entries ({path, bytes}) of a zip file's bytes whose last name `wanted` takes (every
// plain file's by default): stored or deflated files, no folders. Whatever the headers claim,
// no entry gives more than `bounds.file` bytes and all of them no more than `bounds.story`; what
// claims more is refused before anything is inflated, and an entry that holds more than it
// claims is refused as soon as it has given one byte more. Throws an Error with a message for
// the player for what it cannot read (zip64, encryption, other methods, damage).
export async function readZip(bytes, {wanted = () => true, bounds}) {
  if (bytes.length > bounds.zip) {
    throw zipError('prevelik je');
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const records = readDirectory(bytes, view).filter((record) => {
    const name = lastName(record.path);
    return !record.path.endsWith('/') && name !== null && wanted(name);
  });
  let total = 0;
  for (const record of records) {
    if (record.flags & 1) {
      throw zipError(`${record.path} je sifrovan`);
    }
    if (record.method !== 0 && record.method !== 8) {
      throw zipError(`${record.path} je sazet nepoznatim nacinom`);
    }
    total += record.size;
    if (record.size > bounds.file || total > bounds.story) {
      throw zipError(`${record.path} je prevelik`);
    }
  }
  const entries = [];
  for (const record of records) {
    entries.push({path: record.path,
                  bytes: await unpackEntry(packedBytes(bytes, view, record), record)});
  }
  return entries;
}

// The bytes of a zip of these files ({name, bytes}), stored as they are, names in UTF-8.
export function makeZip(files) {
  const encoder = new TextEncoder();
  const parts = [];
  const central = [];
  let offset = 0;
  for (const file of files) {
    const name = encoder.encode(file.name);
    const fields = (header, at) => {
      const view = new DataView(header.buffer);
      view.setUint16(at, 20, true);  // version needed: 2.0
      view.setUint16(at + 2, 0x800, true);  // UTF-8 name
      view.setUint16(at + 4, 0, true);  // stored
      view.setUint16(at + 8, 0x21, true);  // 1980-01-01, the earliest date a zip can hold
      view.setUint32(at + 10, crc32(file.bytes), true);
      view.setUint32(at + 14, file.bytes.length, true);
      view.setUint32(at + 18, file.bytes.length, true);
      view.setUint16(at + 22, name.length, true);
    };
    const local = new Uint8Array(30);
    new DataView(local.buffer).setUint32(0, 0x04034B50, true);
    fields(local, 4);
    const record = new Uint8Array(46);
    const recordView = new DataView(record.buffer);
    recordView.setUint32(0, 0x02014B50, true);
    recordView.setUint16(4, 20, true);  // made by version 2.0
    fields(record, 6);
    recordView.setUint32(42, offset, true);
    parts.push(local, name, file.bytes);
    central.push(record, name);
    offset += local.length + name.length + file.bytes.length;
  }
  const directorySize = central.reduce((sum, part) => sum + part.length, 0);
  const end = new Uint8Array(22);
  const endView = new DataView(end.buffer);
  endView.setUint32(0, 0x06054B50, true);
  endView.setUint16(8, files.length, true);
  endView.setUint16(10, files.length, true);
  endView.setUint32(12, directorySize, true);
  endView.setUint32(16, offset, true);
  const all = [...parts, ...central, end];
  return joined(all, all.reduce((sum, part) => sum + part.length, 0));
}
