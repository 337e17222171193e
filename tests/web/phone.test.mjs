// The page on a phone (a Pixel 5, touch on): a walkthrough played with taps and with text sent as
// an Android keyboard sends it shows the lines of `avd run`; the key bar names its keys, and its
// PgUp, PgDn and undo look back and take back as the keys do; the page fits the phone upright
// and across.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {KnownDevices} from 'puppeteer-core';

import * as h from './harness.mjs';

const kPhone = KnownDevices['Pixel 5'];
const kWalkthrough = 'band20.keys';

async function phonePage(suite, parameters = h.kComparedRun) {
  const page = await h.freshPage(suite.browser);
  await page.emulate(kPhone);
  await page.goto(h.pageUrl(suite.site.base, parameters));
  await h.gameStarted(page);
  await page.waitForSelector('#keys:not([hidden]) button');
  return page;
}

// Text as an Android keyboard sends it: a key event with keyCode 229 that names no key, and the
// text inserted into the focused field.
async function androidType(session, text) {
  for (const character of Array.from(text)) {
    const key = {key: 'Unidentified', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229};
    await session.send('Input.dispatchKeyEvent', {type: 'keyDown', ...key});
    await session.send('Input.insertText', {text: character});
    await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  }
}

// The key bar's button of a key as a keys file names it.
const kBarKeys = {Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Up: 'ArrowUp', Down: 'ArrowDown',
                  Left: 'ArrowLeft', Right: 'ArrowRight'};

