// The keys the original ignored, on the page as in the window: Ctrl+Z takes back the last
// command that changed the game, with the lines `avd run` shows for {Undo}; PgUp shows earlier
// lines in the message area and PgDn brings back the present as it was. The transcript the page
// offers is `avd run`'s window lines for the same keys, and the screen reader's log holds each
// line once however the player looked back and undid.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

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
      const present = await h.messageArea(page);

      await page.keyboard.press('PageUp');
      await h.waitForPrompt(page, ++typed);
      const back = await h.messageArea(page);
      assert.notEqual(back, present, 'PgUp shows earlier lines');
      await page.keyboard.press('PageDown');
      await h.waitForPrompt(page, ++typed);
      assert.equal(await h.messageArea(page), present, 'PgDn brings back the present');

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

  // A session that looks back and forth and takes back two commands, on the page and in
  // `avd run`: the page after it, and the lines `avd run` shows.
  const kSteps = ['{Space}', 'pricaj', 'ispitaj novcanik', '{PgUp}', '{PgUp}', '{PgDn}',
                  'otvori fioku', '{Undo}', '{Undo}', 'ispitaj krevet'];
  async function playSteps() {
    const keysFile = path.join(suite.avdFolder.work, 'steps.keys');
    fs.writeFileSync(keysFile, kSteps.join('\n') + '\n');
    const expected = h.avdRun(suite.avdFolder.play, keysFile);
    const page = await h.startedPage(suite);
    let typed = 0;
    for (const step of kSteps) {
      if (step === '{Undo}') {
        await h.waitForPrompt(page, typed);
        await page.keyboard.down('Control');
        await page.keyboard.press('z');
        await page.keyboard.up('Control');
        ++typed;
      } else {
        typed = await h.typeLines(page, h.keysOfFile(step + '\n'), {typed});
      }
    }
    await h.waitForPrompt(page, typed);
    return {page, expected};
  }

  test('the transcript to download is avd run\'s window lines for the same keys',
       {skip: h.skipReason}, async () => {
    const {page, expected} = await playSteps();
    try {
      assert.ok(expected.lines.includes('$Vraceno na stanje pre poslednje komande.'));
      const downloads = fs.mkdtempSync(path.join(suite.avdFolder.work, 'downloads-'));
      await page.browserContext().setDownloadBehavior({policy: 'allow', downloadPath: downloads});
      await page.click('#transcript');
      const file = path.join(downloads, 'vran4-zapis.txt');
      for (let tries = 0; tries < 100 && !fs.existsSync(file); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.equal(fs.readFileSync(file, 'latin1'),
                   expected.lines.map((line) => `${line}\n`).join(''));
      assert.match(await page.$eval('#notice', (element) => element.textContent),
                   /vran4-zapis\.txt/);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command',
                   'the keys are the game\'s again');

      // Once the game has ended, the transcript holds its last answer too.
      const endFile = path.join(suite.avdFolder.work, 'steps-end.keys');
      fs.writeFileSync(endFile, [...kSteps, 'kraj'].join('\n') + '\n');
      const ended = h.avdRun(suite.avdFolder.play, endFile);
      await h.typeLines(page, h.keysOfFile('kraj\n'),
                        {typed: await page.evaluate(() => window.Module.vran.keysReceived)});
      await h.waitForEnd(page);
      fs.rmSync(file);
      await page.click('#transcript');
      for (let tries = 0; tries < 100 && !fs.existsSync(file); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.equal(fs.readFileSync(file, 'latin1'),
                   ended.lines.map((line) => `${line}\n`).join(''));
    } finally {
      await page.browserContext().close();
    }
  });

  test('the screen reader\'s log holds each line once after looking back and undoing',
       {skip: h.skipReason}, async () => {
    const {page, expected} = await playSteps();
    try {
      const {shown} = h.expectedLogLines(expected.lines);
      const lines = h.windowEntries(await h.logEntries(page));
      assert.deepEqual(lines.map((entry) => entry.text), shown.map((line) => line.text));
      assert.equal(lines.filter((entry) => /^Vraceno/.test(entry.text)).length, 2);
    } finally {
      await page.browserContext().close();
    }
  });
});
