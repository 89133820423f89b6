// bench-page.mjs -- the speed of the game's page in Debian's headless chromium on SwiftShader
// (scripts/check-web.sh --bench serves it), in the galaxy of one seed: the time from opening the
// page to its start screen (the data downloaded, the WebAssembly compiled) and from the start to
// the first frame; then the browser's frames and the game's ticks per second (the message loop's
// counts, Module.loopFrames and Module.loopTicks) and the time the game's loop takes of a frame,
// in the home system and on the map (the home system's view and the galaxy). No fight: the
// page has no way to set one up, and its map shows other players' ships only in the camera's
// sector, so the fleet would have to search the galaxy for them.
// Wall-clock figures for a person to read, no verdict. A picture of each scene goes to the folder.
//   node bench-page.mjs URL SHOT_FOLDER SEED
import { clickAt, frames, launchChromium, moveTo } from './page-tools.mjs';

const [url, shots, seed] = process.argv.slice(2);
const report = (text) => console.log(`bench-web: ${text}`);
// The browser's frames and the game's ticks per second over n frames, and the time the loop
// took for each tick (a tick of the game and its picture drawn; with SwiftShader's drawing when
// waitForGL).
const rates = (page, n, waitForGL = false) => page.evaluate(([n, waitForGL]) => new Promise((done) => {
  Module.waitForGL = waitForGL;
  const t0 = performance.now(), f0 = Module.loopFrames, k0 = Module.loopTicks, b0 = Module.busy;
  let left = n;
  const step = () => {
    if (--left > 0) { requestAnimationFrame(step); return; }
    const s = (performance.now() - t0) / 1000;
    const n = Module.loopFrames - f0;
    Module.waitForGL = false;
    const ticks = Module.loopTicks - k0;
    done({ fps: n / s, tps: ticks / s, busy: (Module.busy - b0) / Math.max(1, ticks), seconds: s });
  };
  requestAnimationFrame(step);
}), [n, waitForGL]);
async function measure(page, name) {
  const r = await rates(page, 300), drawn = await rates(page, 120, true);
  await page.locator('#canvas').screenshot({ path: `${shots}/${name}.png` });
  report(`${name}: ${r.fps.toFixed(1)} frames per second, ${r.tps.toFixed(1)} ticks per second; ` +
         `a tick and its picture ${r.busy.toFixed(2)} ms in the game's loop, ${drawn.busy.toFixed(2)} ms ` +
         `with SwiftShader's drawing waited for (${(1000 / drawn.busy).toFixed(0)} a second at most; ` +
         `${drawn.fps.toFixed(1)} frames and ${drawn.tps.toFixed(1)} ticks per second meanwhile)`);
}

const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  await page.goto(`${url}?seed=${seed}`);
  await page.getByText('Click or press a key to start').waitFor({ timeout: 120000 });
  const ready = await page.evaluate(() => performance.now());
  await page.evaluate(() => {
    window.startedAt = performance.now();
    // The time the game's loop takes of each frame; with Module.waitForGL also SwiftShader's
    // drawing of it, waited for by reading a pixel back (which a frame otherwise never waits
    // for: WebGL draws after the loop's turn).
    Module.busy = 0;
    const pixel = new Uint8Array(4);
    Module.preMainLoop = () => { Module.busyFrom = performance.now(); };
    Module.postMainLoop = () => {
      if (Module.waitForGL) Module.ctx.readPixels(0, 0, 1, 1, Module.ctx.RGBA, Module.ctx.UNSIGNED_BYTE, pixel);
      Module.busy += performance.now() - Module.busyFrom;
    };
  });
  await page.click('#cover');
  await page.waitForFunction(() => Module.loopTicks >= 1, null, { polling: 'raf', timeout: 60000 });
  const first = await page.evaluate(() => performance.now() - window.startedAt);
  report(`open to start screen ${ready.toFixed(0)} ms, start to first frame ${first.toFixed(0)} ms`);
  await frames(page, 600); // the logo fades
  await measure(page, 'home');
  await page.keyboard.press('m');
  await frames(page, 60);
  await measure(page, 'system-map');
  await clickAt(page, 0.02, 0.97, 'right');
  await moveTo(page, 0.02, 0.97);
  await frames(page, 120);
  await measure(page, 'galaxy-map');
} finally {
  await browser.close();
}
