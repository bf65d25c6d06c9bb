// The browser host in Debian's headless Chromium: the demonstration's canvas against the
// desktop's pictures, the command-line field against the terminal's rules, the save button
// against the desktop's PNG, and the pointer, keys and period of a probe app built from outside
// the tree.
//
// usage: node browser_test.mjs --site NAME=DIR... --desktop PATH --fixtures DIR
//                               [--compare NAME=PROGRAM...]
//   --site NAME=DIR          serve the app folder DIR as /NAME/ (needs demo and input-probe)
//   --desktop PATH           the desktop's display-emulator, run headless for its pictures
//   --fixtures DIR           the folder of the desktop's PBM pictures
//   --compare NAME=PROGRAM   the first refreshes of app NAME against its desktop build PROGRAM
//                            (any program whose main calls emulator::run)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { currentTick, launchBrowser, readDisplay, serve, waitForTickAfter } from './harness.mjs';
import { difference, readPbm, readPng } from './images.mjs';

const usage = 'usage: node browser_test.mjs --site NAME=DIR... --desktop PATH --fixtures DIR ' +
  '[--compare NAME=PROGRAM...]\n(the head of tests/web/browser_test.mjs says what each is)';
let options;
try {
  ({ values: options } = parseArgs({
    options: {
      site: { type: 'string', multiple: true, default: [] },
      compare: { type: 'string', multiple: true, default: [] },
      desktop: { type: 'string' },
      fixtures: { type: 'string' },
      help: { type: 'boolean', short: 'h' },
    },
  }));
} catch (error) {
  console.error(`browser_test: ${error.message}`);
  process.exit(2);
}
if (options.help) {
  console.log(usage);
  process.exit(0);
}
const nameAndValue = (option) => option.split(/=(.*)/s).slice(0, 2);
const sites = Object.fromEntries(options.site.map(nameAndValue));
const comparisons = options.compare.map(nameAndValue);
for (const needed of ['demo', 'input-probe']) {
  if (!sites[needed] || !options.desktop || !options.fixtures) {
    console.error(`browser_test: needs --site ${needed}=DIR, --desktop and --fixtures`);
    process.exit(2);
  }
}
const scratch = mkdtempSync(join(tmpdir(), 'browser-test-'));

// The desktop's picture of a tick with a line typed before it (display-emulator --headless
// --save), as the PBM's pixels or the PNG's RGBA, and the file's bytes.
function desktopPicture(tick, line, format, program = options.desktop) {
  const input = join(scratch, 'typed.txt');
  const path = join(scratch, `desktop-${tick}.${format}`);
  writeFileSync(input, line);
  execFileSync(program,
    ['--headless', '--ticks', String(tick), '--input', input, '--save', path]);
  const bytes = readFileSync(path);
  return { ...(format === 'pbm' ? readPbm(path) : readPng(bytes)), bytes };
}

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok      ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAILED  ${name}\n        ${String(error.stack ?? error).replace(/\n/g, '\n        ')}`);
  }
}

function expect(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

function expectEqual(actual, expected, what) {
  expect(JSON.stringify(actual) === JSON.stringify(expected),
    `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// Console messages reach the test a moment after the page printed them: waits (2 s at most)
