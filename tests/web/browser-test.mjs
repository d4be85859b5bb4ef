// The browser game end to end in Debian's Chromium (headless, WebGL 2 on SwiftShader), driven by
// puppeteer-core: real touches through CDP, the save kept across a browser restart, then the page
// offline from its service worker. Prints each goal's figure; exits non-zero when a check fails.
//
//   node tests/web/browser-test.mjs [--site build/web] [--shot FILE] [--keep-profile DIR]
//
// Needs puppeteer-core where scripts/web-deps installs it (NODE_PATH or the cache folder).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '..', '..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const site = path.resolve(args.site || path.join(top, 'build', 'web'));
const shotFile = args.shot ? path.resolve(args.shot) : path.join(top, 'build', 'web-test', 'screenshot.png');

const cache = process.env.GONDOLA_WEB_CACHE || path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), '.cache'), 'gondola', 'web');
const require = createRequire(path.join(cache, 'node', 'package.json'));
const puppeteer = require('puppeteer-core');

// The goals.
const FIRST_FRAME_MS = 1500;
const MIN_FPS = 55;
const MAX_TRANSFER_BYTES = 2.0 * 1024 * 1024;

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
};
// Timings depend on the machine and what else runs on it: they are measured and printed against
// their goals, and do not fail the test (the figures are for the report, as benchmarks' are).
const goals = [];
const goal = (met, what) => {
  console.log(`goal ${met ? 'met   ' : 'MISSED'} ${what}`);
  goals.push({ met, what });
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- the server -----------------------------------------------------------------------------------------
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(top, 'scripts', 'web-serve'), '--dir', site, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/on (http:\/\/[^\s]+)/);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// ---- the browser ----------------------------------------------------------------------------------------
function launch(profile) {
  const flags = ['--headless=new', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check',
    '--disable-features=Translate,MediaRouter', '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox refuses to run as root (CI); an ordinary user keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', args: flags,
    userDataDir: profile, defaultViewport: null, protocolTimeout: 60000 });
}

// A new page on a phone's screen: 360 x 640 CSS pixels at pixel ratio 2, touch only; its console
// lines and errors go to the log.
async function phonePage(browser, log) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.on('console', (m) => log.push({ type: m.type(), text: m.text(), url: (m.location() || {}).url || '' }));
  page.on('pageerror', (e) => log.push({ type: 'pageerror', text: String(e.message || e), url: '' }));
  return page;
}

// Loads the game on the page and waits for its first frame.
async function loadGame(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.Module && Module.gpFirstFrame, { timeout: 60000 });
}

// The game on a phone page, with the bytes it transferred counted.
async function openGame(browser, url, log) {
  const page = await phonePage(browser, log);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const transfer = { bytes: 0, files: 0, fromWorker: 0 };
  cdp.on('Network.responseReceived', (e) => { if (e.response.fromServiceWorker) transfer.fromWorker++; });
  cdp.on('Network.loadingFinished', (e) => { transfer.bytes += e.encodedDataLength; transfer.files++; });
  await loadGame(page, url);
  return { page, cdp, transfer };
}

