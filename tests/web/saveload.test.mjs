// A position saved on the page survives a reload: loading it after the reload gives the
// game what `avd run` shows when it loads the same position without one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';


// Up the attic with the floppy, the suit and the raven; then saved.
const kBefore = ['{Space}', 'pricaj', 'ispitaj novcanik', 'otvori fioku', 'ispitaj krevet',
                 'uzmi disketu', 'otvori ormar', 'obuci odelo', 'istok', 'gore', 'otvori sanduk',
                 'uzmi vrana', 'snimi mansarda'];
const kAfter = ['ucitaj mansarda', 'gledaj', '{F4}'];

// The lines from the last echo of the load command on.
function fromLoad(lines) {
  const at = lines.findLastIndex((line) => line.includes('UCITAJ MANSARDA'));
  assert.ok(at >= 0, 'the load command was never echoed');
  return lines.slice(at);
}

describe('a saved position on the page', () => {
  const suite = h.pageSuite({avdFolder: true});

  test('is loaded again after the page was reloaded', {skip: h.skipReason}, async () => {
    const keysFile = path.join(suite.avdFolder.work, 'saveload.keys');
    fs.writeFileSync(keysFile, [...kBefore, ...kAfter].join('\n') + '\n');
    const expected = fromLoad(h.avdRun(suite.avdFolder.play, keysFile).lines);

    const page = await h.startedPage(suite);
    const typed = await h.typeLines(page, h.keysOfFile(kBefore.join('\n') + '\n'));
    await h.waitForPrompt(page, typed);
    assert.ok((await h.gameState(page)).lines.some((line) => line.includes('Pozicija smiljena.')));
    // Everything the save wrote is in the browser's database before the page goes.
    await h.waitUntilStored(page);

    await page.reload();
    const again = await h.typeLines(page, h.keysOfFile(['{Space}', ...kAfter].join('\n') + '\n'));
    await h.waitForPrompt(page, again);
    const state = await h.gameState(page);
    assert.deepEqual(fromLoad(state.lines), expected);
    assert.ok(expected.some((line) => line.includes('Pozicija ucitana.')));
    await page.browserContext().close();
  });
});
