// Runs inside the game's module, before the game starts (linked with --pre-js). It gives the game its
// place to save (IndexedDB, mounted at /save and loaded before main), keeps that place written back
// within a second of a change and at once when the page is hidden, routes the game's log to the
// console by level, unlocks sound and vibration on the first gesture, feeds the device's motion to the
// gyroscope, and exposes a small read-only view of the game for the page and its tests.
'use strict';

const gpSaveFolder = '/save';
Module['arguments'] = ['--data-dir', gpSaveFolder];

// The game writes its log to stderr as "I message", "W message" or "E message".
Module['print'] = (text) => console.log(text);
Module['printErr'] = (text) => {
  if (text.startsWith('E ')) console.error(text);
  else if (text.startsWith('W ')) console.warn(text);
  else console.log(text);
};

// ---- the save folder on IndexedDB -------------------------------------------------------------------
let gpSyncing = false;     // a write-back is running
let gpSyncAgain = false;   // another change came while it ran
let gpSyncTimer = null;
let gpSyncs = 0;           // completed write-backs, for the page's tests
let gpChangedAt = null;    // when the oldest change not yet written back was made
let gpLastSaveDelay = 0;   // from a change to its write-back, the last time (ms)

function gpSyncNow() {
  if (gpSyncTimer !== null) { clearTimeout(gpSyncTimer); gpSyncTimer = null; }
  if (gpSyncing) { gpSyncAgain = true; return; }
  gpSyncing = true;
  const since = gpChangedAt;
  gpChangedAt = null;
  FS.syncfs(false, (error) => {
    gpSyncing = false;
    if (error) console.error('E [SAVE] The progress could not be written to the browser\'s storage: ' + error);
    else {
      gpSyncs++;
      if (since !== null) gpLastSaveDelay = performance.now() - since;
    }
    if (gpSyncAgain) { gpSyncAgain = false; gpSyncNow(); }
  });
}

// A change in the save folder is written back within a second: a burst of writes (one store
// transaction touches the database and its journal) becomes one write-back.
function gpSyncSoon(path) {
  if (typeof path !== 'string' || !path.startsWith(gpSaveFolder + '/')) return;
  if (gpChangedAt === null) gpChangedAt = performance.now();
  if (gpSyncTimer === null) gpSyncTimer = setTimeout(gpSyncNow, 250);
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(() => {
  FS.mkdir(gpSaveFolder);
  FS.mount(IDBFS, {}, gpSaveFolder);
  addRunDependency('gp-saves');
  FS.syncfs(true, (error) => {
    if (error) console.error('E [SAVE] The saved progress could not be read from the browser\'s storage: ' + error);
    removeRunDependency('gp-saves');
  });
  // Every change to a file goes through these; each one in the save folder asks for a write-back.
  const watch = (name, pathsOf) => {
    const original = FS[name];
    FS[name] = function (...args) {
      const result = original.apply(this, args);
      for (const p of pathsOf(args)) gpSyncSoon(p);
      return result;
    };
  };
  watch('write', (a) => [a[0] && a[0].path]);
  watch('rename', (a) => [a[0], a[1]]);
  watch('unlink', (a) => [a[0]]);
  watch('rmdir', (a) => [a[0]]);
  watch('mkdir', (a) => [a[0]]);
  watch('truncate', (a) => [a[0]]);
  watch('ftruncate', (a) => { const s = FS.getStream(a[0]); return [s && s.path]; });
  // A hidden page may be gone the next moment (swiped away, killed): write back at once.
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') gpSyncNow(); });
  window.addEventListener('pagehide', gpSyncNow);
});

// ---- the first gesture: sound and vibration, and the motion sensor's permission -------------------------
let gpMotionAllowed = typeof DeviceMotionEvent !== 'undefined' &&
    typeof DeviceMotionEvent.requestPermission !== 'function';
let gpMotionWanted = false;

const gpGestureEvents = ['pointerdown', 'touchend', 'keydown'];

function gpFirstGesture() {
  for (const type of gpGestureEvents) window.removeEventListener(type, gpFirstGesture, true);
  if (Module['calledRun']) Module['_gp_web_first_gesture']();
  else Module['gpGestureBeforeRun'] = true;
  // Some phones ask the player before a page may read the motion sensors; only a tap may ask.
  if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
    DeviceMotionEvent.requestPermission().then((answer) => {
      gpMotionAllowed = answer === 'granted';
      if (gpMotionWanted) gpListenToMotion(true);
    }).catch(() => {});
  }
}
for (const type of gpGestureEvents) window.addEventListener(type, gpFirstGesture, true);

