// Zip files for the tests: entries stored or deflated, with the names given, however odd, and
// sizes they claim whatever they hold.
import {once} from 'node:events';
import zlib from 'node:zlib';

import {kMostEntries} from '../../web/zip.js';

// The bounds of a story the game gives the page (play/story_files.h, package/package_rules.h):
// 16 MiB a file, 64 MiB all of them, a package's file 1 MiB more.
export const kStoryBounds = {file: 16 << 20, story: 64 << 20, zip: 65 << 20};

// Raw deflated bytes of `count` zero bytes, made a megabyte at a time.
export async function deflatedZeros(count) {
  const deflate = zlib.createDeflateRaw({level: 9});
  const chunks = [];
  deflate.on('data', (chunk) => chunks.push(chunk));
  const ended = once(deflate, 'end');
  const block = Buffer.alloc(1 << 20);
  for (let left = count; left > 0; left -= block.length) {
    if (!deflate.write(left >= block.length ? block : block.subarray(0, left))) {
      await once(deflate, 'drain');
    }
  }
  deflate.end();
  await ended;
  return Buffer.concat(chunks);
}

// The fields that an entry's local header and its central directory record both hold, in the
// same order from "version needed" to the name's length; written from `at` on.
function writeEntryFields(header, at, fields) {
  header.writeUInt16LE(20, at);  // version needed: 2.0
  header.writeUInt16LE(fields.flags, at + 2);
  header.writeUInt16LE(fields.method, at + 4);
  // The time and date of the change (at + 6, at + 8) stay 0.
  header.writeUInt32LE(fields.crc, at + 10);
  header.writeUInt32LE(fields.packedSize, at + 14);
  header.writeUInt32LE(fields.size, at + 18);
  header.writeUInt16LE(fields.nameLength, at + 22);
}

// Bytes of a zip of entries {path, bytes, deflate, crc, packed, size}: `crc` stands in the zip
// instead of the bytes' own; `packed` is deflated bytes taken as they are (no `bytes` then), and
// `size` the size the entry claims instead of its own; `encrypted` marks every entry as
// encrypted.
export function makeZip(entries, {encrypted = false} = {}) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const entry of entries) {
    const name = Buffer.from(entry.path, 'utf8');
    const bytes = Buffer.from(entry.bytes ?? []);
    const packed = entry.packed ?? (entry.deflate ? zlib.deflateRawSync(bytes) : bytes);
    const fields = {
      flags: 0x800 | (encrypted ? 1 : 0),  // UTF-8 names
      method: entry.deflate || entry.packed ? 8 : 0,
      crc: entry.crc ?? zlib.crc32(bytes),
      packedSize: packed.length,
      size: entry.size ?? bytes.length,
      nameLength: name.length,
    };
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034B50, 0);
    writeEntryFields(local, 4, fields);
    locals.push(local, name, packed);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014B50, 0);
    central.writeUInt16LE(20, 4);  // made by version 2.0
    writeEntryFields(central, 6, fields);
    central.writeUInt32LE(offset, 42);
    centrals.push(central, name);
    offset += local.length + name.length + packed.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054B50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return new Uint8Array(Buffer.concat([...locals, directory, end]));
}

// Zips that claim little and hold much, or claim much, each with what refuses it: [what, zip
// bytes, message].
export async function zipBombs() {
  const gigabyte = await deflatedZeros(1 << 30);
  const megabyte = await deflatedZeros(1 << 20);
  return [
    ['one entry claiming 100 bytes and holding a gigabyte',
     makeZip([{path: 'komande.avd', packed: gigabyte, size: 100}]), /komande\.avd je ostecen/],
    ['one entry claiming the largest size and holding a gigabyte',
     makeZip([{path: 'komande.avd', packed: gigabyte, size: kStoryBounds.file}]),
     /komande\.avd je ostecen/],
    ['one entry claiming more than the largest size',
     makeZip([{path: 'komande.avd', packed: megabyte, size: kStoryBounds.file + 1}]), /prevelik/],
    ['many entries, a megabyte each, more than the whole story may hold',
     makeZip(Array.from({length: 100}, (_, index) =>
         ({path: `${index + 1}obj.avd`, packed: megabyte, size: 1 << 20}))), /prevelik/],
    ['many entries claiming a few bytes each and holding a megabyte',
     makeZip(Array.from({length: 1000}, (_, index) =>
         ({path: `${index + 1}obj.avd`, packed: megabyte, size: 10}))), /ostecen/],
    ['more entries than a story has', makeZip(Array.from({length: kMostEntries + 1}, (_, index) =>
         ({path: `${index}.avd`, bytes: new Uint8Array()}))), /najvise/],
  ];
}

