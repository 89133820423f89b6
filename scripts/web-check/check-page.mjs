// check-page.mjs -- the game's page in Debian's headless chromium (scripts/check-web.sh serves
// it), in the galaxy of one seed (?seed=, the native game's VELMORA_GALAXY_SEED) with its
// message log on the console (?echo): it loads with no console error, starts on a click, draws
// the logo and then the home system, which looks like the native build's home frame of that
// seed; W held flies the flagship; M opens the map, where a click on a system and one in it
// choose a destination and the send-fleet button logs "Sending fleet to "; the music reaches
// the page's sound output; the canvas is drawn at the size it is shown in device pixels, at a
// pixel ratio of 1 and of 2, where a click on the map button opens the map; a start with a
// picture missing from the data shows the loader's text in the page. Screenshots go to the
// folder given.
//   node check-page.mjs URL SHOT_FOLDER NATIVE_HOME_PNG SEED
import { clickAt, frames, launchChromium, moveTo } from './page-tools.mjs';
import { readFileSync, writeFileSync } from 'node:fs';

const [url, shots, nativeHome, seed] = process.argv.slice(2);
const problems = [];
const fail = (text) => { console.error(`check-page: ${text}`); process.exitCode = 1; };

// The share of a picture's pixels brighter than black, a coarse digest of it (the mean
// brightness of 8 x 8 cells, and of 32 x 24 finer ones) and the point of its brightest pixel
// inside the galaxy overview's grid (shares of the width and height: the grid is 0.75 of the
// height wide, centred, from 0.05 to 0.8 of the height; the heads-up text is outside it), from
// a PNG decoded in the page.
const measure = (page, png) => page.evaluate(async (data) => {
  const img = new Image();
  img.src = 'data:image/png;base64,' + data;
  await img.decode();
  const c = document.createElement('canvas');
  c.width = img.width; c.height = img.height;
  const g = c.getContext('2d');
  g.drawImage(img, 0, 0);
  const px = g.getImageData(0, 0, c.width, c.height).data;
  let lit = 0, best = -1, bright = [0, 0];
  const cells = new Array(64).fill(0), fine = new Array(32 * 24).fill(0);
  for (let i = 0; i < px.length; i += 4) {
    const v = px[i] + px[i + 1] + px[i + 2];
    if (v > 30) lit++;
    const p = i / 4, x = p % c.width, y = Math.floor(p / c.width);
    cells[Math.floor(y * 8 / c.height) * 8 + Math.floor(x * 8 / c.width)] += v;
    fine[Math.floor(y * 24 / c.height) * 32 + Math.floor(x * 32 / c.width)] += v;
    const fx = x / c.width, fy = y / c.height;
    if (v > best && Math.abs(fx - 0.5) < 0.28 && fy > 0.05 && fy < 0.8) { best = v; bright = [fx, fy]; }
  }
  const area = px.length / 4;
  return { lit: lit / area, cells: cells.map((v) => v * 64 / area), fine: fine.map((v) => v * 768 / area), bright };
}, png.toString('base64'));
async function look(page, name) {
  const png = await page.locator('#canvas').screenshot();
  writeFileSync(`${shots}/${name}.png`, png);
  return measure(page, png);
}
// How far two pictures are apart: the cells' summed differences over the first's brightness.
const apart = (a, b) => a.reduce((s, v, i) => s + Math.abs(v - b[i]), 0) / Math.max(1, a.reduce((s, v) => s + v, 0));
const differ = (a, b) => apart(a.cells, b.cells);
const percent = (x) => `${(100 * x).toFixed(1)} %`;


// The canvas's drawing buffer against its box on the page in device pixels: the game's window
// comes out the size the canvas is shown at, 4:3 by its height. Fails naming both when not.
async function drawnAtShownSize(page) {
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas'), box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, shownWidth: Math.round(box.width * devicePixelRatio),
             shownHeight: Math.round(box.height * devicePixelRatio), ratio: devicePixelRatio };
  });
  const text = `${size.width} x ${size.height} drawn, ${size.shownWidth} x ${size.shownHeight} shown at ratio ${size.ratio}`;
  if (size.width !== size.shownWidth || size.height !== size.shownHeight || size.width !== Math.floor(size.height * 4 / 3))
    fail(`the canvas is not drawn at the size it is shown: ${text}`);
  return text;
}

