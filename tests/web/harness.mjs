// What the web tests share: the built page served on a free port of this machine, Debian's
// Chromium driven headless through the DevTools protocol, the game's keys typed as real key
// events, and `avd run` for the lines the game must show.
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {screenDescriptions} from '../../web/text_twin.js';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.VRAN_WEB_SITE || path.join(root, 'build-web/site');
export const hostBuild = process.env.VRAN_HOST_BUILD || path.join(root, 'build');
export const avdProgram = path.join(hostBuild, 'tools/avd/avd');
export const installProgram = path.join(hostBuild, 'install/install_program');
export const storyDir = path.join(hostBuild, 'story/vran4');
export const walkthroughDir = path.join(root, 'story/vran4/walkthroughs');

// The seed of every compared run.
export const kSeed = 4711;
// The settings a first visit starts with, as the launcher's: small letters, echo, the name
// Igrac, sound. Every compared run plays with them.
export const kDefaults = {lowercase: true, echo: true, name: 'Igrac', sound: true};
export const kAnswers = kDefaults;

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves the site (or another folder) on 127.0.0.1 at a port the system picks; resolves with
// the server and its address. `more` serves further files at their paths ({'/x.vran': FILE});
// `headers` are added to every response (a CORS header, say).
export async function serveSite(directory = site, {more = {}, headers = {}} = {}) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = more[url.pathname] ?? path.join(directory, path.normalize(name));
    if (more[url.pathname]) {
      response.writeHead(200, {'Content-Type': 'application/x-vran4-story', ...headers});
      fs.createReadStream(file).pipe(response);
      return;
    }
    if (!file.startsWith(directory + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...headers,
    });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, base: `http://127.0.0.1:${server.address().port}/`};
}

// Chromium: VRAN_CHROMIUM, else the first chromium on PATH.
export function findChromium() {
  if (process.env.VRAN_CHROMIUM) {
    return process.env.VRAN_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim() !== '') {
      return found.stdout.trim();
    }
  }
  return null;
}

// What the web tests need and this machine lacks, or null when nothing is missing: only a
// browser may be missing. A missing build product is a fault of the build, never a reason to
// skip, so it stops the tests.
export function missingForWebTests() {
  for (const product of [path.join(site, 'game.wasm'), avdProgram, installProgram]) {
    if (!fs.existsSync(product)) {
      throw new Error(`the web tests need ${product}, which the build did not make`);
    }
  }
  return findChromium() ? null : 'chromium';
}

// Why the web tests cannot run here (each is then reported as skipped), or false.
const missing = missingForWebTests();
export const skipReason = missing ? `SKIPPED, missing: ${missing}` : false;

// A headless Chromium of its own, with a fresh profile, that stays off the network.
export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vran-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', '--mute-audio',
    // Timers and frames of a page in the background are not throttled.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: {width: 1024, height: 800},
  });
  // The profile's folder names the browser's own processes.
  browser.profile = profile;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page of a browser context of its own: storage of its own, gone with the context.
export async function freshPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  return page;
}

export function pageUrl(base, parameters = {}) {
  const query = new URLSearchParams(parameters).toString();
  return query ? `${base}?${query}` : base;
}

// What a suite of page tests shares, made before its tests and taken away after them: the site
// served and a browser, and on request a play folder for `avd run` (`avdFolder`) and a folder
// of its own for files (`work`). Call it inside the suite; its fields are there in the tests.
export function pageSuite({avdFolder = false, work = false} = {}) {
  const suite = {site: null, browser: null, avdFolder: null, work: null};
  before(async () => {
    if (skipReason) {
      return;
    }
    suite.site = await serveSite();
    suite.browser = await launchBrowser();
    if (avdFolder) {
      suite.avdFolder = avdPlayFolder();
    }
    if (work) {
      suite.work = fs.mkdtempSync(path.join(os.tmpdir(), 'vran-web-work-'));
    }
  });
  after(async () => {
    if (skipReason) {
      return;
    }
    await suite.browser?.close();
    suite.site?.server.close();
    for (const folder of [suite.avdFolder?.work, suite.work]) {
      if (folder) {
        fs.rmSync(folder, {recursive: true, force: true});
      }
    }
  });
  return suite;
}

