// The page's storage: each file kept on its own, so tabs of one browser keep each other's
// positions and settings and load what another saved; the player's files taken home as one zip
// and brought back in another browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

// A page of the context with the bundled story started, at its prompt.
async function tab(suite, context) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(h.pageUrl(suite.site.base, h.kComparedRun));
  await page.waitForFunction(() => window.Module?.vran?.screenOpen);
  await h.atThePrompt(page);
  return page;
}

// Types the line in the tab (brought to the front, where the page runs its frames) and waits
// until the game took it and what it wrote is stored.
async function typeLine(page, line) {
  await page.bringToFront();
  const typed = await page.evaluate(() => window.Module.vran.keysReceived);
  const after = await h.typeLines(page, h.keysOfFile(`${line}\n`), {typed});
  await h.waitForPrompt(page, after);
  await h.waitUntilStored(page);
}

// The window's lines from the last echo of the command on.
async function answerTo(page, command) {
  const lines = (await h.gameState(page)).lines;
  return lines.slice(lines.findLastIndex((line) => line === `$ <${command.toUpperCase()}>`));
}

// The player's files of the bundled story's play folder: no story file (its data files, its
// record), nothing hidden.
function storedNames(page) {
  return page.evaluate(() => window.Module.FS.readdir('/vran/play').filter(
      (name) => !name.startsWith('.') && !name.endsWith('.avd') && name !== 'story.iFiction')
      .sort());
}

describe('the page\'s storage', () => {
  const suite = h.pageSuite({work: true});

  test('three tabs saving in turn keep every position and the settings',
       {skip: h.skipReason}, async () => {
    const context = await suite.browser.createBrowserContext();
    const tabs = [];
    for (let index = 0; index < 3; ++index) {
      tabs.push(await tab(suite, context));
    }
    const names = ['prvi', 'drugi', 'treci'];
    for (const round of [1, 2]) {
      for (const [index, page] of tabs.entries()) {
        await typeLine(page, `snimi ${names[index]}${round}`);
        const command = `snimi ${names[index]}${round}`;
        assert.equal((await answerTo(page, command))[1], 'Pozicija smiljena.', command);
      }
    }
    // The second tab's new settings stay while the others save.
    await tabs[1].bringToFront();
    await tabs[1].click('#change-settings');
    await h.answerSettings(tabs[1], {...h.kDefaults, name: 'Drugi'});
    await h.waitUntilStored(tabs[1]);
    const settings = await h.readPageFile(tabs[1], '/vran/play/config.avd');
    await typeLine(tabs[2], 'snimi treci3');
    await typeLine(tabs[0], 'snimi prvi3');

    // Each tab loads what another saved.
    for (const [page, command] of [[tabs[0], 'ucitaj treci3'], [tabs[2], 'ucitaj drugi2']]) {
      await typeLine(page, command);
      assert.equal((await answerTo(page, command))[1], 'Pozicija ucitana.', command);
    }

    const fresh = await tab(suite, context);
    await fresh.bringToFront();
    assert.deepEqual(await storedNames(fresh),
                     ['DRUGI1', 'DRUGI2', 'PRVI1', 'PRVI2', 'PRVI3', 'TRECI1', 'TRECI2', 'TRECI3']);
    assert.deepEqual(await h.readPageFile(fresh, '/vran/play/config.avd'), settings);
    await context.close();
  });

  test('the player\'s files go home as one zip and come back in another browser',
       {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite, h.kComparedRun, {...h.kDefaults, name: 'Putnik'});
    await h.atThePrompt(page);
    await typeLine(page, 'istok');
    await typeLine(page, 'snimi hodnik');
    const downloads = fs.mkdtempSync(path.join(suite.work, 'downloads-'));
    await page.browserContext().setDownloadBehavior({policy: 'allow', downloadPath: downloads});
    await page.click('#export');
    const zipPath = path.join(downloads, 'vran4-pozicije.zip');
    for (let tries = 0; tries < 100 && !fs.existsSync(zipPath); ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.match(await page.$eval('#notice', (element) => element.textContent),
                 /vran4-pozicije\.zip/);
    const settings = await h.readPageFile(page, '/vran/play/config.avd');
    const position = await h.readPageFile(page, '/vran/play/HODNIK');
    await page.browserContext().close();

    const other = await h.startedPage(suite);
    await h.atThePrompt(other);
    await (await other.$('#import-file')).uploadFile(zipPath);
    await other.waitForFunction(
        () => /Uneto/.test(document.getElementById('notice').textContent));
    assert.match(await other.$eval('#notice', (element) => element.textContent),
                 /Uneto: HODNIK, config\.avd\./);
    assert.deepEqual(await h.readPageFile(other, '/vran/play/config.avd'), settings);
    assert.deepEqual(await h.readPageFile(other, '/vran/play/HODNIK'), position);
    await typeLine(other, 'ucitaj hodnik');
    assert.equal((await answerTo(other, 'ucitaj hodnik'))[1], 'Pozicija ucitana.');
    await h.waitUntilStored(other);
    await other.reload();
    await other.waitForFunction(() => window.Module?.vran?.screenOpen);
    assert.deepEqual(await h.readPageFile(other, '/vran/play/HODNIK'), position);
    await other.browserContext().close();
  });
});
