// Measures the web page against its goals in headless Chromium, in one run: the size of
// everything gzipped, the first intro frame after navigation, the page's main thread while the
// game waits at its prompt, and the frame rate of a page-flipped animation.
//
//   node bench/web_measure.mjs [IDLE_SECONDS]   (after scripts/test-web.sh has built the page
//                                                and fetched the test tools)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import * as h from '../tests/web/harness.mjs';

const idleSeconds = Number(process.argv[2] || 20);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sizes() {
  let raw = 0;
  let packed = 0;
  const rows = [];
  for (const name of fs.readdirSync(h.site).sort()) {
    const bytes = fs.readFileSync(path.join(h.site, name));
    const gzipped = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    packed += gzipped;
    rows.push(`  ${name.padEnd(18)} ${String(bytes.length).padStart(8)} ${String(gzipped).padStart(8)}`);
  }
  return {raw, packed, rows};
}

// The page's main thread: the share of wall time its tasks took.
async function mainThreadShare(page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const read = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((metric) => [metric.name, metric.value]));
  };
  const before = await read();
  await sleep(seconds * 1000);
  const after = await read();
  const wall = after.Timestamp - before.Timestamp;
  return {
    task: (after.TaskDuration - before.TaskDuration) / wall,
    script: (after.ScriptDuration - before.ScriptDuration) / wall,
    wall,
  };
}

const site = await h.serveSite();
const bench = await h.serveSite(path.join(path.dirname(h.site), 'bench'));
const browser = await h.launchBrowser();
try {
  const size = sizes();
  console.log('Files of the page (bytes, gzipped -9):');
  console.log(size.rows.join('\n'));
  console.log(`  ${'everything'.padEnd(18)} ${String(size.raw).padStart(8)} ${String(size.packed).padStart(8)}`);

  // A returning player: the settings are there (a first visit wrote them), the intro is the
  // first thing shown.
  const page = await h.freshPage(browser);
  await page.goto(site.base);
  await page.waitForFunction(() => window.Module?.vran?.screenOpen);
  await h.waitUntilStored(page);
  const firstFrames = [];
  for (let run = 0; run < 7; ++run) {
    await page.reload();
    await page.waitForFunction(() => window.Module?.vran?.firstFrameMs > 0);
    firstFrames.push(await page.evaluate(() => window.Module.vran.firstFrameMs));
  }
  console.log(`First intro frame after navigation: median ${median(firstFrames).toFixed(0)} ms, ` +
              `slowest ${Math.max(...firstFrames).toFixed(0)} ms (${firstFrames.length} loads)`);

  // At the prompt, the cursor blinking, nothing typed.
  await h.atThePrompt(page);
  await sleep(2000);
  const sleepsBefore = await page.evaluate(() => window.Module.vran.sleeps);
  const idle = await mainThreadShare(page, idleSeconds);
  const sleeps = await page.evaluate(() => window.Module.vran.sleeps) - sleepsBefore;
  console.log(`Idle at the prompt: main thread ${(idle.task * 100).toFixed(2)}% busy ` +
              `(script ${(idle.script * 100).toFixed(2)}%) over ${idle.wall.toFixed(1)} s, ` +
              `${(sleeps / idle.wall).toFixed(1)} waits a second`);
  await page.browserContext().close();

  // A page-flipped animation: flips shown and frames the browser drew, per second.
  const flip = await browser.newPage();
  await flip.goto(`${bench.base}web_flip.html`);
  await flip.waitForFunction(() => window.Module?.flips > 10);
  await flip.evaluate(() => {
    window.animationFrames = 0;
    const count = () => {
      ++window.animationFrames;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const count = () => flip.evaluate(() => ({flips: window.Module.flips,
                                            frames: window.Module.vran.frames,
                                            drawn: window.animationFrames,
                                            at: performance.now()}));
  const start = await count();
  await sleep(5000);
  const end = await count();
  const seconds = (end.at - start.at) / 1000;
  const flipBusy = await mainThreadShare(flip, 5);
  console.log(`Page-flipped animation: ${((end.flips - start.flips) / seconds).toFixed(1)} flips/s, ` +
              `${((end.frames - start.frames) / seconds).toFixed(1)} frames painted/s, ` +
              `browser drew ${((end.drawn - start.drawn) / seconds).toFixed(1)} frames/s, ` +
              `main thread ${(flipBusy.task * 100).toFixed(1)}% busy`);
} finally {
  await browser.close();
  site.server.close();
  bench.server.close();
}
