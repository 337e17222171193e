// scripts/web.sh serves the page compressed: what travels is within 250 KB, and the page plays
// from it; a port that is taken is said so before anything is built.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import {describe, test} from 'node:test';

import * as h from './harness.mjs';

const kServer = path.join(h.root, 'scripts/web-serve.py');
const kLimit = 250 * 1024;

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// GET of a path with these headers: the status, the headers and the bytes that travelled.
function fetchRaw(port, name, headers) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: `/${name}`, headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({status: response.statusCode,
                                        headers: response.headers,
                                        bytes: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

async function startServer(port) {
  const child = spawn('python3', [kServer, String(port), h.site], {stdio: ['ignore', 'pipe', 'pipe']});
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => String(data).includes('served on') && resolve());
    child.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  return child;
}

describe('serving the page', () => {
  const suite = h.pageSuite();

  test('every file travels gzipped, all of them within 250 KB, and the page plays',
       {skip: h.skipReason}, async () => {
    const port = await freePort();
    const server = await startServer(port);
    try {
      let travelled = 0;
      for (const name of fs.readdirSync(h.site)) {
        const whole = fs.readFileSync(path.join(h.site, name));
        const response = await fetchRaw(port, name, {'Accept-Encoding': 'gzip, deflate'});
        assert.equal(response.status, 200, name);
        assert.equal(response.headers['content-encoding'], 'gzip', name);
        assert.deepEqual(Buffer.from(await new Response(new Blob([response.bytes]).stream()
            .pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()), whole, name);
        travelled += response.bytes.length;
      }
      assert.ok(travelled <= kLimit, `${travelled} bytes`);
      // Without gzip accepted, the files as they are.
      const plain = await fetchRaw(port, 'index.html', {});
      assert.equal(plain.headers['content-encoding'], undefined);
      assert.deepEqual(plain.bytes, fs.readFileSync(path.join(h.site, 'index.html')));
      assert.equal((await fetchRaw(port, '../CMakeCache.txt', {})).status, 404);

      const page = await h.freshPage(suite.browser);
      await page.goto(`http://127.0.0.1:${port}/?clock=fast&muted=1`);
      await h.gameStarted(page);
      await h.atThePrompt(page);
      assert.ok((await h.gameState(page)).lines.length > 0);
      await page.browserContext().close();
    } finally {
      server.kill();
    }
  });

  test('a port that is taken is said so, before anything is built', {skip: h.skipReason},
       async () => {
    const taken = net.createServer();
    await new Promise((resolve) => taken.listen(0, '127.0.0.1', resolve));
    const {port} = taken.address();
    try {
      // Without VRAN_SET_UP the script would set up and build first: it must not get there.
      const environment = {...process.env};
      delete environment.VRAN_SET_UP;
      const result = await new Promise((resolve) => {
        const child = spawn('bash', [path.join(h.root, 'scripts/web.sh'), String(port)],
                            {env: environment, stdio: ['ignore', 'pipe', 'pipe']});
        let out = '';
        let err = '';
        child.stdout.on('data', (data) => { out += data; });
        child.stderr.on('data', (data) => { err += data; });
        child.on('exit', (code) => resolve({code, out, err}));
      });
      assert.equal(result.code, 1);
      assert.match(result.err, new RegExp(`port ${port} is taken`));
      assert.equal(result.out, '', 'nothing set up or built');
    } finally {
      taken.close();
    }
  });
});

