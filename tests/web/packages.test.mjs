// Story packages on the page: ?story= of a package served beside the page, or by another origin
// that allows it by CORS, plays in the play folder of its IFID with its title in the tab, its
// cover as the tab's icon and its descriptions in the text for a screen reader; an address of
// another origin that does not allow it, or of another scheme, is refused in the game's words;
// "Tvoja prica" takes a package too and keeps it as the own story; a package of a great many
// entries is read whole.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import * as h from './harness.mjs';
import {makeZip} from './zip_writer.mjs';

const kTitle = 'Čuvar svetionika';
const kCover = path.join(h.root, 'docs/contrast-palette.png');

describe('story packages on the page', () => {
  const suite = h.pageSuite({work: true});
  let ifid;
  let packageFile;
  let other;
  let allowing;

  before(async () => {
    if (h.skipReason) {
      return;
    }
    packageFile = path.join(suite.work, 'cuvar.vran');
    ifid = h.starterStory(path.join(suite.work, 'cuvar'),
                          {title: kTitle, cover: kCover, package: packageFile});
    suite.site.server.close();
    suite.site = await h.serveSite(h.site, {more: {'/price/cuvar.vran': packageFile}});
    // Two other origins (other ports): one that allows the page to read the package, one that
    // does not.
    allowing = await h.serveSite(suite.work, {more: {'/cuvar.vran': packageFile},
                                              headers: {'Access-Control-Allow-Origin': '*'}});
    other = await h.serveSite(suite.work, {more: {'/cuvar.vran': packageFile}});
  });
  after(() => {
    allowing?.server.close();
    other?.server.close();
  });

  // A fresh page of the site playing the story at this address, at the game's prompt.
  async function playing(address) {
    const page = await h.freshPage(suite.browser);
    await page.goto(h.pageUrl(suite.site.base, {...h.kComparedRun, story: address}));
    await h.gameStarted(page);
    await h.atThePrompt(page);
    return page;
  }

  async function expectTheStory(page) {
    assert.equal(await page.title(), kTitle);
    assert.equal(await page.evaluate(() => window.Module.FS.cwd()), `/vran/${ifid}`);
    const lines = (await h.gameState(page)).lines;
    assert.equal(lines[0], '$Noc je, a more je nemirno.');
    // The package's record is in the play folder, as its data files are.
    assert.match(Buffer.from(await h.readPageFile(page, `/vran/${ifid}/story.iFiction`))
        .toString(), new RegExp(`<ifid>${ifid}</ifid>`));
  }

  test('a package served beside the page plays in its IFID\'s folder, titled and described',
       {skip: h.skipReason}, async () => {
    const page = await playing('price/cuvar.vran');
    try {
      await expectTheStory(page);
      // The cover is the tab's icon.
      const icon = await page.$eval('link[rel="icon"]', (link) => ({href: link.href, type: link.type}));
      assert.equal(icon.type, 'image/png');
      const iconBytes = await page.evaluate(async (href) =>
        Array.from(new Uint8Array(await (await fetch(href)).arrayBuffer())), icon.href);
      assert.deepEqual(Buffer.from(iconBytes), fs.readFileSync(kCover));
      // The intro's pictures in the package's words; the heading above the text is the title.
      const groups = h.groupTexts(await h.logEntries(page));
      assert.ok(groups[0].includes(
          'Prva: Svetionik na steni nocu, njegov snop svetla preko mora.'), groups[0].join(' / '));
      assert.equal(await page.$eval('#text-heading', (heading) => heading.textContent), kTitle);
      // The bundled story keeps its folder, untouched by this one.
      assert.equal(await page.evaluate(() => window.Module.FS.analyzePath('/vran/play').exists),
                   false);
    } finally {
      await page.browserContext().close();
    }
  });

  test('another origin\'s package plays when it allows it by CORS, and is refused otherwise',
       {skip: h.skipReason}, async () => {
    const allowed = await playing(`${allowing.base}cuvar.vran`);
    try {
      await expectTheStory(allowed);
    } finally {
      await allowed.browserContext().close();
    }
    const refusals = [
      [`${other.base}cuvar.vran`, /^Prica sa adrese .*cuvar\.vran se ne moze ucitati: adresa nije dostupna ili ne dozvoljava da je cita ova strana\.$/],
      ['javascript:alert(1)', /^Adresa price mora da pocne sa http: ili https:/],
      ['price/nema.vran', /se ne moze ucitati: server odgovara 404\.$/],
      ['index.html', /^Ovo nije paket price koji se moze igrati: /],
    ];
    for (const [address, message] of refusals) {
      const page = await h.freshPage(suite.browser);
      try {
        await page.goto(h.pageUrl(suite.site.base, {...h.kComparedRun, story: address}));
        await page.waitForSelector('#over:not([hidden])');
        assert.match(await page.$eval('#console', (element) => element.textContent), message,
                     address);
        assert.equal(await page.title(), 'VRAN 4', address);
        // The new start is the bundled story's.
        await Promise.all([page.waitForNavigation(), page.click('#restart')]);
        assert.doesNotMatch(page.url(), /story=/);
        await h.gameStarted(page);
        assert.equal(await page.evaluate(() => window.Module.FS.cwd()), '/vran/play');
      } finally {
        await page.browserContext().close();
      }
    }
  });

  test('a package of a great many entries is read whole, past the text first asked for',
       {skip: h.skipReason}, async () => {
    // 3000 data files besides the game's own: their lines are well over 64 KiB.
    const engineFiles = ['komande.avd', 'objekti.avd', 'poeni.avd', '1spec.avd', '1room.avd',
                         '2room.avd', '3room.avd', 'potpis.avd', 'pic1.avd', 'pic1herc.avd'];
    const more = Array.from({length: 3000},
                            (_, index) => `dodatni-fajl-${String(index).padStart(4, '0')}.avd`);
    const names = ['story.iFiction', ...engineFiles, ...more];
    const zip = makeZip([{path: 'mimetype', bytes: Buffer.from('application/x-vran4-story')},
                         ...names.map((name) => ({path: name, bytes: Buffer.from(name)}))]);
    const page = await h.freshPage(suite.browser);
    try {
      await page.goto(h.pageUrl(suite.site.base, h.kComparedRun));
      await h.gameStarted(page);
      const paths = await page.evaluate(async (bytes) => {
        const {packageEntries} = await import(new URL('game_calls.js', location.href).href);
        return packageEntries(window.Module, new Uint8Array(bytes)).map((entry) => entry.path);
      }, Array.from(zip));
      assert.deepEqual(paths, names);
    } finally {
      await page.browserContext().close();
    }
  });

  test('"Tvoja prica" takes a package, which plays in its IFID\'s folder until another comes',
       {skip: h.skipReason}, async () => {
    const page = await h.startedPage(suite);
    try {
      await page.click('#own-story');
      await page.waitForSelector('#story:not([hidden])');
      const chooser = await page.$('#story-zip');
      await Promise.all([page.waitForNavigation(), chooser.uploadFile(packageFile)]);
      assert.match(page.url(), /story=own/);
      await h.gameStarted(page);
      await h.atThePrompt(page);
      await expectTheStory(page);
      // A new visit of the own story plays it again, from the storage.
      await page.reload();
      await h.gameStarted(page);
      assert.equal(await page.evaluate(() => window.Module.FS.cwd()), `/vran/${ifid}`);
      // A package that is no story is refused with what is wrong, and the own story stays.
      const broken = path.join(suite.work, 'broken.vran');
      const bytes = fs.readFileSync(packageFile);
      fs.writeFileSync(broken, bytes.subarray(0, bytes.length - 100));
      await page.click('#own-story');
      await (await page.$('#story-zip')).uploadFile(broken);
      await page.waitForFunction(() => document.getElementById('story-error').textContent !== '');
      assert.match(await page.$eval('#story-error', (element) => element.textContent),
                   /^Ovo nije paket price koji se moze igrati: /);
      assert.equal(await page.evaluate(() => window.Module.FS.analyzePath('/vran/own.vran').exists),
                   true);
      // A zip of data files taken after it is the own story from then on.
      const mini = path.join(h.hostBuild, 'fixtures/mini');
      const zip = path.join(suite.work, 'mini.zip');
      fs.writeFileSync(zip, makeZip(fs.readdirSync(mini).filter((name) => name.endsWith('.avd'))
          .map((name) => ({path: name, bytes: fs.readFileSync(path.join(mini, name))}))));
      await Promise.all([page.waitForNavigation(), (await page.$('#story-zip')).uploadFile(zip)]);
      await h.gameStarted(page);
      assert.equal(await page.evaluate(() => window.Module.FS.cwd()), '/vran/own');
      assert.equal(await page.evaluate(() => window.Module.FS.analyzePath('/vran/own.vran').exists),
                   false);
    } finally {
      await page.browserContext().close();
    }
  });
});
