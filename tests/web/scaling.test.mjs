// The screen on the page is scaled sharply at every size: the shown canvas holds the game's
// pixels each as a block of whole factors, at least as many as the screen shows (device
// pixels), and the browser shrinks it smoothly, so that no column is lost at any size; the
// game's own pixels stay as they are.
import assert from 'node:assert/strict';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

// Page sizes (CSS pixels) and pixel ratios, on VGA unless another adapter is named.
const kSizes = [
  {width: 1024, height: 768, ratio: 1, adapter: 'herc'},
  {width: 1024, height: 800, ratio: 1},
  {width: 1024, height: 400, ratio: 1},
  {width: 640, height: 400, ratio: 1},
  {width: 1920, height: 1080, ratio: 1},
  {width: 1280, height: 720, ratio: 2},
  {width: 800, height: 600, ratio: 1.5},
];

describe('the screen scaled on the page', () => {
  const suite = h.pageSuite();

  for (const size of kSizes) {
    const adapter = size.adapter ?? 'vga';
    test(`${adapter} at ${size.width}x${size.height}, ${size.ratio}x`, {skip: h.skipReason}, async () => {
      const page = await h.freshPage(suite.browser);
      try {
        await page.setViewport({width: size.width, height: size.height,
                                deviceScaleFactor: size.ratio});
        await page.goto(h.pageUrl(suite.site.base, {...h.kComparedRun, adapter}));
        await h.gameStarted(page);
        await h.atThePrompt(page);
        const shown = await page.evaluate(() => {
          const view = document.getElementById('view');
          const source = document.getElementById('screen');
          const box = view.getBoundingClientRect();
          const sourcePixels = source.getContext('2d')
              .getImageData(0, 0, source.width, source.height).data;
          const viewPixels = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
          // Each view pixel is the game's pixel it enlarges.
          const scaleX = view.width / source.width;
          const scaleY = view.height / source.height;
          let wrong = 0;
          for (let y = 0; y < view.height; y += 7) {
            for (let x = 0; x < view.width; x += 5) {
              const from = 4 * (Math.floor(y / scaleY) * source.width + Math.floor(x / scaleX));
              const at = 4 * (y * view.width + x);
              for (let channel = 0; channel < 3; ++channel) {
                wrong += viewPixels[at + channel] !== sourcePixels[from + channel] ? 1 : 0;
              }
            }
          }
          return {
            source: [source.width, source.height],
            view: [view.width, view.height],
            box: [box.width * devicePixelRatio, box.height * devicePixelRatio],
            inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth &&
                    box.bottom <= innerHeight,
            rendering: getComputedStyle(view).imageRendering,
            wrong,
          };
        });
        assert.deepEqual(shown.source, adapter === 'herc' ? [720, 348] : [640, 350],
                         'the game\'s own pixels');
        for (const axis of [0, 1]) {
          const factor = shown.view[axis] / shown.source[axis];
          assert.ok(Number.isInteger(factor), `factor ${factor}`);
          // The fewest whole factors that give at least the pixels shown.
          assert.ok(shown.view[axis] >= Math.floor(shown.box[axis]) || factor === 8,
                    JSON.stringify(shown));
          assert.ok(factor === 1 || (factor - 1) * shown.source[axis] < shown.box[axis],
                    JSON.stringify(shown));
        }
        assert.equal(shown.rendering, 'auto', 'shrunk smoothly, not by dropping columns');
        assert.ok(shown.inside, 'the whole screen in view');
        assert.equal(shown.wrong, 0);
      } finally {
        await page.browserContext().close();
      }
    });
  }
});