Module['onRuntimeInitialized'] = () => {
  if (Module['gpGestureBeforeRun']) Module['_gp_web_first_gesture']();
};

// ---- the gyroscope from device-motion events ----------------------------------------------------------
const gpDegrees = Math.PI / 180;
function gpOnMotion(event) {
  const r = event.rotationRate;
  if (!r || r.alpha === null) return;
  // The rates are in degrees per second: beta about the device's x, gamma about y, alpha about z.
  Module['_gp_web_motion'](r.beta * gpDegrees, r.gamma * gpDegrees, r.alpha * gpDegrees);
}
function gpListenToMotion(on) {
  gpMotionWanted = on;
  if (on && gpMotionAllowed) window.addEventListener('devicemotion', gpOnMotion);
  else window.removeEventListener('devicemotion', gpOnMotion);
}
Module['gpListenToMotion'] = gpListenToMotion;

// ---- the drawing resolution ----------------------------------------------------------------------------
// The canvas is drawn at the device's pixel ratio, at most 2; when the frame rate stays low the ratio
// steps down (to 1 at the least) and the picture gets softer but smooth. The game's window size
// follows (SDL reads the ratio through emscripten_get_device_pixel_ratio, see pixel-ratio.js).
const gpMaxRatio = 2;
const gpWantedFps = 55;
const gpScreenRatio = () => Math.min(window.devicePixelRatio || 1, gpMaxRatio);
let gpRatio = gpScreenRatio();
let gpFrames = [];  // animation-frame times of the last two seconds
let gpJudgedAt = 0;
Module['gpPixelRatio'] = () => gpRatio;
function gpMeasure(now) {
  gpFrames.push(now);
  while (gpFrames.length > 0 && now - gpFrames[0] > 2000) gpFrames.shift();
  // Once a second of play has been seen at this ratio: too slow, and the ratio goes down by what the
  // frame rate says (drawing costs about the pixels drawn), in steps of a quarter, to 1 at the least.
  const span = gpFrames.length > 1 ? now - gpFrames[0] : 0;
  if (Module['gpFirstFrame'] && document.visibilityState === 'visible' && span >= 1000 && now - gpJudgedAt >= 1000) {
    gpJudgedAt = now;
    const fps = (gpFrames.length - 1) * 1000 / span;
    if (fps < gpWantedFps - 5 && gpRatio > 1) {
      const fitting = gpRatio * Math.sqrt(fps / gpWantedFps);
      gpRatio = Math.max(1, Math.min(gpRatio - 0.25, Math.floor(fitting * 4) / 4));
      gpFrames = [];
      window.dispatchEvent(new Event('resize'));
    }
  }
  requestAnimationFrame(gpMeasure);
}
requestAnimationFrame(gpMeasure);
window.addEventListener('resize', () => {
  // A new screen (rotation, another display) starts from its own ratio again.
  const wanted = gpScreenRatio();
  if (wanted < gpRatio) gpRatio = wanted;
});

// ---- what the page may read --------------------------------------------------------------------------
Module['gpView'] = {
  // The stored progress (every key of the store), the frames run so far and the screen in pixels.
  state: () => JSON.parse(Module['ccall']('gp_web_state', 'string', [], [])),
  // The named button's centre in CSS pixels from the canvas's top-left corner, and whether it takes
  // a press now; null when it is not on the screen.
  locate: (name) => {
    const text = Module['ccall']('gp_web_locate', 'string', ['string'], [name]);
    if (!text) return null;
    const [x, y, pressable] = text.split(' ').map(Number);
    const canvas = Module['canvas'];
    const box = canvas.getBoundingClientRect();
    const k = box.width / canvas.width;
    return { x: box.left + x * k, y: box.top + (canvas.height - y) * k, pressable: pressable === 1 };
  },
  // Frames a second over the last two seconds, and the pixel ratio drawn at.
  fps: () => {
    const n = gpFrames.length;
    return n > 1 ? (n - 1) * 1000 / (gpFrames[n - 1] - gpFrames[0]) : 0;
  },
  ratio: () => gpRatio,
  saves: () => gpSyncs,
  // A change of the save folder waits to be written back, or is being written.
  pending: () => gpSyncing || gpSyncTimer !== null,
  // Milliseconds from the last written-back change to the end of its write-back.
  saveDelay: () => gpLastSaveDelay,
};
