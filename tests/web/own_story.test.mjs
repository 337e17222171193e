// A story of one's own on the page: the data files of a story built by avd, chosen as a .zip
// or as a folder, are played in a play folder of their own, as `avd run` plays them; names in
// the zip cannot reach outside that folder, and what cannot be a story is refused.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, test} from 'node:test';

import * as h from './harness.mjs';
import {makeZip} from './zip_writer.mjs';

const kStory = path.join(h.hostBuild, 'fixtures/mini');

describe('a story of one\'s own', () => {
  const suite = h.pageSuite({avdFolder: true, work: true});
  let expected;

  before(() => {
    if (h.skipReason) {
      return;
    }
    // The story with the player's settings, as the page plays it.
    const play = path.join(suite.work, 'play');
    fs.cpSync(kStory, play, {recursive: true});
    fs.copyFileSync(path.join(suite.avdFolder.play, 'config.avd'), path.join(play, 'config.avd'));
    expected = h.avdRun(play, path.join(kStory, 'walkthrough.keys'));
  });

  // A page with the player's settings given, the bundled story started.
  async function startedPage() {
    const page = await h.startedPage(suite);
    await page.waitForFunction(() => window.Module.vran.screenOpen);
    return page;
  }

  async function bring(page, input, ...files) {
    await page.click('#own-story');
    await page.waitForSelector('#story:not([hidden])');
    const chooser = await page.$(input);
    await Promise.all([page.waitForNavigation(), chooser.uploadFile(...files)]);
    assert.match(page.url(), /story=own/);
  }

  async function playsTheStory(page) {
    const keys = h.keysOfFile(fs.readFileSync(path.join(kStory, 'walkthrough.keys'), 'utf8'));
    await h.typeLines(page, keys);
    await h.waitForEnd(page);
    const state = await h.gameState(page);
    assert.deepEqual(state.lines, expected.lines);
    assert.equal(await page.evaluate(() => window.Module.FS.cwd()), '/vran/own');
  }

  test('a .zip is played in its own folder, its names kept inside it',
       {skip: h.skipReason}, async () => {
    const bundledCommands = fs.readFileSync(path.join(h.storyDir, 'komande.avd'));
    const entries = [{path: 'mini/', bytes: new Uint8Array()},
                     {path: 'mini/config.avd', bytes: new Uint8Array(15)},
                     {path: '__MACOSX/mini/._poeni.avd', bytes: new Uint8Array(4)},
                     {path: 'mini/walkthrough.keys', bytes: new Uint8Array(3)}];
    for (const [index, name] of fs.readdirSync(kStory).entries()) {
      if (!name.endsWith('.avd') || name === 'config.avd') {
        continue;
      }
      // The commands' list reaches for the bundled play folder: it lands in the own one.
      const entryPath = name === 'komande.avd' ? '../../vran/play/komande.avd' : `mini/${name}`;
      entries.push({path: entryPath, bytes: fs.readFileSync(path.join(kStory, name)),
                    deflate: index % 2 === 0});
    }
    const zip = path.join(suite.work, 'mini.zip');
    fs.writeFileSync(zip, makeZip(entries));

    const page = await startedPage();
    await bring(page, '#story-zip', zip);
    await playsTheStory(page);
    assert.deepEqual(Buffer.from(await h.readPageFile(page, '/vran/play/komande.avd')),
                     bundledCommands);
    // The player's settings, not the zip's empty ones.
    assert.deepEqual(await h.readPageFile(page, '/vran/own/config.avd'),
                     await h.readPageFile(page, '/vran/play/config.avd'));
    await page.browserContext().close();
  });

  test('a folder is played in the own folder', {skip: h.skipReason}, async () => {
    const page = await startedPage();
    await bring(page, '#story-folder', kStory);
    await playsTheStory(page);
    await page.browserContext().close();
  });

  test('what is no story is refused on the page, and the game goes on',
       {skip: h.skipReason}, async () => {
    const cases = [
      ['two files of one name', makeZip([{path: 'a/poeni.avd', bytes: new Uint8Array(1)},
                                         {path: 'b/poeni.avd', bytes: new Uint8Array(1)}]),
       /Dva fajla poeni\.avd/],
      ['no zip', new TextEncoder().encode('not a zip '.repeat(10)), /nije zip/],
      ['no data files', makeZip([{path: 'readme.txt', bytes: new Uint8Array(1)}]),
       /nema fajlova/],
    ];
    const page = await startedPage();
    await page.click('#own-story');
    for (const [what, bytes, message] of cases) {
      const file = path.join(suite.work, 'refused.zip');
      fs.writeFileSync(file, bytes);
      await (await page.$('#story-zip')).uploadFile(file);
      await page.waitForFunction(() => document.getElementById('story-error').textContent !== '');
      assert.match(await page.$eval('#story-error', (element) => element.textContent), message,
                   what);
      await page.$eval('#story-error', (element) => { element.textContent = ''; });
    }
    assert.doesNotMatch(page.url(), /story=own/);
    await page.click('#story-cancel');
    await h.atThePrompt(page);
    await page.browserContext().close();
  });
});
