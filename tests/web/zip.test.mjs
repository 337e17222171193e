// Reading zips as the page reads them: which part of an entry's path names a file, stored and
// deflated entries, what cannot be read, and bounds that hold whatever the headers claim. The
// page's own zips of the player's files read back. Runs in Node alone, without a browser.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {lastName, makeZip as makeStoredZip, readZip} from '../../web/zip.js';
import {kStoryBounds as bounds, makeZip, zipBombs} from './zip_writer.mjs';

const text = (string) => new TextEncoder().encode(string);

test('only the last part of a path names a file, and only a plain one', () => {
  const cases = [
    ['komande.avd', 'komande.avd'],
    ['out/vran4/1obj.avd', '1obj.avd'],
    ['../../vran/play/komande.avd', 'komande.avd'],
    ['..\\..\\poeni.avd', 'poeni.avd'],
    ['/etc/10txt.avd', '10txt.avd'],
    ['KOMANDE.AVD', 'KOMANDE.AVD'],
    ['story/POZ 1', 'POZ 1'],
    ['__MACOSX/._komande.avd', null],
    ['.avd', null],
    ['..', null],
    ['out/', null],
    ['bad\u0001name', null],
  ];
  for (const [path, name] of cases) {
    assert.equal(lastName(path), name, path);
  }
});

test('a zip gives its stored and deflated files, those wanted only, and no folders',
     async () => {
  const long = text('Zzzrrr! '.repeat(500));
  const zip = makeZip([
    {path: 'vran4/', bytes: new Uint8Array()},
    {path: 'vran4/komande.avd', bytes: long, deflate: true},
    {path: 'vran4/poeni.avd', bytes: text('1 2 3')},
    {path: 'vran4/empty.avd', bytes: new Uint8Array(), deflate: true},
    {path: 'vran4/readme.txt', bytes: text('not wanted'), deflate: true},
  ]);
  const entries = await readZip(zip, {wanted: (name) => name.endsWith('.avd'), bounds});
  assert.deepEqual(entries.map((entry) => entry.path),
                   ['vran4/komande.avd', 'vran4/poeni.avd', 'vran4/empty.avd']);
  assert.deepEqual(entries[0].bytes, long);
  assert.deepEqual(entries[1].bytes, text('1 2 3'));
  assert.equal(entries[2].bytes.length, 0);
  assert.equal((await readZip(zip, {bounds})).length, 4);
});

test('a zip with a comment after its end record is read', async () => {
  const zip = makeZip([{path: 'poeni.avd', bytes: text('7')}]);
  const commented = new Uint8Array(zip.length + 5);
  commented.set(zip);
  commented.set(text('hello'), zip.length);
  new DataView(commented.buffer).setUint16(zip.length - 2, 5, true);
  assert.deepEqual((await readZip(commented, {bounds}))[0].bytes, text('7'));
});

test('the page\'s own zips read back as they were written', async () => {
  const files = [{name: 'config.avd', bytes: new Uint8Array([1, 1, 5, 73])},
                 {name: 'POZ 1', bytes: new Uint8Array(244).fill(7)},
                 {name: 'Müller', bytes: text('x')}];
  const entries = await readZip(makeStoredZip(files), {bounds});
  assert.deepEqual(entries.map((entry) => [entry.path, Array.from(entry.bytes)]),
                   files.map((file) => [file.name, Array.from(file.bytes)]));
});

test('what cannot be read is refused with a message', async () => {
  const good = makeZip([{path: 'poeni.avd', bytes: text('points'), deflate: true}]);
  const cut = good.slice(0, 20);
  const damaged = good.slice();
  damaged[41] ^= 0xFF;  // inside the deflated bytes, after the 30-byte header and the name
  const cases = [
    ['not a zip', text('just text, no zip at all, long enough to search'), /nema kraja/],
    ['cut short', cut, /nema kraja/],
    ['damaged', damaged, /raspakovati|ostecen/],
    ['a wrong checksum', makeZip([{path: 'poeni.avd', bytes: text('x'), crc: 1}]), /ostecen/],
    ['encrypted', makeZip([{path: 'poeni.avd', bytes: text('x')}], {encrypted: true}),
     /sifrovan/],
    ['stored, holding more than it claims',
     makeZip([{path: 'poeni.avd', bytes: text('points'), size: 3}]), /ostecen/],
  ];
  for (const [what, bytes, message] of cases) {
    await assert.rejects(readZip(bytes, {bounds}), message, what);
  }
});

test('zip bombs are refused at once, their memory bounded', async () => {
  for (const [what, zip, message] of await zipBombs()) {
    const before = process.memoryUsage().arrayBuffers;
    let peak = before;
    const sampler = setInterval(() => {
      peak = Math.max(peak, process.memoryUsage().arrayBuffers);
    }, 2);
    const start = performance.now();
    await assert.rejects(readZip(zip, {bounds}), message, what);
    const took = performance.now() - start;
    clearInterval(sampler);
    peak = Math.max(peak, process.memoryUsage().arrayBuffers);
    assert.ok(took < 1000, `${what}: ${took.toFixed(0)} ms`);
    assert.ok(peak - before < 64 << 20, `${what}: ${((peak - before) / 1048576).toFixed(1)} MB`);
  }
});
