// The settings: a first visit starts at once with the defaults, written as install writes the
// same answers, and says where they are changed; the form, in the game's language, shows the
// answers stored and writes the same "config.avd" as install for the same answers; the file
// outlives a reload.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';


// Answers as install takes them (the keys typed) and as the form takes them; `stored` is the
// name as the settings keep it, where it differs: 11 characters, letters folded as typed
// commands fold them (đ as dj, Cyrillic transliterated), '?' for what code page 437 lacks, and a
// letter folded to two kept whole or not at all.
const kCases = [
  {keys: 'md', name: 'igrac', sound: 'n'},
  {keys: 'VN', name: '', sound: 'D'},
  {keys: 'Mn', name: 'Dugacko Ime Igraca', sound: 'd', stored: 'Dugacko Ime'},
  {keys: 'vD', name: 'Müller Đuro', sound: 'N', stored: 'Muller Djur'},
  {keys: 'md', name: 'Igrač Šćepan', sound: 'd', stored: 'Igrac Scepa'},
  {keys: 'MD', name: 'Ђорђе €', sound: 'd', stored: 'Djordje ?'},
  {keys: 'md', name: 'Desetslovađ', sound: 'd', stored: 'Desetslova'},
  {keys: 'mN', name: ' razmak ', sound: 'd'},
];

// The defaults, as install is answered for them.
const kDefaultsCase = {keys: 'md', name: 'Igrac', sound: 'd'};

function answersOf(c) {
  return {
    lowercase: c.keys[0].toLowerCase() === 'm',
    echo: c.keys[1].toLowerCase() === 'd',
    name: c.name,
    sound: c.sound.toLowerCase() === 'd',
  };
}

// The bytes install writes for the case, typed into it through a pipe on a UTF-8 locale.
function installBytes(c) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vran-web-install-'));
  try {
    const result = spawnSync(h.installProgram, [], {
      cwd: folder,
      input: `${c.keys}${c.name}\n${c.sound}`,
      env: {...process.env, LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8'},
    });
    assert.equal(result.status, 0, String(result.stderr));
    return Array.from(fs.readFileSync(path.join(folder, 'config.avd')));
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

function formValues(page) {
  return page.evaluate(() => {
    const form = document.getElementById('settings');
    return {
      lowercase: form.elements.lowercase.value === '1',
      echo: form.elements.echo.value === '1',
      name: form.elements.name.value,
      sound: form.elements.sound.value === '1',
    };
  });
}

async function openForm(page) {
  await page.click('#change-settings');
  await page.waitForSelector('#settings:not([hidden])');
}

describe('the settings', () => {
  const suite = h.pageSuite();

  test('a first visit plays with the defaults at once and says where to change them',
       {skip: h.skipReason}, async () => {
    const page = await h.freshPage(suite.browser);
    await page.goto(h.pageUrl(suite.site.base, {muted: 1}));
    await page.waitForFunction(() => window.Module?.vran?.screenOpen);
    assert.equal(await page.$eval('#settings', (form) => form.hidden), true);
    assert.deepEqual(await h.readPageFile(page, '/vran/play/config.avd'),
                     installBytes(kDefaultsCase));
    assert.deepEqual(answersOf(kDefaultsCase), h.kDefaults);
    const notice = await page.$eval('#notice', (element) => ({
      hidden: element.hidden, text: element.textContent, role: element.getAttribute('role')}));
    assert.equal(notice.hidden, false);
    assert.equal(notice.role, 'status');
    assert.match(notice.text, /Igrac.*Podesavanja/);

    await h.waitUntilStored(page);
    await page.reload();
    await page.waitForFunction(() => window.Module?.vran?.screenOpen);
    assert.equal(await page.$eval('#notice', (element) => element.hidden), true);
    await page.browserContext().close();
  });

  test('the form speaks the game\'s language and shows the answers stored',
       {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite, {muted: 1});
    await page.waitForFunction(() => window.Module.vran.screenOpen);
    await openForm(page);
    assert.equal(await page.$eval('#settings h1', (heading) => heading.textContent),
                 'VRAN 4 podesavanja');
    const checked = await page.$$eval('#settings input:checked',
                                      (inputs) => inputs.map((input) => input.name + input.value));
    assert.deepEqual(checked.sort(), ['echo1', 'lowercase1', 'sound1']);
    assert.deepEqual(await formValues(page), h.kDefaults);
    await page.browserContext().close();
  });

  for (const [index, c] of kCases.entries()) {
    const next = kCases[(index + 1) % kCases.length];
    test(`writes install's bytes for ${JSON.stringify(c)}, then for the next answers`,
         {skip: h.skipReason}, async () => {
      const page = await h.startedPage(suite, {muted: 1}, answersOf(c));
      assert.deepEqual(await h.readPageFile(page, '/vran/play/config.avd'), installBytes(c));

      // Later: the form shows the answers given, and takes new ones.
      await page.waitForFunction(() => window.Module.vran.screenOpen);
      await openForm(page);
      assert.deepEqual(await formValues(page), {...answersOf(c), name: c.stored ?? c.name});
      await h.answerSettings(page, answersOf(next));
      const expected = installBytes(next);
      assert.deepEqual(await h.readPageFile(page, '/vran/play/config.avd'), expected);

      await h.waitUntilStored(page);
      await page.reload();
      await page.waitForFunction(() => window.Module?.vran?.screenOpen);
      assert.equal(await page.$eval('#settings', (form) => form.hidden), true);
      assert.deepEqual(await h.readPageFile(page, '/vran/play/config.avd'), expected);
      await page.browserContext().close();
    });
  }
});