// The parameters of a run compared with `avd run`: its seed, silent, in real time or (as most
// are) on the fast clock.
export const kRealTimeRun = {seed: kSeed, muted: 1};
export const kComparedRun = {...kRealTimeRun, clock: 'fast'};

// A fresh page of the suite's site with these parameters, the game started with these
// settings: a first visit's defaults, or answers given in the settings form and counting from
// the start after it.
export async function startedPage(suite, parameters = kComparedRun, answers = kAnswers) {
  const page = await freshPage(suite.browser);
  await page.goto(pageUrl(suite.site.base, parameters));
  await gameStarted(page);
  if (Object.keys(answers).some((key) => answers[key] !== kDefaults[key])) {
    await page.click('#change-settings');
    await answerSettings(page, answers);
    await waitUntilStored(page);
    await page.reload();
    await gameStarted(page);
  }
  return page;
}

// Waits until the game has opened its screen: its play folder and settings are ready.
export async function gameStarted(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module?.vran?.screenOpen, {timeout});
}

// Answers the settings form as a player would, with clicks and typing; the display too when
// `answers` name an adapter, a phosphor or a palette.
export async function answerSettings(page, answers) {
  await page.waitForSelector('#settings:not([hidden])');
  const choose = async (name, yes) => {
    await page.click(`#settings input[name="${name}"][value="${yes ? 1 : 0}"]`);
  };
  await choose('lowercase', answers.lowercase);
  await choose('echo', answers.echo);
  await page.click('#settings input[name="name"]', {clickCount: 3});
  await page.keyboard.press('Backspace');
  await page.type('#settings input[name="name"]', answers.name);
  await choose('sound', answers.sound);
  if (answers.adapter) {
    await page.select('#settings select[name="adapter"]', answers.adapter);
  }
  if (answers.phosphor) {
    await page.select('#settings select[name="phosphor"]', answers.phosphor);
  }
  if (answers.palette) {
    await page.select('#settings select[name="palette"]', answers.palette);
  }
  await page.click('#settings button[type="submit"]');
  await page.waitForSelector('#settings', {hidden: true});
}

// The game's state as the page keeps it.
export function gameState(page) {
  return page.evaluate(() => ({
    ...window.Module.vran,
    lines: window.Module.vranPage.lines.slice(),
    console: window.Module.vranPage.console,
    over: window.Module.vranPage.over,
  }));
}

// Waits until the game has taken every key typed so far and waits for another.
export async function waitForPrompt(page, keysTyped, timeout = 60000) {
  await page.waitForFunction(
      (typed) => window.Module?.vran && window.Module.vran.idleAfterKeys >= typed,
      {timeout, polling: 'raf'}, keysTyped);
}

// Types Space to go past the intro, and waits for the prompt.
export async function atThePrompt(page) {
  const typed = await typeLines(page, [['Space']]);
  await waitForPrompt(page, typed);
}

// A digest of the message area on the canvas (which has the game's own size), once the page
// has painted what the game drew before it waited.
export async function messageArea(page) {
  await page.evaluate(() => new Promise(
      (painted) => requestAnimationFrame(() => requestAnimationFrame(painted))));
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(36, 150, 568, 132).data;
    let digest = 0;
    for (let i = 0; i < pixels.length; ++i) {
      digest = (digest * 31 + pixels[i]) >>> 0;
    }
    return digest;
  });
}

// Waits until everything written is in the browser's database.
export async function waitUntilStored(page) {
  await page.waitForFunction(() => !window.Module.vranPage.storing);
}

export async function waitForEnd(page, timeout = 60000) {
  await page.waitForFunction(() => window.Module?.vranPage?.over !== null, {timeout});
}

