// The display the page plays on: chosen by the page parameters adapter, phosphor and palette
// for one visit, or in the settings form and kept in the browser's storage; names the game does
// not know leave the VGA screen in its original colours.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

// The colours of the screens, as 0xRRGGBB.
const kBlack = 0x000000;
const kWhitePhosphor = 0xE6F2D8;
const kGreenPhosphor = 0x33FF66;
const kAmberPhosphor = 0xFFB000;
// The message area's fill: brown in the original palette, blue in the contrast palette.
const kBrown = 0xAA5500;
const kBlue = 0x0000AA;

const kVga = {width: 640, height: 350};
const kHercules = {width: 720, height: 348};

// The page parameters, and the screen at the prompt: its size, for a monochrome one its
// phosphor's colour (a colour screen shows more than two colours), for a colour one the message
// area's fill when it matters.
const kCases = [
  {parameters: {}, screen: {...kVga, area: kBrown}},
  {parameters: {palette: 'contrast'}, screen: {...kVga, area: kBlue}},
  {parameters: {adapter: 'ega', palette: 'original'}, screen: {...kVga, area: kBrown}},
  {parameters: {palette: 'Contrast'}, screen: {...kVga, area: kBrown}},
  {parameters: {adapter: 'herc', palette: 'contrast'},
   screen: {...kHercules, phosphor: kWhitePhosphor}},
  {parameters: {adapter: 'herc'}, screen: {...kHercules, phosphor: kWhitePhosphor}},
  {parameters: {adapter: 'herc', phosphor: 'amber'},
   screen: {...kHercules, phosphor: kAmberPhosphor}},
  {parameters: {adapter: 'egamono', phosphor: 'green'},
   screen: {...kVga, phosphor: kGreenPhosphor}},
  {parameters: {adapter: 'ega', phosphor: 'amber'}, screen: kVga},
  {parameters: {adapter: '../herc', phosphor: 'amber'}, screen: kVga},
  {parameters: {adapter: 'HERC'}, screen: kVga},
];

function hex(colour) {
  return `#${colour.toString(16).padStart(6, '0')}`;
}

function screenName(screen) {
  const colour = screen.phosphor === undefined ? 'in colour' : `black and ${hex(screen.phosphor)}`;
  const area = screen.area === undefined ? '' : `, the message area ${hex(screen.area)}`;
  return `${screen.width}x${screen.height} ${colour}${area}`;
}

// The canvas's size and the colours it shows.
function shownScreen(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = new Set();
    for (let at = 0; at < pixels.length; at += 4) {
      colours.add((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]);
    }
    const sorted = [...colours].sort((a, b) => a - b);
    // A pixel of the message area that no line reaches: the empty twelfth slot's row.
    const at = (278 * canvas.width + 300) * 4;
    const area = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
    return {width: canvas.width, height: canvas.height, colours: sorted, area};
  });
}

function assertScreen(shown, expected, what) {
  assert.deepEqual([shown.width, shown.height], [expected.width, expected.height], what);
  if (expected.phosphor !== undefined) {
    assert.deepEqual(shown.colours, [kBlack, expected.phosphor], what);
  } else {
    assert.ok(shown.colours.length > 2, `${what}: ${shown.colours.length} colours`);
  }
  if (expected.area !== undefined) {
    assert.equal(hex(shown.area), hex(expected.area), `${what}: the message area`);
  }
}

describe('the display on the page', () => {
  const suite = h.pageSuite();

  for (const c of kCases) {
    const query = new URLSearchParams(c.parameters).toString() || 'no parameters';
    test(`${query}: ${screenName(c.screen)}`,
         {skip: h.skipReason}, async () => {
      const page = await h.startedPage(suite, {...h.kComparedRun, ...c.parameters});
      await h.atThePrompt(page);
      assertScreen(await shownScreen(page), c.screen, JSON.stringify(c.parameters));
      await page.browserContext().close();
    });
  }

  test('the form\'s choice counts from the next start, is kept, and yields to a parameter',
       {skip: h.skipReason}, async () => {
    const amberHercules = {...kHercules, phosphor: kAmberPhosphor};
    const page = await h.startedPage(suite, h.kComparedRun, {...h.kAnswers, adapter: 'herc',
                                                             phosphor: 'amber',
                                                             palette: 'contrast'});
    await h.atThePrompt(page);
    assertScreen(await shownScreen(page), amberHercules, 'the start after the form');
    await h.waitUntilStored(page);

    await page.reload();
    await h.atThePrompt(page);
    assertScreen(await shownScreen(page), amberHercules, 'after a reload');

    await page.goto(h.pageUrl(suite.site.base, {...h.kComparedRun, adapter: 'vga'}));
    await h.atThePrompt(page);
    assertScreen(await shownScreen(page), kVga, 'with ?adapter=vga');

    // The form shows the stored choice; a new one counts from the next start.
    await page.click('#change-settings');
    await page.waitForSelector('#settings:not([hidden])');
    assert.deepEqual(await page.$eval('#settings', (form) => [form.elements.adapter.value,
                                                             form.elements.phosphor.value,
                                                             form.elements.palette.value]),
                     ['herc', 'amber', 'contrast']);
    await h.answerSettings(page, {...h.kAnswers, adapter: 'egamono', phosphor: 'green'});
    assertScreen(await shownScreen(page), kVga, 'until the next start');
    await h.waitUntilStored(page);
    await page.goto(h.pageUrl(suite.site.base, h.kComparedRun));
    await h.atThePrompt(page);
    assertScreen(await shownScreen(page), {...kVga, phosphor: kGreenPhosphor}, 'changed');
    // The palette, kept from before, counts on a colour display.
    await page.goto(h.pageUrl(suite.site.base, {...h.kComparedRun, adapter: 'vga'}));
    await h.atThePrompt(page);
    assertScreen(await shownScreen(page), {...kVga, area: kBlue}, 'the contrast palette kept');
    await page.browserContext().close();
  });
});
