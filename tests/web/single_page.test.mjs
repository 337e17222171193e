// A story as one HTML file (avd page): opened from file://, with no server, it plays its story in
// the play folder of its IFID, its title in the tab; nothing is fetched but the file itself; a
// position saved is there when the file is opened again, kept in the browser's storage.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {before, describe, test} from 'node:test';

import * as h from './harness.mjs';

const kTitle = 'Svetionik u jednom fajlu';

describe('a story as one HTML file', () => {
  const suite = h.pageSuite({work: true});
  let file;
  let ifid;

  before(() => {
    if (h.skipReason) {
      return;
    }
    const source = path.join(suite.work, 'svetionik');
    ifid = h.starterStory(source, {title: kTitle});
    file = path.join(suite.work, 'svetionik.html');
    execFileSync(h.avdProgram, ['page', '--page', h.site, source, file]);
  });

  async function typeLine(page, line) {
    const typed = await page.evaluate(() => window.Module.vran.keysReceived);
    await h.waitForPrompt(page, await h.typeLines(page, h.keysOfFile(`${line}\n`), {typed}));
  }

  test('plays from file:// with nothing but the file, and keeps its positions',
       {skip: h.skipReason}, async () => {
    assert.ok(fs.statSync(file).size < 1 << 20, `${fs.statSync(file).size} bytes`);
    const context = await suite.browser.createBrowserContext();
    const page = await context.newPage();
    const requested = [];
    page.on('request', (request) => requested.push(request.url()));
    const failed = [];
    page.on('requestfailed', (request) => failed.push(request.url()));
    try {
      const url = `${pathToFileURL(file)}?${new URLSearchParams(h.kComparedRun)}`;
      await page.goto(url);
      await h.gameStarted(page);
      await h.atThePrompt(page);
      assert.equal(await page.title(), kTitle);
      assert.equal(await page.evaluate(() => window.Module.FS.cwd()), `/vran/${ifid}`);
      assert.equal((await h.gameState(page)).lines[0], '$Noc je, a more je nemirno.');
      await typeLine(page, 'sever');
      await typeLine(page, 'snimi kula');
      await h.waitUntilStored(page);

      // Opened again: the position saved is there, and loads.
      await page.goto(url);
      await h.gameStarted(page);
      await h.atThePrompt(page);
      await typeLine(page, 'ucitaj kula');
      const lines = (await h.gameState(page)).lines;
      assert.ok(lines.includes('Pozicija ucitana.'), lines.slice(-5).join(' / '));
      assert.deepEqual(failed, []);
      assert.deepEqual(requested.filter((address) => !address.startsWith(pathToFileURL(file).href) &&
                                                     !address.startsWith('data:') &&
                                                     !address.startsWith('blob:')), []);
    } finally {
      await context.close();
    }
  });
});
