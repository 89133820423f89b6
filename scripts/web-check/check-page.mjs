// check-page.mjs -- the game's page in Debian's headless chromium (scripts/check-web.sh serves
// it): it loads with no console error, starts on a click, draws the logo and then the home
// system (a picture that is not black), and M opens the map (a different picture); a start
// with a picture missing from the data shows the loader's text in the page.
// Screenshots go to the folder given.
//   node check-page.mjs URL SHOT_FOLDER
import { chromium } from 'playwright-core';
import { writeFileSync } from 'node:fs';

const [url, shots] = process.argv.slice(2);
const problems = [];
const fail = (text) => { console.error(`check-page: ${text}`); process.exitCode = 1; };

// The share of the canvas's pixels brighter than black, and a coarse digest of its picture,
// from a screenshot decoded in the page.
async function look(page, name) {
  const png = await page.locator('#canvas').screenshot();
  writeFileSync(`${shots}/${name}.png`, png);
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let lit = 0;
    const cells = new Array(64).fill(0);
    for (let i = 0; i < px.length; i += 4) {
      const v = px[i] + px[i + 1] + px[i + 2];
      if (v > 30) lit++;
      const p = i / 4, x = p % c.width, y = Math.floor(p / c.width);
      cells[Math.floor(y * 8 / c.height) * 8 + Math.floor(x * 8 / c.width)] += v;
    }
    return { lit: lit / (px.length / 4), cells };
  }, png.toString('base64'));
}
const differ = (a, b) => a.cells.reduce((s, v, i) => s + Math.abs(v - b.cells[i]), 0) /
                         Math.max(1, a.cells.reduce((s, v) => s + v, 0));
// Waits for the game's own frames: the page's requestAnimationFrame callbacks.
const frames = (page, n) => page.evaluate((n) => new Promise((done) => {
  let left = n;
  const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), n);

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--no-sandbox'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1024, height: 800 } });
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(url);
  if ((await page.title()) !== 'Velmora') fail(`the title is "${await page.title()}"`);
  await page.getByText('Click or press a key to start').waitFor({ timeout: 120000 });
  await page.click('#cover');
  await frames(page, 20);
  const logo = await look(page, 'logo');
  if (logo.lit < 0.001) fail('no logo: the canvas is black');
  // The logo fades within a few seconds of frames; then the home system.
  await frames(page, 600);
  const home = await look(page, 'home');
  if (home.lit < 0.01) fail(`the home system is black (${(100 * home.lit).toFixed(2)} % lit)`);
  await page.keyboard.press('m');
  await frames(page, 30);
  const map = await look(page, 'map');
  if (differ(home, map) < 0.2) fail('M did not open the map: the picture stayed as it was');
  const error = await page.locator('#error').textContent();
  if (!(await page.locator('#error').isHidden())) problems.push(`the page shows an error: ${error}`);
  console.log(`check-page: logo ${(100 * logo.lit).toFixed(1)} % lit, home ${(100 * home.lit).toFixed(1)} % lit, ` +
              `map differs from home by ${(100 * differ(home, map)).toFixed(0)} %`);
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