// until done(lines) holds, then returns them all.
async function consoleUntil(lines, done) {
  for (let waited = 0; !done(lines) && waited < 2000; waited += 20) {
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return [...lines];
}

function consoleOf(lines, count) {
  return consoleUntil(lines, () => lines.length >= count);
}

async function openApp(browser, origin, name, query = '') {
  const page = await browser.newPage();
  const consoleLines = []; // emptied by the checks as they go
  const history = []; // everything, never emptied
  const requests = [];
  page.on('console', (message) => {
    consoleLines.push(message.text());
    history.push(message.text());
  });
  page.on('pageerror', (error) => consoleLines.push(`page error: ${error.message}`));
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(`${origin}/${name}/${query}`);
  await waitForTickAfter(page, -1); // the module has started and shows tick 0
  return { page, consoleLines, history, requests };
}

// The line as the field shows it, once a refresh has drawn it, against the desktop's picture of
// that tick and line.
async function expectDisplayShowsLine(page, line) {
  expectEqual(await page.$eval('#command-line', (field) => field.value), line, 'the field');
  await waitForTickAfter(page, await currentTick(page));
  const display = await readDisplay(page);
  const problem = difference(desktopPicture(display.tick, line, 'pbm'), display);
  expect(problem === '', `tick ${display.tick} with "${line}": ${problem}`);
}

async function clearLine(page) {
  await page.focus('#command-line');
  const length = await page.$eval('#command-line', (field) => field.value.length);
  for (let i = 0; i < length; ++i) {
    await page.keyboard.press('Backspace');
  }
}

async function testDemonstration(browser, origin) {
  const { page, consoleLines, requests } = await openApp(browser, origin, 'demo');

  await check('before the first refresh the canvas is dark, at a whole-number scale', async () => {
    const display = await readDisplay(page);
    expectEqual([display.tick, display.width, display.height], [0, 400, 300], 'tick and size');
    expect(display.lit.every((pixel) => pixel === 0), 'some pixel is not black');
    const box = await page.$eval('#display', (canvas) => canvas.getBoundingClientRect().toJSON());
    expect(Number.isInteger(display.scale) && display.scale >= 1, `scale ${display.scale}`);
    expectEqual([box.width, box.height], [400 * display.scale, 300 * display.scale], 'canvas box');
  });

  for (const [tick, fixture] of [[1, 'scene_tick1_empty.pbm'], [8, 'scene_tick8_inverted.pbm']]) {
    await check(`tick ${tick} equals the desktop's ${fixture}`, async () => {
      await waitForTickAfter(page, tick - 1);
      const display = await readDisplay(page);
      expectEqual(display.tick, tick, 'the tick read');
      const problem = difference(readPbm(join(options.fixtures, fixture)), display);
      expect(problem === '', problem);
    });
  }

  await check('the page loaded its three files from its own server and nothing else', async () => {
    const paths = requests.map((url) => url.replace(origin, ''));
    expectEqual(paths.sort(), ['/demo/', '/demo/index.js', '/demo/index.wasm'], 'requests');
  });

  const sixty = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx';
  // Each case starts from an empty line: keys typed into the field, the line expected.
  const typingCases = [
    { name: 'characters and Backspace', keys: ['hello', 'Backspace', 'Backspace', 'p!'], line: 'help!' },
    { name: 'terminal-style keys are ignored', keys: ['ab', 'ArrowLeft', 'Home', 'ArrowUp', 'c', 'End', 'PageUp'], line: 'abc' },
    { name: 'Delete removes the last character', keys: ['xyz', 'Delete'], line: 'xy' },
    { name: 'Backspace on an empty line', keys: ['Backspace', 'q'], line: 'q' },
    { name: 'characters outside ASCII are dropped', keys: ['a', 'é', '€', 'b'], line: 'ab' },
    { name: 'sixty characters, of which 56 fit the display', keys: [sixty], line: sixty },
    { name: 'the line holds at most 255 characters', keys: ['x'.repeat(300)], line: 'x'.repeat(255) },
  ];
  for (const testCase of typingCases) {
    await check(`typing: ${testCase.name}`, async () => {
      await clearLine(page);
      for (const keys of testCase.keys) {
        if (/^[A-Z][a-zA-Z]+$/.test(keys)) {
          await page.keyboard.press(keys);
        } else {
          await page.keyboard.type(keys);
        }
      }
      await expectDisplayShowsLine(page, testCase.line);
    });
  }

  await check('Enter prints the line as "Command entered: ..." and empties it', async () => {
    await clearLine(page);
    await page.keyboard.type('status?');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await consoleOf(consoleLines, 2);
    expectEqual(consoleLines.filter((line) => line.startsWith('Command entered:')),
      ['Command entered: status?', 'Command entered: '], 'console');
    await expectDisplayShowsLine(page, '');
  });

  await check('a pasted text is typed, its line ends included', async () => {
    consoleLines.length = 0;
    await page.$eval('#command-line', (field) => {
      const data = new DataTransfer();
      data.setData('text/plain', 'one\r\ntwo\nthree');
      field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, cancelable: true }));
    });
    expectEqual(await consoleOf(consoleLines, 2), ['Command entered: one', 'Command entered: two'],
      'console');
    await expectDisplayShowsLine(page, 'three');
  });

  // The desktop writes its PNG with SFML's encoder, the page with the browser's: the pictures
  // are compared, pixel by pixel, not the compressed bytes.
  await check('the save button downloads the same picture as the desktop\'s --save', async () => {
    const downloads = join(scratch, 'downloads');
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#save');
    let files = [];
    for (let waited = 0; waited < 10000 && !files.some((f) => f.endsWith('.png')); waited += 100) {
      await new Promise((done) => setTimeout(done, 100));
      try {
        files = readdirSync(downloads);
      } catch {
        files = [];
      }
    }
    const file = files.find((f) => /^demo-tick\d+\.png$/.test(f));
    expect(file, `downloaded ${JSON.stringify(files)}`);
    const tick = Number(file.match(/\d+/)[0]);
    const problem = difference(desktopPicture(tick, 'three', 'png'),
      readPng(readFileSync(join(downloads, file))), 4);
    expect(problem === '', `${file}: ${problem}`);
  });

  await check('the page reported no error', async () => {
    expectEqual(consoleLines.filter((line) => /error/i.test(line)), [], 'errors');
  });
  await page.close();
}

