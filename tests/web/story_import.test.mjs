// Reading a story of one's own: which names of a zip or a folder make data files, and zips as
// the page reads them. Runs in Node alone, without a browser.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {pickStoryFiles, readZip, storyFileName} from '../../web/story_import.js';
import {makeZip} from './zip_writer.mjs';

const text = (string) => new TextEncoder().encode(string);

test('only the last part of a path names a file, and only a plain data file', () => {
  const cases = [
    ['komande.avd', 'komande.avd'],
    ['out/vran4/1obj.avd', '1obj.avd'],
    ['../../vran/play/komande.avd', 'komande.avd'],
    ['..\\..\\poeni.avd', 'poeni.avd'],
    ['/etc/10txt.avd', '10txt.avd'],
    ['KOMANDE.AVD', 'KOMANDE.AVD'],
    ['config.avd', null],
    ['story/Config.AVD', null],
    ['__MACOSX/._komande.avd', null],
    ['.avd', null],
    ['..', null],
    ['out/', null],
    ['readme.txt', null],
    ['komande.avd.bak', null],
    ['ko mande.avd', null],
  ];
  for (const [path, name] of cases) {
    assert.equal(storyFileName(path), name, path);
  }
});

test('the story files are picked by small-letter names; two of one name are refused', () => {
  const files = pickStoryFiles([
    {path: 'a/KOMANDE.AVD', bytes: text('k')},
    {path: 'a/readme.txt', bytes: text('r')},
    {path: 'a/config.avd', bytes: text('c')},
  ]);
  assert.deepEqual(files.map((file) => file.name), ['komande.avd']);
  assert.throws(() => pickStoryFiles([{path: 'a/poeni.avd', bytes: text('1')},
                                      {path: 'b/POENI.avd', bytes: text('2')}]),
                /Dva fajla/);
  assert.throws(() => pickStoryFiles([{path: 'readme.txt', bytes: text('r')}]), /\*\.avd/);
});

test('a zip gives its stored and deflated files and leaves out its folders', async () => {
  const long = text('Zzzrrr! '.repeat(500));
  const zip = makeZip([
    {path: 'vran4/', bytes: new Uint8Array()},
    {path: 'vran4/komande.avd', bytes: long, deflate: true},
    {path: 'vran4/poeni.avd', bytes: text('1 2 3')},
    {path: 'vran4/empty.avd', bytes: new Uint8Array(), deflate: true},
  ]);
  const entries = await readZip(zip);
  assert.deepEqual(entries.map((entry) => entry.path),
                   ['vran4/komande.avd', 'vran4/poeni.avd', 'vran4/empty.avd']);
  assert.deepEqual(entries[0].bytes, long);
  assert.deepEqual(entries[1].bytes, text('1 2 3'));
  assert.equal(entries[2].bytes.length, 0);
});

test('a zip with a comment after its end record is read', async () => {
  const zip = makeZip([{path: 'poeni.avd', bytes: text('7')}]);
  const commented = new Uint8Array(zip.length + 5);
  commented.set(zip);
  commented.set(text('hello'), zip.length);
  new DataView(commented.buffer).setUint16(zip.length - 2, 5, true);
  assert.deepEqual((await readZip(commented))[0].bytes, text('7'));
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
  ];
  for (const [what, bytes, message] of cases) {
    await assert.rejects(readZip(bytes), message, what);
  }
});
