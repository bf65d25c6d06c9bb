// What the browser tests stand on: a static file server on 127.0.0.1 that records every request,
// and Debian's Chromium, headless, driven by puppeteer-core (which downloads no browser).
import { execFileSync } from 'node:child_process';
import { createReadStream, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// sites maps a first path segment to a folder: { demo: 'build/web/demo' } serves
// build/web/demo/index.html as /demo/index.html. Resolves to { origin, requests, close }.
export function serve(sites) {
  const requests = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const [, site, ...rest] = url.pathname.split('/');
    const root = sites[site];
    let path = root && normalize(join(root, ...rest.map(decodeURIComponent)));
    if (path && (rest.length === 0 || url.pathname.endsWith('/'))) {
      path = join(path, 'index.html');
    }
    if (!path || !path.startsWith(normalize(root) + sep) || !isFile(path)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[extname(path)] ?? 'application/octet-stream' });
    createReadStream(path).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    // Port 0: the system picks a free one.
    server.listen(0, '127.0.0.1', () => {
      resolve({
        origin: `http://127.0.0.1:${server.address().port}`,
        requests,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

function isFile(path) {
  try {
    return statSync(path).isFile();
  } catch {
    return false;
  }
}

// CHROMIUM names the browser; else the chromium found on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
  }
}

// A browser with a new, empty profile, removed again by close().
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'browser-test-profile-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root; as any other user it stays on.
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: false, // --headless is among the arguments, exactly as given
    args,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page's display: its tick, size, scale, and one 0 or 1 a pixel (2 for a pixel that is
// neither black nor white), read in one go so that the tick and the pixels belong together.
export function readDisplay(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('display');
    const { width, height } = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const lit = new Array(width * height);
    for (let p = 0; p < width * height; ++p) {
      const [r, g, b, a] = data.subarray(p * 4, p * 4 + 4);
      const white = r === 255 && g === 255 && b === 255;
      const black = r === 0 && g === 0 && b === 0;
      lit[p] = a !== 255 ? 2 : white ? 1 : black ? 0 : 2;
    }
    return {
      tick: Number(canvas.dataset.tick),
      scale: Number(canvas.dataset.scale),
      width,
      height,
      lit: lit.join(''),
    };
  }).then((display) => ({ ...display, lit: Uint8Array.from(display.lit, Number) }));
}

// Waits until the display shows a tick later than after (a refresh has happened since).
export async function waitForTickAfter(page, after, timeout = 10000) {
  await page.waitForFunction(
    (tick) => Number(document.getElementById('display').dataset.tick) > tick,
    { timeout },
    after,
  );
}

export async function currentTick(page) {
  return page.evaluate(() => Number(document.getElementById('display').dataset.tick));
}
