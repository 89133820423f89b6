// page-tools.mjs -- what the browser check and the page's benchmark share: Debian's headless
// chromium on SwiftShader, waiting for the game's frames, and the mouse on the canvas.
import { chromium } from 'playwright-core';

// Debian's chromium, headless, WebGL 2 on SwiftShader, sound without a gesture.
export const launchChromium = () => chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--no-sandbox'],
});

// Waits for the game's own frames: the page's requestAnimationFrame callbacks.
export const frames = (page, n) => page.evaluate((n) => new Promise((done) => {
  let left = n;
  const step = () => (--left <= 0 ? done() : requestAnimationFrame(step));
  requestAnimationFrame(step);
}), n);

// The canvas point (shares of its width and height) under the mouse, in page pixels.
export async function moveTo(page, fx, fy) {
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.move(box.x + fx * box.width, box.y + fy * box.height);
}
// A click where the mouse is, a few frames after it came there (the map picks what is under the
// mouse as it draws).
export async function clickAt(page, fx, fy, button = 'left') {
  await moveTo(page, fx, fy);
  await frames(page, 3);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
  await frames(page, 3);
}
