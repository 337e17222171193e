// The page for a screen reader, read through Chromium's accessibility tree: the log holds every
// window line of a walkthrough once, in order, headings as headings and no echo of a command;
// the gauge's status follows the score; the screens that wait for a key are told in words,
// with what to press, and the finale's verdict and score.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

async function playKeys(suite, keysText) {
  const keysFile = path.join(suite.avdFolder.work, 'play.keys');
  fs.writeFileSync(keysFile, keysText);
  const expected = h.avdRun(suite.avdFolder.play, keysFile);
  const page = await h.freshPage(suite.browser);
  // Every text the gauge's status takes, as it takes it.
  await page.evaluateOnNewDocument(() => {
    window.gaugeTold = [];
    document.addEventListener('DOMContentLoaded', () => {
      const gauge = document.getElementById('gauge');
      new MutationObserver(() => window.gaugeTold.push(gauge.textContent))
          .observe(gauge, {childList: true, characterData: true, subtree: true});
    });
  });
  await page.goto(h.pageUrl(suite.site.base, h.kComparedRun));
  await h.gameStarted(page);
  const typed = await h.typeLines(page, h.keysOfFile(keysText), {timeout: 120000});
  await page.waitForFunction(
      (count) => window.Module.vranPage.over !== null || window.Module.vran.idleAfterKeys >= count,
      {timeout: 120000}, typed);
  return {page, expected};
}

describe('the page for a screen reader', () => {
  const suite = h.pageSuite({avdFolder: true});

  test('the log holds every window line of the full walkthrough once, in order, and no echo',
       {skip: h.skipReason}, async () => {
    const keysText = fs.readFileSync(path.join(h.walkthroughDir, 'full.keys'), 'utf8');
    const {page, expected} = await playKeys(suite, keysText);
    try {
      const entries = await h.logEntries(page);
      const lines = h.windowEntries(entries);
      const {shown, echoes} = h.expectedLogLines(expected.lines);
      assert.ok(echoes.length > 100, `${echoes.length} commands echoed`);
      assert.deepEqual(lines.map((entry) => entry.text), shown.map((line) => line.text));
      assert.deepEqual(lines.map((entry) => entry.role === 'heading'),
                       shown.map((line) => line.heading));
      const texts = new Set(entries.map((entry) => entry.text));
      assert.deepEqual(echoes.filter((echo) => texts.has(echo)), []);
      // The intro first, the finale last: its words, its verdict and score, what to press.
      const described = h.descriptions();
      const groups = h.groupTexts(entries);
      assert.equal(groups.length, 2);
      assert.equal(entries[0].role, 'group');
      assert.equal(entries[entries.length - 1].role, 'group');
      const prompt = /^Pritisni bilo koji taster/;
      assert.deepEqual(groups[0].slice(0, -1),
                       [described.intro.heading, ...described.intro.lines].map(h.collapse));
      // The pictures in the story's words, from its package.
      assert.ok(groups[0].includes('Prva: Gavran sedi na monitoru racunara na kome pise VRAN.'),
                groups[0].join(' / '));
      assert.match(groups[0][groups[0].length - 1], prompt);
      const finale = h.finaleTexts(expected.output);
      assert.ok(finale.length >= 4);
      assert.deepEqual(groups[1].slice(0, -1),
                       [described.finale.heading, ...described.finale.lines, ...finale]
                           .map(h.collapse));
      assert.match(groups[1][groups[1].length - 1], prompt);
    } finally {
      await page.browserContext().close();
    }
  });

  test('the gauge is a status told when the sales figures change, and only then',
       {skip: h.skipReason}, async () => {
    // The first half of the shortest walkthrough: it scores on the way and ends at the prompt.
    const band20 = fs.readFileSync(path.join(h.walkthroughDir, 'band20.keys'), 'utf8');
    const keysText = band20.split('\n').filter((line) => !line.startsWith('#')).slice(0, 16)
                         .join('\n') + '\n';
    const {page, expected} = await playKeys(suite, keysText);
    try {
      const score = Number(/^= score (\d+)$/m.exec(expected.output)[1]);
      assert.ok(score > 0, 'the walk scores');
      // The gauge's bars: VRAN from 46 tenths, MRAK from 60, half a point a tenth.
      const tenths = (value) => `${Math.floor(value / 10)}.${value % 10}`;
      const figures = `VRAN ${tenths(46 + Math.floor(score / 2))}, MRAK ${tenths(60 - Math.floor(score / 2))}`;
      const tree = await h.accessibilityTree(page);
      const status = tree.first('status');
      assert.ok(status, 'a status element');
      assert.equal(await page.$eval('#gauge', (element) => element.textContent),
                   `Prodaja u milionima primeraka: ${figures}`);
      // Told once at the start and once for each change, not at every redraw.
      const told = await page.evaluate(() => window.gaugeTold);
      assert.equal(told[0], 'Prodaja u milionima primeraka: VRAN 4.6, MRAK 6.0');
      assert.equal(new Set(told).size, told.length, told.join(' / '));
      assert.ok(told.length >= 2);
    } finally {
      await page.browserContext().close();
    }
  });

  test('the bus map is told in words, and a click on the screen answers its pause',
       {skip: h.skipReason}, async () => {
    const {page} = await playKeys(suite, '{Space}\notvori fioku\nispitaj mapu\n');
    try {
      const described = h.descriptions().busMap;
      let entries = await h.logEntries(page);
      const groups = h.groupTexts(entries);
      const map = groups[groups.length - 1];
      assert.deepEqual(map.slice(0, -1), [described.heading, ...described.lines].map(h.collapse));
      assert.match(map[map.length - 1], /^Pritisni bilo koji taster/);
      const group = entries.findLast((entry) => entry.role === 'group');
      assert.equal(group.parts[0].role, 'heading');
      assert.equal(entries[entries.length - 1], group, 'told last, while the map is shown');

      // The click is the key the map waits for: the turn goes on as `avd run` plays it with one.
      const keysFile = path.join(suite.avdFolder.work, 'map.keys');
      fs.writeFileSync(keysFile, '{Space}\notvori fioku\nispitaj mapu\n{Space}\n');
      const after = h.expectedLogLines(h.avdRun(suite.avdFolder.play, keysFile).lines).shown;
      const keys = await page.evaluate(() => window.Module.vran.keysReceived);
      await page.click('#view');
      await h.waitForPrompt(page, keys + 1);
      entries = await h.logEntries(page);
      assert.deepEqual(h.windowEntries(entries).map((entry) => entry.text),
                       after.map((line) => line.text));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    } finally {
      await page.browserContext().close();
    }
  });
});