describe('the page on a phone', () => {
  const suite = h.pageSuite({avdFolder: true});

  test(`${kWalkthrough} with taps and an Android keyboard shows the lines of avd run`,
       {skip: h.skipReason}, async () => {
    const keysFile = path.join(h.walkthroughDir, kWalkthrough);
    const expected = h.avdRun(suite.avdFolder.play, keysFile);
    const page = await phonePage(suite);
    const session = await page.createCDPSession();
    try {
      let typed = 0;
      for (const presses of h.keysOfFile(fs.readFileSync(keysFile, 'utf8'))) {
        await h.waitForPrompt(page, typed, 120000);
        for (const press of presses) {
          if (press === 'Space' && presses.length === 1) {
            await page.tap('#view');  // the intro and the finale wait for a key: a tap is one
          } else if (press === 'Enter' || /^F\d+$/.test(press) || press in kBarKeys) {
            await page.tap(`#keys button[data-key="${kBarKeys[press] ?? press}"]`);
          } else {
            await androidType(session, press === 'Space' ? ' ' : press);
          }
          ++typed;
        }
      }
      await h.waitForEnd(page, 120000);
      const state = await h.gameState(page);
      assert.deepEqual(state.lines, expected.lines);
      assert.deepEqual(h.consoleLines(state.console), expected.console);
    } finally {
      await session.detach();
      await page.browserContext().close();
    }
  });

  test('the key bar names each button by its key, and F1 to F10 as the status line does',
       {skip: h.skipReason}, async () => {
    const page = await phonePage(suite);
    try {
      const tree = await h.accessibilityTree(page);
      const bar = tree.nodes.find((node) => node.role?.value === 'region' &&
                                            node.name?.value === 'Tasteri');
      assert.ok(bar, 'the key bar is a region named Tasteri');
      const names = bar.childIds.map((id) => tree.byId.get(id))
          .filter((node) => node.role?.value === 'button').map((node) => node.name.value);
      assert.deepEqual(names, ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Esc',
                               'Tab', 'Strelica gore', 'Strelica dole', 'Strelica levo',
                               'Strelica desno', 'PgUp', 'PgDn', 'Vrati komandu', 'Enter']);
      const shownNames = await page.$$eval('#keys small', (smalls) => smalls.map((small) =>
          small.textContent));
      assert.deepEqual(shownNames.slice(0, 10), ['HELP', 'MAPA', 'L.KOM', 'INVENTAR', 'ARGH',
                                                 'BUS', 'PRICAJ', 'SNIMI', 'UCITAJ', 'KRAJ']);
      // A tap on a key keeps the focus in the input line, so the on-screen keyboard stays.
      await h.atThePrompt(page).catch(() => {});
      await page.tap('#view');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
      await page.tap('#keys button[data-key="F4"]');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command');
    } finally {
      await page.browserContext().close();
    }
  });

  test('the key bar\'s PgUp and PgDn look back and forth, and its undo takes back a command',
       {skip: h.skipReason}, async () => {
    const commands = ['pricaj', 'ispitaj novcanik', 'otvori fioku'];
    const keysFile = path.join(suite.avdFolder.work, 'phone-undo.keys');
    fs.writeFileSync(keysFile, ['{Space}', ...commands, '{Undo}', 'gledaj'].join('\n') + '\n');
    const expected = h.avdRun(suite.avdFolder.play, keysFile);
    const page = await phonePage(suite);
    const session = await page.createCDPSession();
    try {
      const tapKey = async (key, typed) => {
        await h.waitForPrompt(page, typed);
        await page.tap(`#keys button[data-key="${key}"]`);
        return typed + 1;
      };
      const typeCommand = async (command, typed) => {
        await h.waitForPrompt(page, typed);
        await androidType(session, command);
        return tapKey('Enter', typed + Array.from(command).length);
      };
      await page.tap('#view');
      let typed = 1;
      for (const command of commands) {
        typed = await typeCommand(command, typed);
      }
      await h.waitForPrompt(page, typed);
      const present = await h.messageArea(page);
      typed = await tapKey('PageUp', typed);
      await h.waitForPrompt(page, typed);
      assert.notEqual(await h.messageArea(page), present, 'PgUp shows earlier lines');
      typed = await tapKey('PageDown', typed);
      await h.waitForPrompt(page, typed);
      assert.equal(await h.messageArea(page), present, 'PgDn brings back the present');
      typed = await tapKey('z', typed);
      typed = await typeCommand('gledaj', typed);
      await h.waitForPrompt(page, typed);
      assert.deepEqual((await h.gameState(page)).lines, expected.lines);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'command',
                   'the on-screen keyboard stays');
    } finally {
      await session.detach();
      await page.browserContext().close();
    }
  });

  for (const upright of [true, false]) {
    test(`the page fits the phone ${upright ? 'upright' : 'across'}`,
         {skip: h.skipReason}, async () => {
      const page = await phonePage(suite);
      try {
        const {width, height} = kPhone.viewport;
        await page.setViewport({...kPhone.viewport, width: upright ? width : height,
                                height: upright ? height : width, isLandscape: !upright});
        // The page has taken the new size (it follows what the browser shows).
        await page.waitForFunction((shownWidth) => innerWidth === shownWidth &&
            Math.abs(document.body.getBoundingClientRect().height - innerHeight) < 1,
            {}, upright ? width : height);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        const layout = await page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
          return {view: box('view'), keys: box('keys'), bar: box('bar'), tools: box('tools'),
                  scrollWidth: document.documentElement.scrollWidth,
                  width: innerWidth, height: innerHeight};
        });
        for (const part of ['view', 'keys', 'bar', 'tools']) {
          const box = layout[part];
          assert.ok(box.left >= 0 && box.top >= 0 && box.right <= layout.width + 0.5 &&
                    box.bottom <= layout.height + 0.5, `${part} ${JSON.stringify(box)}`);
        }
        assert.ok(layout.view.bottom <= layout.keys.top + 0.5, 'the screen above the keys');
        assert.ok(layout.scrollWidth <= layout.width, 'nothing to scroll sideways');
        // The screen takes the width upright, and at least half the height across.
        if (upright) {
          assert.ok(layout.view.width >= layout.width - 1);
        } else {
          assert.ok(layout.view.height >= layout.height / 2, JSON.stringify(layout.view));
        }
      } finally {
        await page.browserContext().close();
      }
    });
  }

  test('the page keeps above an on-screen keyboard', {skip: h.skipReason}, async () => {
    const page = await phonePage(suite);
    try {
      // The keyboard takes the lower part of the screen: the page shrinks to what is shown.
      await page.setViewport({...kPhone.viewport, height: 450});
      await page.waitForFunction(() => document.getElementById('bar').getBoundingClientRect()
                                           .bottom <= window.visualViewport.height + 0.5);
      const view = await page.$eval('#view', (element) => element.getBoundingClientRect().toJSON());
      assert.ok(view.top >= 0 && view.bottom <= 450, JSON.stringify(view));
    } finally {
      await page.browserContext().close();
    }
  });
});
