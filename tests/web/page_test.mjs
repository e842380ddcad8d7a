// The page in headless Chromium, driven with real mouse and key events: after
// every step its canvas must equal brassel-cli snap's frame for the same
// events, outside the digits of the search time; after Esc the page must say
// that the program has ended.
//
//   node page_test.mjs PAGE_DIR BRASSEL_CLI SOURCE_DIR

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [pageDir, cli, sourceDir] = process.argv.slice(2);
if (!pageDir || !cli || !sourceDir) {
  console.error('usage: node page_test.mjs PAGE_DIR BRASSEL_CLI SOURCE_DIR');
  process.exit(2);
}

const WIDTH = 800;
const HEIGHT = 600;
// The search time's digits change from frame to frame.
const inTimeDigits = (x, y) => y < 18 && x >= 50 && x < 128;

// The page folder over HTTP, with the headers scripts/web sends.
function serve(folder) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((request, response) => {
    const name = path.join(folder, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    const file = name.endsWith('/') ? path.join(name, 'index.html') : name;
    if (!file.startsWith(folder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// brassel-cli snap's frame for the events so far, as RGBA bytes.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brassel-page-'));
function snap(events) {
  const out = path.join(scratch, 'snap.png');
  execFileSync(cli, ['snap', '--dir', sourceDir, '--out', out, ...events], { stdio: 'inherit' });
  return execFileSync('convert', [out, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 24 });
}

function differingPixels(seen, expected) {
  let differing = 0;
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      if (inTimeDigits(x, y)) continue;
      const i = (y * WIDTH + x) * 4;
      if (seen[i] !== expected[i] || seen[i + 1] !== expected[i + 1] || seen[i + 2] !== expected[i + 2]) {
        differing++;
      }
    }
  }
  return differing;
}

const server = await serve(path.resolve(pageDir));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         `--user-data-dir=${path.join(scratch, 'profile')}`],
});
let failures = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 820, height: 680 });
  page.on('console', message => console.log('page:', message.text()));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.brassel && window.brassel.frames > 2, { timeout: 30000 });

  // Lets the program take what was sent: one message per frame, so a few
  // frames after the last event the canvas shows its result.
  const settle = async () => {
    const start = await page.evaluate(() => window.brassel.frames);
    await page.waitForFunction(n => window.brassel.frames >= n || window.brassel.ended,
                               { timeout: 30000 }, start + 8);
  };
  const canvasPixels = async () => Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }), 'base64');

  const steps = [
    ['move the mouse', () => page.mouse.move(200, 150), ['--mouse', '200,150']],
    ['right-click', () => page.mouse.click(200, 150, { button: 'right' }), ['--rclick']],
    ['move to a goal', () => page.mouse.move(610, 440), ['--mouse', '610,440']],
    ...['F5', 'F3', 'F4', 'F6', 'F7'].map(key => [key, () => page.keyboard.press(key), ['--key', key]]),
    ...[['ArrowUp', 'Up'], ['ArrowDown', 'Down'], ['ArrowRight', 'Right'], ['ArrowLeft', 'Left'],
        ['Home', 'Home'], ['End', 'End']]
      .map(([key, name]) => [name, () => page.keyboard.press(key), ['--key', name]]),
  ];
  const events = [];
  for (const [what, act, snapEvents] of steps) {
    await act();
    events.push(...snapEvents);
    await settle();
    const differing = differingPixels(await canvasPixels(), snap(events));
    console.log(`${differing === 0 ? 'ok  ' : 'FAIL'} ${what}: ${differing} pixels differ`);
    if (differing !== 0) failures++;
  }

  // The replay: part-way, fewer cells carry the visited mark than in the
  // live frame; afterwards the live workbench is back, equal to snap again.
  const visitedPixels = pixels => {
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] === 0xFF && pixels[i + 1] === 0x64 && pixels[i + 2] === 0x28) count++;
    }
    return count;
  };
  const live = await canvasPixels();
  await page.select('#replay-seconds', '3');
  await page.click('#replay');
  await page.waitForFunction(() => window.brassel.replaying, { timeout: 5000 });
  await new Promise(resolve => setTimeout(resolve, 800));
  const partWay = await canvasPixels();
  await page.waitForFunction(() => !window.brassel.replaying, { timeout: 30000 });
  await settle();
  const after = differingPixels(await canvasPixels(), snap(events));
  const grew = visitedPixels(partWay) < visitedPixels(live) && visitedPixels(partWay) > 0;
  console.log(`${grew ? 'ok  ' : 'FAIL'} replay part-way: ${visitedPixels(partWay)} of ` +
              `${visitedPixels(live)} visited centres`);
  console.log(`${after === 0 ? 'ok  ' : 'FAIL'} after the replay: ${after} pixels differ`);
  if (!grew) failures++;
  if (after !== 0) failures++;

  await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.brassel.ended, { timeout: 10000 }).catch(() => {});
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  const ended = /program has ended/.test(status);
  console.log(`${ended ? 'ok  ' : 'FAIL'} Esc: the page says "${status}"`);
  if (!ended) failures++;
} finally {
  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
