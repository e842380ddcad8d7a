// The page in headless Chromium, driven with real mouse and key events: after
// every step its canvas must equal brassel-cli snap's frame for the same
// events, outside the digits of the search time. Then maps are opened as a
// user opens them (a grid map with the file picker, a PNG and a broken file
// dropped on the page) and compared with snap --map; then a wall is painted
// in edit mode, the last search replayed and paused on an expansion, and the
// page's replay button ends it, each equal to snap again; Ctrl+S offers the
// edited map as a download; after Esc the page must say that the program has
// ended.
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

function differingPixels(seen, expected, skip = () => false) {
  let differing = 0;
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) {
      if (inTimeDigits(x, y) || skip(x, y)) continue;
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

  // The canvas sits below the page's heading: events go to canvas pixels.
  const origin = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left, y: box.top };
  });
  const steps = [
    ['move the mouse', () => page.mouse.move(origin.x + 200, origin.y + 150), ['--mouse', '200,150']],
    ['right-click', () => page.mouse.click(origin.x + 200, origin.y + 150, { button: 'right' }),
     ['--rclick']],
    ['move to a goal', () => page.mouse.move(origin.x + 610, origin.y + 440), ['--mouse', '610,440']],
    ...['F5', 'F3', 'F4', 'F6', 'F7'].map(key => [key, () => page.keyboard.press(key), ['--key', key]]),
    // F8 through every algorithm and back to the designed search.
    ...['astar', 'jps', 'dijkstra', 'greedy', 'designed']
      .map(algorithm => [`F8 (${algorithm})`, () => page.keyboard.press('F8'), ['--key', 'F8']]),
    ...[['ArrowUp', 'Up'], ['ArrowDown', 'Down'], ['ArrowRight', 'Right'], ['ArrowLeft', 'Left'],
        ['Home', 'Home'], ['End', 'End']]
      .map(([key, name]) => [name, () => page.keyboard.press(key), ['--key', name]]),
  ];
  // The first frame is drawn at load, before the mouse comes near the canvas.
  const atLoad = differingPixels(await canvasPixels(), snap([]));
  console.log(`${atLoad === 0 ? 'ok  ' : 'FAIL'} at load: ${atLoad} pixels differ`);
  if (atLoad !== 0) failures++;

  const events = [];
  for (const [what, act, snapEvents] of steps) {
    await act();
    events.push(...snapEvents);
    await settle();
    const differing = differingPixels(await canvasPixels(), snap(events));
    console.log(`${differing === 0 ? 'ok  ' : 'FAIL'} ${what}: ${differing} pixels differ`);
    if (differing !== 0) failures++;
  }

  // The status line under the canvas tells the frame's search: found after
  // the moves, blocked with the goal inside the purple disc at the top, and
  // found again once the goal is back.
  const figuresLine = () => page.evaluate(() => document.getElementById('figures').textContent);
  const lineSteps = [
    ['a found path', [610, 440], new RegExp('^Map: hittest0\\.bmp \\| Cell: 10 px \\| ' +
      'Algorithm: designed \\| Start: 20,15 \\| Goal: 61,44 \\| Status: found \\| ' +
      'Expanded: [1-9]\\d* \\| Cost: [1-9]\\d* \\| Length: \\d+\\.\\d\\d \\| Time: [\\d.]+ us$')],
    ['the goal in a wall', [400, 115],
     /\| Goal: 40,11 \| Status: blocked \| Expanded: 0 \| Cost: - \| Length: - \|/],
    ['the goal back', [610, 440], /\| Goal: 61,44 \| Status: found \|/],
  ];
  for (const [what, [x, y], expected] of lineSteps) {
    await page.mouse.move(origin.x + x, origin.y + y);
    await settle();
    const line = await figuresLine();
    const ok = expected.test(line);
    console.log(`${ok ? 'ok  ' : 'FAIL'} status line, ${what}: "${line}"`);
    if (!ok) failures++;
  }

  await page.focus('#canvas');

  // Own maps. A grid map of 100 x 75 cells (8 pixels a cell) with walls of
  // several terrains, chosen with the file picker.
  const gridMap = path.join(scratch, 'walls.map');
  const rows = [];
  for (let y = 0; y < 75; y++) {
    let row = '';
    for (let x = 0; x < 100; x++) {
      const border = x === 0 || y === 0 || x === 99 || y === 74;
      row += border ? '@' : x === 30 && y < 60 ? 'T' : y === 40 && x > 45 ? 'W'
        : x % 17 === 5 && y % 9 === 3 ? 'O' : '.';
    }
    rows.push(row);
  }
  fs.writeFileSync(gridMap, `type octile\nheight 75\nwidth 100\nmap\n${rows.join('\n')}\n`);
  const pngMap = path.join(scratch, 'traps.png');
  execFileSync('convert', [path.join(sourceDir, 'images/hittest3.bmp'), pngMap]);
  const brokenMap = path.join(scratch, 'broken.map');
  fs.writeFileSync(brokenMap, 'type octile\nheight 3\n');

  // The switches and points set so far; the arrows and weight keys are left
  // out, as they came back to where they started.
  const moved = /^(Up|Down|Left|Right|Home|End)$/;
  const kept = events.filter((event, i) => !moved.test(event) &&
                                           !(event === '--key' && moved.test(events[i + 1])));
  const dropOnPage = file => page.evaluate((name, base64) => {
    const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name));
    const canvas = document.getElementById('canvas');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      canvas.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true,
                                                 dataTransfer: transfer }));
    }
  }, path.basename(file), fs.readFileSync(file).toString('base64'));
  const taken = async () => {
    await page.waitForFunction(() => Module.droppedFiles.length === 0, { timeout: 10000 });
    await settle();
  };
  const notice = () => page.evaluate(() => document.getElementById('notice').textContent);
  const mapSteps = [
    ['a grid map from the file picker', async () => (await page.$('#map-file')).uploadFile(gridMap),
     ['--map', gridMap, ...kept]],
    ['Up on the grid map (cell 9)', () => page.keyboard.press('ArrowUp'),
     ['--map', gridMap, ...kept, '--key', 'Up']],
    ['a PNG dropped on the page', () => dropOnPage(pngMap),
     ['--map', pngMap, '--cell', '9', ...kept]],
    ['Right after the drop: the next shipped map', () => page.keyboard.press('ArrowRight'),
     ['--map', pngMap, '--cell', '9', ...kept, '--key', 'Right']],
    ['a broken file dropped on the page changes nothing', () => dropOnPage(brokenMap),
     ['--map', pngMap, '--cell', '9', ...kept, '--key', 'Right'], true],
  ];
  for (const [what, act, snapEvents, notice] of mapSteps) {
    await act();
    await taken();
    const expected = snap(snapEvents);
    if (notice) {
      // The canvas says why at its bottom for a few seconds; the rest of
      // the frame is unchanged, and once the notice is gone all of it.
      const inNotice = (x, y) => y >= 560;
      const seen = await canvasPixels();
      const outside = differingPixels(seen, expected, inNotice);
      const inside = differingPixels(seen, expected) - outside;
      const shown = outside === 0 && inside > 100;
      console.log(`${shown ? 'ok  ' : 'FAIL'} ${what}: a notice of ${inside} pixels, ` +
                  `${outside} pixels differ elsewhere`);
      if (!shown) failures++;
      await new Promise(resolve => setTimeout(resolve, 5500));
      await settle();
    }
    const differing = differingPixels(await canvasPixels(), expected);
    console.log(`${differing === 0 ? 'ok  ' : 'FAIL'} ${what}: ${differing} pixels differ`);
    if (differing !== 0) failures++;
  }
  const said = await notice();
  const refused = /^cannot open map broken\.map: .*the current map stays$/.test(said);
  console.log(`${refused ? 'ok  ' : 'FAIL'} the broken file: the page says "${said}"`);
  if (!refused) failures++;

  // A file above the map size cap is refused before it is read or handed
  // over, and the copies of the files dropped so far are gone once each was
  // loaded or refused: the page keeps nothing of them.
  const queuedOversized = await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(40 << 20)], 'huge.map'));
    for (const type of ['dragenter', 'dragover', 'drop']) {
      document.getElementById('canvas').dispatchEvent(
        new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    }
    return Module.droppedFiles.length;
  });
  await settle();
  const saidOversized = await notice();
  const oversizedRefused = queuedOversized === 0 &&
    saidOversized === 'cannot open map huge.map: larger than 32 MiB; the current map stays';
  console.log(`${oversizedRefused ? 'ok  ' : 'FAIL'} a 40 MiB file is refused unread: ` +
              `${queuedOversized} queued, the page says "${saidOversized}"`);
  if (!oversizedRefused) failures++;
  const keptFiles = await page.evaluate(() =>
    FS.analyzePath('/dropped').exists ? FS.readdir('/dropped').filter(f => f !== '.' && f !== '..') : []);
  console.log(`${keptFiles.length === 0 ? 'ok  ' : 'FAIL'} no dropped file is kept: [${keptFiles.join(', ')}]`);
  if (keptFiles.length !== 0) failures++;

  // Edit mode and the replay, on the map the steps above left, as snap
  // sees the same keys and drags.
  const mapEvents = mapSteps[mapSteps.length - 1][2];
  const keyPress = (key, modifier) => async () => {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    if (modifier) await page.keyboard.up(modifier);
  };
  const drag = async (x, fromY, toY) => {
    await page.mouse.move(origin.x + x, origin.y + fromY);
    await page.mouse.down();
    await page.mouse.move(origin.x + x, origin.y + (fromY + toY) / 2);
    await page.mouse.move(origin.x + x, origin.y + toY);
    await page.mouse.up();
  };
  const toolSteps = [
    ['E and a painted wall', async () => { await keyPress('KeyE')(); await drag(405, 55, 555); },
     ['--key', 'E', '--mouse', '405,55', '--lpress', '--mouse', '405,305', '--mouse', '405,555',
      '--lrelease']],
    ['Shift-drag erases part of it', async () => {
      await page.keyboard.down('Shift');
      await drag(405, 200, 300);
      await page.keyboard.up('Shift');
    }, ['--keydown', 'Shift', '--mouse', '405,200', '--lpress', '--mouse', '405,250',
        '--mouse', '405,300', '--lrelease', '--keyup', 'Shift']],
    ['R, Space: a paused replay, back to its start and three steps on', async () => {
      await keyPress('KeyR')();
      await keyPress('Space')();
      await keyPress('Comma', 'Shift')();
      for (let i = 0; i < 3; i++) await keyPress('Period')();
    }, ['--key', 'R', '--key', 'Space', '--key', 'Shift+Comma',
        '--key', 'Period', '--key', 'Period', '--key', 'Period']],
    ['the replay button ends it', () => page.click('#replay'), ['--key', 'R']],
  ];
  const toolEvents = [...mapEvents];
  for (const [what, act, snapEvents] of toolSteps) {
    await act();
    toolEvents.push(...snapEvents);
    await settle();
    const differing = differingPixels(await canvasPixels(), snap(toolEvents));
    console.log(`${differing === 0 ? 'ok  ' : 'FAIL'} ${what}: ${differing} pixels differ`);
    if (differing !== 0) failures++;
  }
  const focused = await page.evaluate(() => document.activeElement.id);
  console.log(`${focused === 'canvas' ? 'ok  ' : 'FAIL'} the canvas keeps the keyboard: ${focused}`);
  if (focused !== 'canvas') failures++;

  // Ctrl+S in edit mode offers the edited map as a download.
  await keyPress('KeyS', 'Control')();
  await page.waitForFunction(() => window.brassel.offered.length > 0, { timeout: 10000 })
    .catch(() => {});
  const offered = await page.evaluate(() => window.brassel.offered.map(file => file.name));
  const savedSaid = await notice();
  const downloaded = offered.length === 1 && offered[0] === 'hittest1-edited.png' &&
    /^saved the map as images\/hittest1-edited\.png$/.test(savedSaid);
  console.log(`${downloaded ? 'ok  ' : 'FAIL'} Ctrl+S offers [${offered.join(', ')}]: "${savedSaid}"`);
  if (!downloaded) failures++;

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
