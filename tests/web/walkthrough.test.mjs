// Every walkthrough of the bundled story played on the page with real key events: the page's
// message-window lines and console text must be those of `avd run` for the same keys and seed,
// line for line. With a fast clock each, and one of them again in real time.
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

describe('walkthroughs on the page', () => {
  const suite = h.pageSuite({avdFolder: true});

  async function playAndCompare(name, parameters) {
    const keysFile = path.join(h.walkthroughDir, name);
    const expected = h.avdRun(suite.avdFolder.play, keysFile);
    const page = await h.startedPage(suite, parameters);
    try {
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
         {skip: h.skipReason}, () => playAndCompare(name, h.kComparedRun));
  }
  test(`${kRealTime} in real time`,
       {skip: h.skipReason}, () => playAndCompare(kRealTime, h.kRealTimeRun));
});
