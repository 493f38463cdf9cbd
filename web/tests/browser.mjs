// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's tests and measurements share: the page served by web/serve on 127.0.0.1, and
// Debian's Chromium, headless with a fresh profile, driven by playwright-core from build/.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const sourceDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const nodeModulesDir = process.env.TOLIMOZA_WEB_NODE ?? join(sourceDir, 'build', 'web-node');
const { chromium } = createRequire(join(nodeModulesDir, 'package.json'))('playwright-core');

// The browser itself, as the package installs it: the command on PATH is a wrapper script.
function chromiumBinary() {
  const files = execFileSync('dpkg', ['-L', 'chromium'], { encoding: 'utf8' }).split('\n');
  const binary = files.find((file) => file.startsWith('/usr/lib/') && file.endsWith('/chromium') &&
                                      statSync(file).isFile());
  if (!binary) throw new Error('the chromium package has no browser binary under /usr/lib');
  return binary;
}

// Starts web/serve on a free port; resolves to its address and a function that stops it.
export function servePage() {
  return new Promise((resolve, reject) => {
    const server = spawn(join(sourceDir, 'web', 'serve'), ['--no-build', '0'],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    let log = '';  // the server's log of requests, shown only if it fails to start
    server.stderr.on('data', (chunk) => { log += chunk; });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`web/serve ended with status ${code}:\n${log}`)));
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /port (\d+)/.exec(output);
      if (match) {
        server.stdout.removeAllListeners('data');
        server.stderr.removeAllListeners('data');
        server.stdout.resume();
        server.stderr.resume();
        resolve({ url: `http://127.0.0.1:${match[1]}/`, stop: () => server.kill() });
      }
    });
  });
}

// Chromium with a profile of its own, removed again by close(); device: Playwright's options for
// the device to emulate (a phone's viewport, touch, device scale), else a desktop's window.
export async function openBrowser(device = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tolimoza-chromium-'));
  const asRoot = process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumBinary(),
    headless: true,
    chromiumSandbox: !asRoot,  // the sandbox cannot run as root: only then --no-sandbox
    args: ['--headless', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
    viewport: { width: 1024, height: 800 },
    ...device,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page served and opened in a fresh Chromium for test t, both closed when it ends: the page,
// and the errors it raises as they come; what the game prints shows in the test's output.
// initScripts run in the page before the game's own.
export async function openGamePage(t, initScripts = []) {
  const server = await servePage();
  const browser = await openBrowser();
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  for (const script of initScripts) await browser.context.addInitScript(script);
  const errors = [];
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => console.log(`page: ${message.text()}`));
  return { page, errors, url: server.url };
}

// The bytes of a file in the save folder as IndexedDB holds them, as text (run in the page).
export const kSavedTable = { database: '/tolimoza', key: '/tolimoza/result.dat' };
export function storedFile({ database, key }) {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open(database);
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const reading = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(key);
      reading.onerror = () => reject(reading.error);
      reading.onsuccess = () => {
        const contents = reading.result?.contents;
        resolve(contents ? String.fromCharCode(...contents) : null);
      };
    };
  });
}
