// The page's keys and its input line: only the game's unmodified keys (and Ctrl+Z, its undo) are
// its own, the others the browser's; Shift+Tab leads to the page's buttons and Esc back; the
// input line is a real text field that keeps the focus and mirrors the line, and takes text
// however it is inserted.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

// A key event on the game's input line, and whether the game took it and the browser lost it.
function pressOnField(page, init) {
  return page.evaluate((options) => {
    const before = window.Module.vran.keysReceived;
    const event = new KeyboardEvent('keydown', {bubbles: true, cancelable: true, ...options});
    document.getElementById('command').dispatchEvent(event);
    return {taken: window.Module.vran.keysReceived - before, prevented: event.defaultPrevented};
  }, init);
}

// Keys with Ctrl, Alt or the system key are the browser's, whatever the key, but Ctrl+Z, the
// game's undo.
const kBrowsers = [
  {key: 'ArrowLeft', altKey: true},
  {key: 'ArrowRight', altKey: true},
  {key: 'Home', altKey: true},
  {key: 'PageUp', ctrlKey: true},
  {key: 'PageDown', ctrlKey: true},
  {key: 'F4', ctrlKey: true},
  {key: 'F5', ctrlKey: true},
  {key: 'r', ctrlKey: true},
  {key: 'y', ctrlKey: true},
  {key: 'z', ctrlKey: true, altKey: true},
  {key: 'l', metaKey: true},
];
// The game's keys, the browser's defaults kept from them (F5 is the hint, Tab completes). F10
// ends the game (its quit), so it comes last: a key after it could find the game over.
const kGames = [
  {key: 'ArrowLeft'}, {key: 'F5'}, {key: 'Tab'}, {key: 'PageUp'}, {key: 'Escape'}, {key: 'a'},
  {key: 'A', shiftKey: true}, {key: 'z', ctrlKey: true}, {key: 'F10', shiftKey: true},
];

function keyName(init) {
  return ['ctrlKey', 'altKey', 'metaKey', 'shiftKey'].filter((name) => init[name])
      .map((name) => name.replace('Key', '')).concat(init.key).join('+');
}

describe('the page\'s keys and input line', () => {
  const suite = h.pageSuite();
  let page = null;

  async function playingPage() {
    if (page === null) {
      page = await h.startedPage(suite);
      await h.atThePrompt(page);
    }
    return page;
  }

  for (const init of kBrowsers) {
    test(`${keyName(init)} is the browser's`, {skip: h.skipReason}, async () => {
      assert.deepEqual(await pressOnField(await playingPage(), init), {taken: 0, prevented: false});
    });
  }
  for (const init of kGames) {
    test(`${keyName(init)} is the game's`, {skip: h.skipReason}, async () => {
      assert.deepEqual(await pressOnField(await playingPage(), init), {taken: 1, prevented: true});
    });
  }

  test('the input line is a field that mirrors the line and keeps the focus after a command',
       {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite);
    await h.atThePrompt(page);
    const field = () => page.evaluate(() => ({
      focused: document.activeElement.id,
      value: document.getElementById('command').value,
      size: parseFloat(getComputedStyle(document.getElementById('command')).fontSize),
    }));
    assert.deepEqual(await field(), {focused: 'command', value: '', size: 16});
    // Typed in capitals, the line takes small letters (the setting); Tab completes the verb.
    let typed = await h.typeLines(page, [['G', 'l', 'E']], {typed: 1});
    await h.waitForPrompt(page, typed);
    assert.equal((await field()).value, 'gle');
    typed = await h.typeLines(page, [['Tab']], {typed});
    await h.waitForPrompt(page, typed);
    assert.equal((await field()).value, 'gledaj ');
    typed = await h.typeLines(page, [['Enter']], {typed});
    await h.waitForPrompt(page, typed);
    assert.deepEqual(await field(), {focused: 'command', value: '', size: 16});
    // F2 puts its command in the line and ends it; the focus stays.
    typed = await h.typeLines(page, [['F2']], {typed});
    await h.waitForPrompt(page, typed);
    assert.deepEqual(await field(), {focused: 'command', value: '', size: 16});
    const lines = (await h.gameState(page)).lines;
    assert.ok(lines.includes('$ <GLEDAJ >') && lines.includes('$ <ISPITAJ MAPU>'), lines.join('|'));
    await page.browserContext().close();
  });

  test('text inserted (an input method, dictation, a paste with a line end) is typed',
       {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite);
    await h.atThePrompt(page);
    const session = await page.createCDPSession();
    // An Android keyboard: keyCode 229 and the text inserted.
    await session.send('Input.dispatchKeyEvent',
                       {type: 'keyDown', key: 'Unidentified', windowsVirtualKeyCode: 229});
    await session.send('Input.insertText', {text: 'gle'});
    await session.send('Input.dispatchKeyEvent',
                       {type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229});
    await h.waitForPrompt(page, 4);
    // An input method composes, then commits.
    await session.send('Input.imeSetComposition', {text: 'da', selectionStart: 2, selectionEnd: 2});
    await session.send('Input.insertText', {text: 'daj'});
    await h.waitForPrompt(page, 7);
    assert.equal(await page.$eval('#command', (field) => field.value), 'gledaj');
    // A deletion as the on-screen keyboard sends it.
    await page.$eval('#command', (field) => field.dispatchEvent(new InputEvent(
        'beforeinput', {inputType: 'deleteContentBackward', cancelable: true, bubbles: true})));
    await h.waitForPrompt(page, 8);
    assert.equal(await page.$eval('#command', (field) => field.value), 'gleda');
    // A paste of two lines: each line end is Enter.
    await page.$eval('#command', (field) => {
      const data = new DataTransfer();
      data.setData('text/plain', 'j\nistok\n');
      field.dispatchEvent(new InputEvent('beforeinput', {
        inputType: 'insertFromPaste', dataTransfer: data, cancelable: true, bubbles: true}));
    });
    await h.waitForPrompt(page, 16);
    const lines = (await h.gameState(page)).lines;
    assert.deepEqual(lines.filter((line) => line.startsWith('$ <')), ['$ <GLEDAJ>', '$ <ISTOK>']);
    assert.equal(await page.$eval('#command', (field) => field.value), '');
    await session.detach();
    await page.browserContext().close();
  });

  test('Shift+Tab goes to the page\'s buttons, Tab among them, Esc back to the game',
       {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite);
    await h.atThePrompt(page);
    const focused = () => page.evaluate(() => document.activeElement.id);
    const keys = () => page.evaluate(() => window.Module.vran.keysReceived);
    const before = await keys();
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal(await focused(), 'fullscreen');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'change-settings');
    await page.keyboard.press('Escape');
    assert.equal(await focused(), 'command');
    assert.equal(await keys(), before);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Tab');
    // Enter on a button is the button's, not the game's.
    await page.keyboard.press('Enter');
    await page.waitForSelector('#settings:not([hidden])');
    assert.equal(await keys(), before);
    const help = await page.$eval('#help', (element) => element.textContent);
    assert.match(help, /Shift\+Tab/);
    await page.browserContext().close();
  });

  test('the tab shows the game\'s icon', {skip: h.skipReason}, async () => {
    const page = await h.freshPage(suite.browser);
    await page.goto(suite.site.base);
    const icon = await page.$eval('link[rel="icon"]', (link) => link.href);
    const response = await fetch(icon);
    assert.equal(response.status, 200);
    assert.match(await response.text(), /<svg/);
    await page.browserContext().close();
  });
});