// The keys of a keys file, as the key presses Puppeteer makes: each line's characters and
// named keys, then Enter unless the line is named keys alone. Waits and shots are left out.
const kNamedKeys = {
  Esc: 'Escape', Tab: 'Tab', Bksp: 'Backspace', Enter: 'Enter', Space: 'Space', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
  PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
};
export function keysOfFile(text) {
  const rawLines = text.replace(/^\uFEFF/, '').split('\n');
  // The file's last line end starts no line of its own.
  if (rawLines[rawLines.length - 1] === '') {
    rawLines.pop();
  }
  const lines = [];
  for (const line of rawLines) {
    const content = line.replace(/\r$/, '');
    if (content.startsWith('#')) {
      continue;
    }
    const presses = [];
    let onlyTokens = content !== '';
    for (let at = 0; at < content.length;) {
      if (content[at] === '{') {
        const close = content.indexOf('}', at);
        const name = content.slice(at + 1, close);
        at = close + 1;
        if (name.startsWith('Wait ') || name.startsWith('Shot ')) {
          continue;
        }
        presses.push(/^F\d+$/.test(name) ? name : kNamedKeys[name]);
      } else {
        onlyTokens = false;
        presses.push(content[at] === ' ' ? 'Space' : content[at]);
        ++at;
      }
    }
    if (!onlyTokens) {
      presses.push('Enter');
    }
    lines.push(presses);
  }
  return lines;
}

// The DevTools session of each page that typed a letter Puppeteer's US keyboard lacks.
const keyboardSessions = new WeakMap();

// Presses a key: a key of Puppeteer's US keyboard by its name, any other character as a key of
// another layout sends it (a key down whose key is the character, with its text).
export async function pressKey(page, key) {
  if (key.length > 1 || key.codePointAt(0) < 0x80) {
    await page.keyboard.press(key);
    return;
  }
  if (!keyboardSessions.has(page)) {
    keyboardSessions.set(page, await page.createCDPSession());
  }
  const session = keyboardSessions.get(page);
  await session.send('Input.dispatchKeyEvent',
                     {type: 'keyDown', key, text: key, unmodifiedText: key});
  await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key});
}

// Types the lines one by one, each once the game waits for keys again, as `avd run` feeds
// them; resolves with the number of keys typed.
export async function typeLines(page, lines, {typed = 0, timeout = 60000} = {}) {
  for (const presses of lines) {
    await waitForPrompt(page, typed, timeout);
    for (const key of presses) {
      await pressKey(page, key);
      ++typed;
    }
  }
  return typed;
}

// A play folder for `avd run`: the built story and the settings for these answers.
export function avdPlayFolder(answers = kAnswers) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vran-web-avd-'));
  const play = path.join(work, 'play');
  fs.cpSync(storyDir, play, {recursive: true});
  const description = path.join(work, 'config.txt');
  fs.writeFileSync(description,
                   `lowercaseInput ${answers.lowercase ? 1 : 0}\n` +
                   `echoCommands ${answers.echo ? 1 : 0}\nuserName ${answers.name}\n` +
                   `soundOn ${answers.sound ? 1 : 0}\n`);
  execFileSync(avdProgram, ['config', description, path.join(play, 'config.avd')]);
  return {work, play};
}

// A story of the test's own: avd's starter story made in FOLDER (with a fresh IFID), titled
// TITLE when given, with the PNG file COVER as its cover when given, packed into PACKAGE when
// given. Returns its IFID.
export function starterStory(folder, {title, cover, package: packageFile} = {}) {
  execFileSync(avdProgram, ['new', folder], {stdio: 'ignore'});
  const storyFile = path.join(folder, 'story.txt');
  let source = fs.readFileSync(storyFile, 'utf8');
  if (title) {
    source = source.replace(/^title .*$/m, `title ${title}`);
  }
  if (cover) {
    fs.copyFileSync(cover, path.join(folder, 'cover.png'));
    source += '\ncover cover.png\n';
  }
  fs.writeFileSync(storyFile, source);
  if (packageFile) {
    execFileSync(avdProgram, ['pack', folder, packageFile]);
  }
  return /^ifid (\S+)$/m.exec(source)[1];
}

