// The page of an app as a person sees it, taken by headless Chromium after a line is typed and
// the display has refreshed with it.
// usage: node page_screenshot.mjs APP_FOLDER OUTPUT.png
import { resolve } from 'node:path';
import { currentTick, launchBrowser, serve, waitForTickAfter } from './harness.mjs';

const usage = 'usage: node page_screenshot.mjs APP_FOLDER OUTPUT.png';
const [folder, output, ...rest] = process.argv.slice(2);
if (folder === '--help' || folder === '-h') {
  console.log(usage);
  process.exit(0);
}
if (!folder || !output || rest.length > 0 || folder.startsWith('-')) {
  console.error(`page_screenshot: needs an app folder and an output file\n${usage}`);
  process.exit(2);
}
const server = await serve({ app: resolve(folder) });
const browser = await launchBrowser();
try {
  const page = await browser.browser.newPage();
  await page.setViewport({ width: 880, height: 720 });
  await page.goto(`${server.origin}/app/`);
  await waitForTickAfter(page, -1);
  await page.focus('#command-line');
  await page.keyboard.type('typed in the browser');
  await waitForTickAfter(page, await currentTick(page));
  await page.screenshot({ path: output });
} finally {
  await browser.close();
  await server.close();
}
