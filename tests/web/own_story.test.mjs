// A story of one's own on the page: the data files of a story built by avd, chosen as a .zip
// or as a folder, are played in a play folder of their own, as `avd run` plays them; names in
// the zip cannot reach outside that folder, and what cannot be a story is refused before it is
// taken: a story without the engine's files (named), and zip bombs, at once and within bounded
// memory.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, test} from 'node:test';

import * as h from './harness.mjs';
import {makeZip, zipBombs} from './zip_writer.mjs';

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

  // The resident memory of the browser's renderers, in bytes.
  function rendererMemory() {
    let total = 0;
    for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
      try {
        const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
        if (command.includes('--type=renderer') && command.includes(suite.browser.profile)) {
          const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
          total += rss ? Number(rss[1]) * 1024 : 0;
        }
      } catch {
        // a process that ended meanwhile
      }
    }
    return total;
  }

  // Brings the zip's bytes on a page whose story panel is open; resolves with the message shown
  // and the milliseconds it took.
  async function refusal(page, bytes) {
    const file = path.join(suite.work, 'refused.zip');
    fs.writeFileSync(file, bytes);
    const input = await page.$('#story-zip');
    const start = performance.now();
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById('story-error').textContent !== '');
    const took = performance.now() - start;
    const message = await page.$eval('#story-error', (element) => element.textContent);
    await page.$eval('#story-error', (element) => { element.textContent = ''; });
    return {message, took};
  }

  test('what is no story is refused on the page, and the game goes on',
       {skip: h.skipReason}, async () => {
    const story = fs.readdirSync(kStory).filter((name) => name.endsWith('.avd') &&
                                                          name !== 'config.avd');
    const without = (...names) => makeZip(story.filter((name) => !names.includes(name)).map(
        (name) => ({path: name, bytes: fs.readFileSync(path.join(kStory, name))})));
    const cases = [
      ['two files of one name', makeZip([{path: 'a/poeni.avd', bytes: new Uint8Array(1)},
                                         {path: 'b/poeni.avd', bytes: new Uint8Array(1)}]),
       /Dva fajla poeni\.avd/],
      ['no zip', new TextEncoder().encode('not a zip '.repeat(10)), /nije zip/],
      ['no data files', makeZip([{path: 'readme.txt', bytes: new Uint8Array(1)}]),
       /nema fajlova/],
      ['only a data file of its own', makeZip([{path: 'foo.avd', bytes: new Uint8Array(1)}]),
       /nedostaju .*: komande\.avd, objekti\.avd, poeni\.avd, 1spec\.avd, 1room\.avd, 2room\.avd, 3room\.avd, potpis\.avd, pic1\.avd, pic1herc\.avd\.$/],
      ['a story without two of the engine\'s files', without('komande.avd', 'pic1herc.avd'),
       /nedostaju .*: komande\.avd, pic1herc\.avd\.$/],
    ];
    const page = await startedPage();
    await page.click('#own-story');
    for (const [what, bytes, message] of cases) {
      assert.match((await refusal(page, bytes)).message, message, what);
    }
    assert.doesNotMatch(page.url(), /story=own/);
    await page.click('#story-cancel');
    await h.atThePrompt(page);
    await page.browserContext().close();
  });

  test('an own story left incomplete in the storage is refused, and a new start plays VRAN 4',
       {skip: h.skipReason}, async () => {
    const page = await startedPage();
    await page.evaluate(() => {
      window.Module.FS.mkdir('/vran/own');
      window.Module.FS.writeFile('/vran/own/komande.avd', 'k');
    });
    await h.waitUntilStored(page);
    await page.goto(h.pageUrl(suite.site.base, {...h.kComparedRun, story: 'own'}));
    await page.waitForSelector('#over:not([hidden])');
    assert.match(await page.$eval('#console', (element) => element.textContent),
                 /nedostaju .*: objekti\.avd, .*pic1herc\.avd\.$/);
    await Promise.all([page.waitForNavigation(), page.click('#restart')]);
    assert.doesNotMatch(page.url(), /story=own/);
    await h.gameStarted(page);
    await page.browserContext().close();
  });

  test('zip bombs are refused within a second, the browser\'s memory bounded',
       {skip: h.skipReason}, async () => {
    const page = await startedPage();
    await page.click('#own-story');
    for (const [what, bytes, message] of await zipBombs()) {
      const before = rendererMemory();
      let peak = before;
      const sampler = setInterval(() => { peak = Math.max(peak, rendererMemory()); }, 10);
      const refused = await refusal(page, bytes);
      clearInterval(sampler);
      peak = Math.max(peak, rendererMemory());
      assert.match(refused.message, message, what);
      assert.ok(refused.took < 1000, `${what}: ${refused.took.toFixed(0)} ms`);
      assert.ok(peak - before < 256 << 20,
                `${what}: ${((peak - before) / 1048576).toFixed(0)} MB more`);
    }
    assert.doesNotMatch(page.url(), /story=own/);
    await page.browserContext().close();
  });
});
