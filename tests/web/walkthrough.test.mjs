// Every walkthrough of the bundled story played on the page with real key events: the page's
// message-window lines and console text must be those of `avd run` for the same keys and seed,
// line for line. With a fast clock each, and one of them again in real time; the whole story
// again typed in Cyrillic and with diacritics, to the lines of the plain one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

const walkthroughs = fs.existsSync(h.walkthroughDir)
    ? fs.readdirSync(h.walkthroughDir).filter((name) => name.endsWith('.keys')).sort()
    : [];
// The shortest way to an ending, played in the time a player would take.
const kRealTime = 'band20.keys';
// The whole story, typed in other alphabets.
const kEveryPuzzle = 'full.keys';

// A keys file with the typed text of its lines turned by `turn` (comments and named keys stay).
function typedTextTurned(keys, turn) {
  return keys.split('\n').map((line) => line.startsWith('#') ? line : line.split(/(\{[^}]*\})/)
      .map((part) => part.startsWith('{') ? part : turn(part)).join('')).join('\n');
}

// Plain Latin as a Serbian writes it in Cyrillic: the pairs as one letter, q w x y as they are.
const kCyrillic = [
  ['lj', 'љ'], ['nj', 'њ'], ['dj', 'ђ'], ['dz', 'џ'], ['a', 'а'], ['b', 'б'], ['c', 'ц'],
  ['d', 'д'], ['e', 'е'], ['f', 'ф'], ['g', 'г'], ['h', 'х'], ['i', 'и'], ['j', 'ј'],
  ['k', 'к'], ['l', 'л'], ['m', 'м'], ['n', 'н'], ['o', 'о'], ['p', 'п'], ['r', 'р'],
  ['s', 'с'], ['t', 'т'], ['u', 'у'], ['v', 'в'], ['z', 'з'],
];
function inCyrillic(latin) {
  let text = '';
  for (let at = 0; at < latin.length;) {
    const found = kCyrillic.find(([letters]) => latin.startsWith(letters, at));
    text += found ? found[1] : latin[at];
    at += found ? found[0].length : 1;
  }
  return text;
}

// Plain Latin with the diacritics the stories leave out, every other word in capitals.
function withDiacritics(latin) {
  return latin.split(' ').map((word, index) => {
    const marked = word.replaceAll('dj', 'đ').replaceAll('c', 'č').replaceAll('s', 'š')
        .replaceAll('z', 'ž');
    return index % 2 === 1 ? marked.toUpperCase() : marked;
  }).join(' ');
}

describe('walkthroughs on the page', () => {
  const suite = h.pageSuite({avdFolder: true});

  // Plays the keys file (its typed text turned by `turn`) and compares with `avd run` of it.
  async function playAndCompare(name, parameters, turn = (text) => text) {
    const keysFile = path.join(h.walkthroughDir, name);
    const expected = h.avdRun(suite.avdFolder.play, keysFile);
    const page = await h.startedPage(suite, parameters);
    try {
      const lines = h.keysOfFile(typedTextTurned(fs.readFileSync(keysFile, 'utf8'), turn));
      const typed = await h.typeLines(page, lines, {timeout: 120000});
      // The game ends, or waits for a key after the last one.
      await page.waitForFunction(
          (count) => window.Module.vranPage.over !== null ||
                     window.Module.vran.idleAfterKeys >= count,
          {timeout: 120000}, typed);
      const state = await h.gameState(page);
      assert.deepEqual(state.lines, expected.lines);
      assert.deepEqual(h.consoleLines(state.console), expected.console);
      assert.ok(expected.lines.length > 0);
      if (name === kEveryPuzzle) {
        assert.match(expected.output, /\n= score 108\n/);
      }
    } finally {
      await page.close();
      await page.browserContext().close();
    }
  }

  for (const name of walkthroughs) {
    test(`${name} with a fast clock`,
         {skip: h.skipReason}, () => playAndCompare(name, h.kComparedRun));
  }
  test(`${kRealTime} in real time`,
       {skip: h.skipReason}, () => playAndCompare(kRealTime, h.kRealTimeRun));
  test(`${kEveryPuzzle} typed in Cyrillic`, {skip: h.skipReason},
       () => playAndCompare(kEveryPuzzle, h.kComparedRun, inCyrillic));
  test(`${kEveryPuzzle} typed with diacritics`, {skip: h.skipReason},
       () => playAndCompare(kEveryPuzzle, h.kComparedRun, withDiacritics));
});
