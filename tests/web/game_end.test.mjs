// When the game ends with text on its console (the farewell of the quit word, a runtime
// error), the page shows that text as `avd run` writes it, with a button that starts again.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';
import {makeZip} from './zip_writer.mjs';


describe('the end of the game on the page', () => {
  const suite = h.pageSuite({avdFolder: true, work: true});

  async function shownText(page) {
    await page.waitForSelector('#over:not([hidden])');
    return page.$eval('#console', (element) => element.textContent);
  }

  test('the farewell of the quit word, then a new start', {skip: h.skipReason}, async () => {
    const keysFile = path.join(suite.work, 'quit.keys');
    fs.writeFileSync(keysFile, '{Space}\nkraj\n');
    const expected = h.avdRun(suite.avdFolder.play, keysFile).console;
    assert.ok(expected.includes('NO CARRIER'));

    const page = await h.startedPage(suite);
    await h.typeLines(page, h.keysOfFile(fs.readFileSync(keysFile, 'utf8')));
    assert.deepEqual(h.consoleLines(await shownText(page)), expected);

    await Promise.all([page.waitForNavigation(), page.click('#restart')]);
    await page.waitForFunction(() => window.Module?.vran?.frames > 0);
    const state = await h.gameState(page);
    assert.equal(state.over, null);
    assert.equal(await page.$eval('#over', (element) => element.hidden), true);
    await page.browserContext().close();
  });

  test('a runtime error of a story whose signature is cut short', {skip: h.skipReason},
       async () => {
    const story = path.join(h.hostBuild, 'fixtures/mini');
    const broken = path.join(suite.work, 'broken');
    fs.cpSync(story, broken, {recursive: true});
    const signature = path.join(broken, 'potpis.avd');
    fs.writeFileSync(signature, fs.readFileSync(signature).subarray(0, 3));
    fs.copyFileSync(path.join(suite.avdFolder.play, 'config.avd'),
                    path.join(broken, 'config.avd'));
    const keysFile = path.join(suite.work, 'none.keys');
    fs.writeFileSync(keysFile, '{Space}\n');
    const expected = h.avdRun(broken, keysFile).console;
    assert.match(expected.join('\n'), /^Runtime error \d+ at /);

    const entries = fs.readdirSync(broken).filter((name) => name.endsWith('.avd'))
                        .map((name) => ({path: name, bytes: fs.readFileSync(path.join(broken, name))}));
    const zip = path.join(suite.work, 'broken.zip');
    fs.writeFileSync(zip, makeZip(entries));
    const page = await h.startedPage(suite);
    await page.click('#own-story');
    await Promise.all([page.waitForNavigation(), (await page.$('#story-zip')).uploadFile(zip)]);
    assert.deepEqual(h.consoleLines(await shownText(page)), expected);
    await page.browserContext().close();
  });
});