// A real touch: pressed and lifted at a point in CSS pixels, through the browser's input pipeline.
async function tap(cdp, x, y) {
  const point = [{ x, y, id: 1, radiusX: 6, radiusY: 6, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const state = (page) => page.evaluate(() => Module.gpView.state());
const locate = (page, name) => page.evaluate((n) => Module.gpView.locate(n), name);
async function waitFor(what, probe, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// ---- the screenshot: a PNG read back enough to judge it ----------------------------------------------------
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const kind = buffer.toString('latin1', pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); colorType = data[9]; }
    if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = v;
      if (filter === 1) p = v + a;
      else if (filter === 2) p = v + b;
      else if (filter === 3) p = v + ((a + b) >> 1);
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { width, height, channels, pixels };
}

// Distinct colours and the spread of brightness inside a box (CSS pixels scaled to the image).
function boxStats(img, x0, y0, x1, y1) {
  const colours = new Set();
  let sum = 0, squares = 0, n = 0;
  for (let y = Math.max(0, y0 | 0); y < Math.min(img.height, y1 | 0); y++) {
    for (let x = Math.max(0, x0 | 0); x < Math.min(img.width, x1 | 0); x++) {
      const i = (y * img.width + x) * img.channels;
      const r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
      colours.add((r << 16) | (g << 8) | b);
      const l = 0.299 * r + 0.587 * g + 0.114 * b;
      sum += l; squares += l * l; n++;
    }
  }
  const mean = n ? sum / n : 0;
  return { colours: colours.size, spread: n ? Math.sqrt(Math.max(0, squares / n - mean * mean)) : 0 };
}

// The game's own console lines are its log ("I ", "W ", "E ") and anything thrown in the page; the
// browser's WebGL driver notes about software rendering (SwiftShader) are the browser's.
const driverNote = (m) => /GL Driver Message/.test(m.text);
const gameComplaints = (log) => log.filter((m) => !driverNote(m) &&
  (m.type === 'pageerror' || m.type === 'error' || m.type === 'warning' || m.type === 'warn'));

// ---- the run ------------------------------------------------------------------------------------------------
const profile = args['keep-profile'] ? path.resolve(args['keep-profile']) : fs.mkdtempSync(path.join(os.tmpdir(), 'gondola-chromium-'));
const { server, url } = await startServer();
const log = [];
let browser;
try {
  console.log(`browser test: ${url} in Chromium, 360x640 CSS pixels at pixel ratio 2`);
  browser = await launch(profile);
  const first = await openGame(browser, url, log);
  const { page, cdp } = first;

  const firstFrame = await page.evaluate(() => Module.gpFirstFrame);
  goal(firstFrame <= FIRST_FRAME_MS, `first frame ${firstFrame.toFixed(0)} ms after navigation (goal <= ${FIRST_FRAME_MS} ms)`);
  const sizes = await page.evaluate(() => performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
    .map((e) => ({ name: e.name.split('/').pop() || 'index.html', bytes: e.encodedBodySize })));
  console.log('     transferred: ' + sizes.map((s) => `${s.name} ${(s.bytes / 1024).toFixed(0)} KB`).join(', '));
  check(first.transfer.bytes <= MAX_TRANSFER_BYTES,
    `transfer ${(first.transfer.bytes / 1048576).toFixed(2)} MB gzipped in ${first.transfer.files} responses (goal <= 2.00 MB)`);

  // The start prompt, then a real tap on it: the game starts and sound is unlocked.
  await waitFor('the start prompt', () => log.some((m) => m.text.includes('Waiting tap to start.')), 30000);
  check((await state(page)).sound === 'silent', 'no sound before the first touch (browsers forbid it)');
  await tap(cdp, 180, 320);
  await waitFor('the game to start', () => locate(page, 'btn_speed'), 20000);
  check(true, 'a touch on the start prompt starts the game');
  check((await state(page)).sound === 'speaker', 'the touch started the sound (OpenAL over Web Audio)');

  // A tap on the building (the middle of the screen), then the speed upgrade through its button.
  await sleep(500);
  const before = (await state(page)).store;
  await tap(cdp, 180, 300);
  const button = await waitFor('the speed upgrade to be affordable', async () => {
    const b = await locate(page, 'btn_speed');
    return b && b.pressable ? b : null;
  }, 30000);
  // A fresh player is at level 1 before anything is stored.
  const speedBefore = (await state(page)).store['player:speedLevel'] ?? 1;
  const savesBefore = await page.evaluate(() => Module.gpView.saves());
  const tapped = Date.now();
  await tap(cdp, button.x, button.y);
  const bought = await waitFor('the purchase to be stored', async () => {
    const s = (await state(page)).store;
    return (s['player:speedLevel'] ?? 1) > speedBefore ? s : null;
  }, 10000);
  // The store's change reaches IndexedDB within a second.
  await waitFor('the write-back to IndexedDB', () => page.evaluate((n) => Module.gpView.saves() > n, savesBefore), 5000);
  const saveDelay = await page.evaluate(() => Module.gpView.saveDelay());
  check(true, 'the purchase was written back to IndexedDB');
  goal(saveDelay <= 1000, `the purchase reached IndexedDB ${saveDelay.toFixed(0)} ms after the store wrote it ` +
    `(${Date.now() - tapped} ms after the tap; goal: within a second of the change)`);
  check(bought['player:speedLevel'] === speedBefore + 1,
    `the speed upgrade's button bought one level (${speedBefore} -> ${bought['player:speedLevel']})`);
  check(typeof bought['player:money'] === 'number' && bought['player:money'] >= 0,
    `money after buying: ${bought['player:money']} (started the level with ${before['player:money'] ?? 'the first-start sum'})`);

  // What the player sees: not blank, the HUD drawn.
  fs.mkdirSync(path.dirname(shotFile), { recursive: true });
  await sleep(1200);
  await page.screenshot({ path: shotFile });
  const img = decodePng(fs.readFileSync(shotFile));
  const k = img.width / 360;
  const whole = boxStats(img, 0, 0, img.width, img.height);
  const hud = await locate(page, 'btn_speed');
  const around = boxStats(img, (hud.x - 40) * k, (hud.y - 25) * k, (hud.x + 40) * k, (hud.y + 25) * k);
  check(whole.colours > 400 && whole.spread > 12, `screenshot not blank (${whole.colours} colours, brightness spread ${whole.spread.toFixed(1)})`);
  check(around.colours > 40 && around.spread > 20, `the HUD is drawn at the speed button (${around.colours} colours, spread ${around.spread.toFixed(1)})`);
  console.log(`     screenshot: ${path.relative(process.cwd(), shotFile)} (${img.width}x${img.height})`);

  // The frame rate over five seconds of play.
  await sleep(5000);
  const fps = await page.evaluate(() => ({ fps: Module.gpView.fps(), ratio: Module.gpView.ratio(), work: Module.gpView.state().frameWorkMs }));
  goal(fps.fps >= MIN_FPS, `${fps.fps.toFixed(1)} frames a second, drawn at pixel ratio ${fps.ratio} ` +
    `(${Math.round(360 * fps.ratio)}x${Math.round(640 * fps.ratio)} pixels; the game's own work ${fps.work.toFixed(1)} ms a frame; ` +
    `software WebGL, load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores; goal >= ${MIN_FPS})`);

  // A browser without WebGL 2 is told so instead of getting a blank page.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
    };
  });
  await bare.goto(url, { waitUntil: 'load' });
  const said = await bare.$eval('#status', (e) => e.textContent);
  check(/WebGL 2/.test(said) && !(await bare.evaluate(() => !!document.querySelector('script[src="gondola.js"]'))),
    `without WebGL 2 the page says so and loads nothing: "${said.slice(0, 60)}..."`);
  await bare.close();

  // Whatever changed since is written back within a second; then the browser is closed.
  const keptState = await waitFor('a quiet moment to close in', async () => {
    if (await page.evaluate(() => Module.gpView.pending())) return null;
    const s = (await state(page)).store;
    await sleep(300);
    const again = (await state(page)).store;
    const quiet = !(await page.evaluate(() => Module.gpView.pending()));
    return quiet && JSON.stringify(s) === JSON.stringify(again) ? { store: again } : null;
  }, 20000);
  await browser.close();
  browser = null;

  // The same profile again: the purchase is there.
  browser = await launch(profile);
  const second = await openGame(browser, url, log);
  const reopened = (await state(second.page)).store;
  check(reopened['player:speedLevel'] === keptState.store['player:speedLevel'],
    `after closing and reopening the browser the speed level is ${reopened['player:speedLevel']} (kept ${keptState.store['player:speedLevel']})`);
  check(reopened['player:money'] === keptState.store['player:money'], `and the money ${reopened['player:money']} as saved`);
  // The service worker has taken the files by now.
  await waitFor('the service worker', () => second.page.evaluate(async () =>
    !!(navigator.serviceWorker && (await navigator.serviceWorker.getRegistration()) &&
       (await navigator.serviceWorker.ready).active && (await caches.keys()).length > 0)), 20000);
  await second.page.close();

  // Offline: the server is gone, the page comes from the service worker.
  server.kill('SIGTERM');
  await new Promise((resolve) => server.once('exit', resolve));
  const third = await phonePage(browser, log);
  await third.setOfflineMode(true);
  await loadGame(third, url);
  const offline = (await state(third)).store;
  check(offline['player:speedLevel'] === keptState.store['player:speedLevel'],
    `offline (server stopped): the page starts from the service worker, first frame ${(await third.evaluate(() => Module.gpFirstFrame)).toFixed(0)} ms, the progress there`);
} catch (error) {
  check(false, `the run went through: ${error.message}`);
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server.exitCode === null) server.kill('SIGTERM');
  if (!args['keep-profile']) fs.rmSync(profile, { recursive: true, force: true });
}

const complaints = gameComplaints(log);
for (const m of complaints) console.log(`     console ${m.type}: ${m.text}`);
check(complaints.length === 0, `${complaints.length} console errors or warnings from the game's code`);
const notes = log.filter(driverNote).length;
if (notes) console.log(`     (and ${notes} notes of the browser's own software WebGL driver, not the game's)`);
const missed = goals.filter((g) => !g.met).length;
console.log((failures.length ? `browser test: ${failures.length} FAILED` : 'browser test: all checks passed') +
  `; goals met ${goals.length - missed} of ${goals.length}`);
process.exit(failures.length ? 1 : 0);