async function testInputProbe(browser, origin) {
  for (const { scale, points } of [
    { scale: 2, points: [[37, 21], [0, 0]] },
    { scale: 3, points: [[249, 121], [100, 50]] },
  ]) {
    const { page, consoleLines, history } =
      await openApp(browser, origin, 'input-probe', `?scale=${scale}`);
    // What the probe printed for the pointer and for keys, without its other lines.
    const pointerLines = () => consoleLines.filter((line) => line.startsWith('pointer '));
    const keyLines = () => consoleLines.filter((line) => !/^(pointer|tick) /.test(line));
    const box = await page.$eval('#display', (canvas) => canvas.getBoundingClientRect().toJSON());
    // The middle of display pixel (x, y) on the page.
    const at = (x, y) => [box.x + (x + 0.5) * scale, box.y + (y + 0.5) * scale];

    await check(`scale ${scale}: the app's 250 x 122 display at ${scale} page pixels a pixel`, async () => {
      const display = await readDisplay(page);
      expectEqual([display.width, display.height, display.scale], [250, 122, scale], 'display');
      expectEqual([box.width, box.height], [250 * scale, 122 * scale], 'canvas box');
    });

    await check(`scale ${scale}: the screen shows each display pixel as a sharp ${scale} x ${scale} square`, async () => {
      await waitForTickAfter(page, 0);
      let display;
      let screen;
      do { // a refresh between the two readings would pair pictures of two ticks
        display = await readDisplay(page);
        screen = readPng(Buffer.from(await page.screenshot({ clip: box })));
      } while (await currentTick(page) !== display.tick);
      const expected = { width: box.width, height: box.height, rgba: new Uint8Array(screen.rgba.length) };
      for (let y = 0; y < box.height; ++y) {
        for (let x = 0; x < box.width; ++x) {
          const level = display.lit[Math.floor(y / scale) * 250 + Math.floor(x / scale)] ? 255 : 0;
          expected.rgba.set([level, level, level, 255], (y * box.width + x) * 4);
        }
      }
      const problem = difference(expected, screen, 4);
      expect(problem === '', `the screenshot: ${problem}`);
    });

    await check(`scale ${scale}: clicks reach pointer in display coordinates`, async () => {
      consoleLines.length = 0;
      for (const [x, y] of points) {
        await page.mouse.click(...at(x, y));
      }
      await page.mouse.click(box.x - 3, box.y + 10); // beside the display: nothing
      const expected = points.flatMap(([x, y]) =>
        [`pointer ${x} ${y} pressed`, `pointer ${x} ${y} released`]);
      await consoleUntil(consoleLines, () => pointerLines().length > expected.length);
      expectEqual(pointerLines(), expected, 'pointer calls');
    });

    await check(`scale ${scale}: a drag reports moves while pressed, a release outside at the edge`, async () => {
      consoleLines.length = 0;
      await page.mouse.move(...at(10, 10));
      await page.mouse.down();
      await page.mouse.move(...at(60, 30), { steps: 4 });
      await page.mouse.move(box.x + box.width + 40, box.y + 20 * scale, { steps: 2 });
      await page.mouse.up();
      await page.mouse.move(...at(5, 5)); // no button held: nothing
      await consoleUntil(consoleLines, () => pointerLines().some((line) => line.endsWith('released')));
      const lines = pointerLines();
      expectEqual(lines[0], 'pointer 10 10 pressed', 'first');
      expect(lines.includes('pointer 60 30 pressed'), `no move to 60 30: ${lines}`);
      expect(lines.slice(1, -1).every((line) => line.endsWith(' pressed')), `moves: ${lines}`);
      expectEqual(lines.at(-1), 'pointer 249 20 released', 'last');
    });

    if (scale === 2) {
      await check('keys on the display reach the app, and characters edit the line too', async () => {
        await page.mouse.click(...at(1, 1)); // focuses the display
        consoleLines.length = 0;
        for (const key of ['ArrowLeft', 'a', 'Space', '7', 'F2', 'F12', 'Shift', 'Enter']) {
          await page.keyboard.press(key);
        }
        const expected = [
          'key left pressed', 'key left released', 'key A pressed', 'key A released',
          'key space pressed', 'key space released', 'key 7 pressed', 'key 7 released',
          'key f2 pressed', 'key f2 released', 'key f12 pressed', 'key f12 released',
          'key unknown pressed', 'key unknown released',
          'key enter pressed', 'Command entered: a 7', 'command "a 7"', 'key enter released',
        ];
        await consoleUntil(consoleLines, () => keyLines().length > expected.length);
        expectEqual(keyLines(), expected, 'console');
      });

      await check('the app\'s own refresh period, with the time since the start', async () => {
        await page.waitForFunction(() => Number(document.getElementById('display').dataset.tick) >= 10);
        const isTen = (text) => text.startsWith('tick 10 elapsed');
        const line = (await consoleUntil(history, () => history.some(isTen))).find(isTen);
        const elapsed = Number(line?.split(' ').at(-1));
        // 10 periods of 100 ms, not of the default 500 ms, counted from before the first.
        expect(elapsed >= 950 && elapsed < 3000, `"${line}"`);
      });
    }
    await page.close();
  }
}

