// The keys the original ignored, on the page as in the window: Ctrl+Z takes back the last
// command that changed the game, with the lines `avd run` shows for {Undo}; PgUp shows earlier
// lines in the message area and PgDn brings back the present as it was.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

// A digest of the message area on the canvas (which has the game's own size), once the page
// has painted what the game drew before it waited.
async function messageArea(page) {
  await page.evaluate(() => new Promise(
      (painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(36, 150, 568, 132).data;
    let digest = 0;
    for (let i = 0; i < pixels.length; ++i) {
      digest = (digest * 31 + pixels[i]) >>> 0;
    }
    return digest;
  });
}

describe('the session keys on the page', () => {
  const suite = h.pageSuite({avdFolder: true});

  test('Ctrl+Z undoes and PgUp looks back', {skip: h.skipReason}, async () => {
    const commands = ['pricaj', 'ispitaj novcanik', 'otvori fioku', 'ispitaj krevet'];
    const keysFile = path.join(suite.avdFolder.work, 'session.keys');
    fs.writeFileSync(keysFile, ['{Space}', ...commands, '{Undo}', 'gledaj'].join('\n') + '\n');
    const expected = h.avdRun(suite.avdFolder.play, keysFile);
    assert.ok(expected.lines.includes('$Vraceno na stanje pre poslednje komande.'));

    const page = await h.startedPage(suite);
    try {
      let typed = await h.typeLines(page, h.keysOfFile(['{Space}', ...commands].join('\n') + '\n'));
      await h.waitForPrompt(page, typed);
      const present = await messageArea(page);

      await page.keyboard.press('PageUp');
      await h.waitForPrompt(page, ++typed);
      const back = await messageArea(page);
      assert.notEqual(back, present, 'PgUp shows earlier lines');
      await page.keyboard.press('PageDown');
      await h.waitForPrompt(page, ++typed);
      assert.equal(await messageArea(page), present, 'PgDn brings back the present');

      await page.keyboard.down('Control');
      await page.keyboard.press('z');
      await page.keyboard.up('Control');
      typed = await h.typeLines(page, h.keysOfFile('gledaj\n'), {typed: typed + 1});
      await h.waitForPrompt(page, typed);
      const state = await h.gameState(page);
      assert.deepEqual(state.lines, expected.lines);
    } finally {
      await page.close();
      await page.browserContext().close();
    }
  });
});