// `avd run` of a keys file in a play folder: the message-window lines (bytes as they are,
// one character each) and the console lines.
export function avdRun(play, keysFile, seed = kSeed) {
  const result = spawnSync(avdProgram, ['run', '--dir', play, '--seed', String(seed), keysFile]);
  if (result.status !== 0) {
    throw new Error(`avd run failed: ${result.stderr}`);
  }
  const lines = [];
  const console = [];
  let start = 0;
  const out = result.stdout;
  while (start < out.length) {
    let end = out.indexOf(10, start);
    end = end < 0 ? out.length : end;
    const line = out.subarray(start, end);
    if (line[0] === 0x7C && line[1] === 0x20) {  // "| "
      lines.push(line.subarray(2).toString('latin1'));
    } else if (line[0] === 0x3E && line[1] === 0x20) {  // "> "
      console.push(line.subarray(2).toString('utf8'));
    }
    start = end + 1;
  }
  return {lines, console, output: out.toString('utf8')};
}

// The console text as lines, as `avd run` writes them.
export function consoleLines(text) {
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') {
    lines.pop();
  }
  return lines;
}

// Reads a file of the page's storage through the game's file system.
export function readPageFile(page, file) {
  return page.evaluate((name) => Array.from(window.Module.FS.readFile(name)), file);
}

// The accessibility tree as Chromium gives it to screen readers (CDP Accessibility): its nodes
// by id, and the first node of each role asked for.
export async function accessibilityTree(page) {
  const session = await page.createCDPSession();
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  return {nodes, byId, first: (role) => nodes.find((node) => node.role?.value === role)};
}

// The entries of the page's log as a screen reader reads them, in order: each child's role and
// its text (whitespace collapsed), nodes hidden from speech left out. The page's own words for a
// screen (a group) come with the entries inside it as `parts`.
export async function logEntries(page) {
  const tree = await accessibilityTree(page);
  const log = tree.first('log');
  if (!log) {
    return null;
  }
  const textOf = (node) => {
    if (node.ignored) {
      return '';
    }
    if (node.role?.value === 'StaticText') {
      return node.name?.value ?? '';
    }
    return (node.childIds ?? []).map((id) => textOf(tree.byId.get(id))).join(' ');
  };
  const entriesOf = (node) => (node.childIds ?? [])
      .map((id) => tree.byId.get(id))
      .filter((child) => !child.ignored)
      .map((child) => ({
        role: child.role?.value,
        text: collapse(textOf(child)),
        parts: child.role?.value === 'group' ? entriesOf(child) : undefined,
      }))
      .filter((entry) => entry.text !== '');
  return entriesOf(log);
}

// The log's entries that are lines of the message window: all but the page's own groups.
export function windowEntries(entries) {
  return entries.filter((entry) => entry.role !== 'group');
}

// The texts of the page's own groups, in order.
export function groupTexts(entries) {
  return entries.filter((entry) => entry.role === 'group')
      .map((entry) => entry.parts.map((part) => part.text));
}

// Text as the accessibility tree shows it: runs of blanks as one, none at the ends.
export function collapse(text) {
  return text.replace(/\s+/g, ' ').trim();
}

// The window's lines of `avd run` (bytes one character each) as the page's log must hold them:
// the colour marker gone, empty lines left out (the bundled story's lines are ASCII); the echo of
// each command apart, as the log must not hold it.
export function expectedLogLines(lines) {
  const shown = [];
  const echoes = [];
  for (const line of lines) {
    const text = collapse(line.replace(/^[#$]/, ''));
    if (/^\$ <.*>$/.test(line)) {
      echoes.push(text);
    } else if (text !== '') {
      shown.push({heading: line.startsWith('#'), text});
    }
  }
  return {shown, echoes};
}

// The page's words for the bundled story's screens: the page's own, with the descriptions of the
// intro's pictures and of the bus map that the story's source declares for its package.
export function descriptions() {
  const described = {};
  const source = fs.readFileSync(path.join(root, 'story/vran4/story.txt'), 'utf8');
  for (const [, entry, text] of source.matchAll(/^describe (\S+) (.*)$/gm)) {
    described[entry] = `${described[entry] ?? ''}${text}\n`;
  }
  return screenDescriptions({
    pictures: [1, 2, 3, 4].map((number) => described[`picture-${number}`] ?? ''),
    busMap: described['bus-map'] ?? '',
  });
}

// The finale's texts that `avd run` printed as "= finale" lines.
export function finaleTexts(output) {
  return output.split('\n').filter((line) => line.startsWith('= finale ')).map(
      (line) => line.slice('= finale '.length));
}
