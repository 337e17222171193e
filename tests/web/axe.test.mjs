// axe-core finds nothing to mend on the page: while the game is played (desktop and phone), with
// the settings form open, and at the end of the game.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import {AxePuppeteer} from '@axe-core/puppeteer';
import {KnownDevices} from 'puppeteer-core';

import * as h from './harness.mjs';

async function violations(page) {
  const results = await new AxePuppeteer(page).analyze();
  return results.violations.map((violation) => ({
    id: violation.id,
    help: violation.help,
    targets: violation.nodes.map((node) => node.target.join(' ')),
  }));
}

describe('axe-core on the page', () => {
  const suite = h.pageSuite();

  test('the first visit, its note in the bar, and the settings form', {skip: h.skipReason},
       async () => {
    const page = await h.freshPage(suite.browser);
    await page.goto(h.pageUrl(suite.site.base, h.kComparedRun));
    await h.gameStarted(page);
    await page.waitForSelector('#notice:not([hidden])');
    assert.deepEqual(await violations(page), []);
    await page.click('#change-settings');
    await page.waitForSelector('#settings:not([hidden])');
    assert.deepEqual(await violations(page), []);
    await page.browserContext().close();
  });

  test('the game being played, and the form opened again from it', {skip: h.skipReason},
       async () => {
    const page = await h.startedPage(suite);
    await h.atThePrompt(page);
    await h.waitForPrompt(page, await h.typeLines(page, h.keysOfFile('gledaj\nsever\n'),
                                                  {typed: 1}));
    assert.deepEqual(await violations(page), []);
    await page.click('#change-settings');
    await page.waitForSelector('#settings:not([hidden])');
    assert.deepEqual(await violations(page), []);
    await page.browserContext().close();
  });

  test('the game on a phone, with its key bar', {skip: h.skipReason}, async () => {
    const page = await h.freshPage(suite.browser);
    await page.emulate(KnownDevices['Pixel 5']);
    await page.goto(h.pageUrl(suite.site.base, h.kComparedRun));
    await h.gameStarted(page);
    await page.waitForSelector('#keys:not([hidden]) button');
    await h.atThePrompt(page);
    assert.deepEqual(await violations(page), []);
    await page.browserContext().close();
  });

  test('the end of the game', {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite);
    await h.atThePrompt(page);
    await h.typeLines(page, h.keysOfFile('kraj\n'), {typed: 1});
    await h.waitForEnd(page);
    await page.waitForSelector('#over:not([hidden])');
    assert.deepEqual(await violations(page), []);
    await page.browserContext().close();
  });
});