const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  const logged = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console: ${m.text()}`);
    else logged.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(`${url}?seed=${seed}&echo`);
  if ((await page.title()) !== 'Velmora') fail(`the title is "${await page.title()}"`);
  await page.getByText('Click or press a key to start').waitFor({ timeout: 120000 });
  await page.click('#cover');
  await frames(page, 20);
  const logo = await look(page, 'logo');
  if (logo.lit < 0.001) fail('no logo: the canvas is black');
  const drawn = await drawnAtShownSize(page);

  // The sound: an analyser on SDL's output node, read over a few frames of the music.
  const sound = await page.evaluate(async () => {
    const sdl = Module.SDL2;
    if (!sdl || !sdl.audioContext || !sdl.audio || !sdl.audio.scriptProcessorNode) return { state: 'no SDL output' };
    const analyser = sdl.audioContext.createAnalyser();
    analyser.fftSize = 2048;
    sdl.audio.scriptProcessorNode.connect(analyser);
    const wave = new Float32Array(analyser.fftSize);
    let loudest = 0;
    for (let k = 0; k < 60; ++k) {
      await new Promise((done) => requestAnimationFrame(done));
      analyser.getFloatTimeDomainData(wave);
      loudest = Math.max(loudest, Math.sqrt(wave.reduce((s, v) => s + v * v, 0) / wave.length));
    }
    return { state: sdl.audioContext.state, rate: sdl.audioContext.sampleRate, loudest };
  });
  if (sound.state !== 'running') fail(`the sound's AudioContext is ${sound.state}`);
  else if (!(sound.loudest > 0.001)) fail(`the music does not reach the output (RMS ${sound.loudest})`);

  // The logo fades within a few seconds of frames; then the home system, as the native build
  // draws it for the same seed.
  await frames(page, 600);
  const home = await look(page, 'home');
  if (home.lit < 0.01) fail(`the home system is black (${percent(home.lit)} lit)`);
  // The 32 x 24 cells' brightness within 15 %: the same galaxy drawn on SwiftShader through the
  // shader path and on Mesa, a few hundred ticks apart (the escorts, the twinkle and the warp
  // glow move), comes within about 5 %; the home system of another seed is 70 % away (its
  // planet, nebula and stars elsewhere).
  const native = await measure(page, readFileSync(nativeHome));
  const fromNative = apart(native.fine, home.fine);
  if (fromNative > 0.15) fail(`the home system is ${percent(fromNative)} away from the native build's`);

  // At rest the picture stays nearly as it is; W held flies the flagship on (the star field
  // and the sector stream past, the flagship stays before the camera).
  await frames(page, 60);
  const rest = await look(page, 'rest');
  await page.keyboard.down('w');
  await frames(page, 120);
  const flight = await look(page, 'flight');
  await page.keyboard.up('w');
  const still = differ(home, rest), flown = differ(rest, flight);
  if (!(flown > 0.15 && flown > 3 * still))
    fail(`W did not fly the flagship: the picture changed by ${percent(flown)} (at rest ${percent(still)})`);

  // M: the map, zoomed into the home system; a right click shows the galaxy.
  await page.keyboard.press('m');
  await frames(page, 30);
  const map = await look(page, 'map');
  if (differ(flight, map) < 0.2) fail('M did not open the map: the picture stayed as it was');
  await clickAt(page, 0.02, 0.97, 'right');
  await moveTo(page, 0.02, 0.97);
  await frames(page, 120); // the ring that shows the camera's sector shrinks away
  const galaxy = await look(page, 'galaxy');
  // The brightest pixel is a star's core: a system, which a click zooms into; a click in it
  // chooses the destination, and the send-fleet button (the middle one) sends the fleet.
  await clickAt(page, galaxy.bright[0], galaxy.bright[1]);
  await clickAt(page, 1 / 3, 1 / 3);
  await frames(page, 60);
  await look(page, 'destination');
  const before = logged.length;
  await clickAt(page, 0.5 - 1 / 200 / (4 / 3), 0.9);
  const sent = logged.slice(before).find((line) => line.startsWith('Sending fleet to '));
  if (!sent) fail(`the send-fleet button logged no "Sending fleet to": ${JSON.stringify(logged.slice(-5))}`);
  await frames(page, 30);
  await look(page, 'sent');

  const error = await page.locator('#error').textContent();
  if (!(await page.locator('#error').isHidden())) problems.push(`the page shows an error: ${error}`);
  console.log(`check-page: logo ${percent(logo.lit)} lit; music RMS ${sound.loudest.toFixed(3)} at ${sound.rate} Hz; ` +
              `home ${percent(home.lit)} lit, ${percent(fromNative)} from the native frame; ` +
              `W moved it ${percent(flown)} (at rest ${percent(still)}); map ${percent(differ(flight, map))}; ${sent}`);
  // A screen of two device pixels to the page's pixel: the game draws at twice the page's size,
  // and its mouse is where the pointer is: a click on the map button (the right one of the row
  // under the picture) opens the map.
  const sharp = await browser.newPage({ viewport: { width: 1024, height: 800 }, deviceScaleFactor: 2 });
  sharp.on('console', (m) => { if (m.type() === 'error') problems.push(`console (ratio 2): ${m.text()}`); });
  sharp.on('pageerror', (e) => problems.push(`page error (ratio 2): ${e.message}`));
  await sharp.goto(`${url}?seed=${seed}`);
  await sharp.getByText('Click or press a key to start').waitFor({ timeout: 120000 });
  await sharp.click('#cover');
  await frames(sharp, 20);
  const sharpDrawn = await drawnAtShownSize(sharp);
  await frames(sharp, 600);
  const sharpHome = await look(sharp, 'ratio2-home');
  await clickAt(sharp, 0.66, 0.9);
  await frames(sharp, 30);
  const sharpMap = await look(sharp, 'ratio2-map');
  if (differ(sharpHome, sharpMap) < 0.2) fail('at ratio 2 a click on the map button did not open the map');
  await sharp.close();
  console.log(`check-page: the canvas ${drawn}; ${sharpDrawn}, its map button's click ` +
              `${percent(differ(sharpHome, sharpMap))}`);
  // The same page with one picture gone from its data before the start.
  const broken = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  await broken.goto(url);
  await broken.getByText('Click or press a key to start').waitFor({ timeout: 120000 });
  await broken.evaluate(() => Module.FS.unlink('/textures/star.png'));
  await broken.click('#cover');
  const shown = broken.locator('#error');
  await shown.waitFor({ state: 'visible', timeout: 60000 }).catch(() => {});
  const text = (await shown.textContent()) || '';
  if (!text.includes('[AddTexture2] File "textures/star.png" not found.'))
    fail(`a missing picture: the page shows "${text}"`);
  await frames(broken, 10);
  await look(broken, 'missing-picture');
  console.log(`check-page: a missing picture shows "${text}"`);
} finally {
  await browser.close();
}
for (const p of problems) fail(p);
