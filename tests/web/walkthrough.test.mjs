// Every walkthrough of the bundled story played on the page with real key events: the page's
// message-window lines and console text must be those of `avd run` for the same keys and seed,
// line for line. With a fast clock each, and one of them again in real time.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as h from './harness.mjs';

const walkthroughs = fs.existsSync(h.walkthroughDir)
    ? fs.readdirSync(h.walkthroughDir).filter((name) => name.endsWith('.keys')).sort()
    : [];
// The shortest way to an ending, played in the time a player would take.
const kRealTime = 'band20.keys';

describe('walkthroughs on the page', () => {
  let site;
  let browser;
  let avdFolder;

  before(async () => {
    if (h.skipReason) {
      return;
    }
    site = await h.serveSite();
    browser = await h.launchBrowser();
    avdFolder = h.avdPlayFolder();
  });
  after(async () => {
    if (h.skipReason) {
      return;
    }
    await browser?.close();
    site?.server.close();
    if (avdFolder) {
      fs.rmSync(avdFolder.work, {recursive: true, force: true});
    }
  });

  async function playAndCompare(name, parameters) {
    const keysFile = path.join(h.walkthroughDir, name);
    const expected = h.avdRun(avdFolder.play, keysFile);
    const page = await h.freshPage(browser);
    try {
      await page.goto(h.pageUrl(site.base, {seed: h.kSeed, muted: 1, ...parameters}));
      await h.answerSettings(page, h.kAnswers);
      const lines = h.keysOfFile(fs.readFileSync(keysFile, 'utf8'));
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
    } finally {
      await page.close();
      await page.browserContext().close();
    }
  }

  for (const name of walkthroughs) {
    test(`${name} with a fast clock`,
         {skip: h.skipReason}, () => playAndCompare(name, {clock: 'fast'}));
  }
  test(`${kRealTime} in real time`, {skip: h.skipReason}, () => playAndCompare(kRealTime, {}));
});