// Any app against its desktop build: the first three refreshes, pixel for pixel.
async function testAgainstDesktop(browser, origin, name, program) {
  const { page } = await openApp(browser, origin, name);
  await check(`${name}: refreshes 1 to 3 equal the desktop's (${program})`, async () => {
    for (let tick = 1; tick <= 3; ++tick) {
      await waitForTickAfter(page, tick - 1);
      const display = await readDisplay(page);
      expectEqual(display.tick, tick, 'the tick read');
      const problem = difference(desktopPicture(tick, '', 'pbm', program), display);
      expect(problem === '', `tick ${tick}: ${problem}`);
    }
  });
  await page.close();
}

let server = null;
let browser = null;
const guard = setTimeout(() => {
  console.log('browser_test: still running after 180 s, stopped');
  process.exit(1);
}, 180000);
try {
  server = await serve(sites);
  browser = await launchBrowser();
  await testDemonstration(browser.browser, server.origin);
  await testInputProbe(browser.browser, server.origin);
  for (const [name, program] of comparisons) {
    await testAgainstDesktop(browser.browser, server.origin, name, program);
  }
} catch (error) {
  ++failed;
  console.log(`FAILED  the test could not run: ${error.stack ?? error}`);
} finally {
  await browser?.close();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
  clearTimeout(guard);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
