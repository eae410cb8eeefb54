// What the browser tests share: a real ct2-service serving the web build, and Debian's Chromium
// in a profile of its own, whose game trace lines are collected from the page's console.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const root = new URL('../..', import.meta.url).pathname;
export const bin = process.env.CT2_BIN_DIR || join(root, 'build/bin');
export const webBuild = process.env.CT2_WEB_BIN_DIR || join(root, 'build-web/bin');
// Chromium from CT2_CHROMIUM, or the first on PATH.
function findChromium() {
  if (process.env.CT2_CHROMIUM) return process.env.CT2_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    try {
      accessSync(join(folder, 'chromium'), constants.X_OK);
      return join(folder, 'chromium');
    } catch { /* not in this folder */ }
  }
  throw new Error('no chromium on PATH (Debian package chromium); CT2_CHROMIUM names another');
}
const browserPath = findChromium();

export function tempDir() {
  return mkdtempSync(join(tmpdir(), 'ct2-web-'));
}

// ct2-service on a free port of 127.0.0.1; resolves to { url, stop }.
export async function startService(folder, extra = []) {
  const service = spawn(join(bin, 'ct2-service'),
    ['--listen', '127.0.0.1:0', '--db', 'sqlite:' + join(folder, 'races.db'), '--web', webBuild, ...extra],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  // Ends with the tests, however they end.
  process.on('exit', () => service.kill('SIGKILL'));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('ct2-service did not start')), 20000);
    service.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/listening on (http:\/\/[0-9.:]+)/);
      if (found) { clearTimeout(timer); resolve(found[1]); }
    });
    service.on('exit', (code) => reject(new Error('ct2-service ended with ' + code)));
  });
  return {
    url,
    stop: () => new Promise((resolve) => { service.once('exit', resolve); service.kill('SIGTERM'); }),
  };
}

// A browser profile: its own folder, so its IndexedDB is its own.
export async function openProfile() {
  const folder = tempDir();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(folder, {
    executablePath: browserPath, args, viewport: { width: 960, height: 640 }, hasTouch: true,
  });
  return {
    context,
    close: async () => { await context.close(); rmSync(folder, { recursive: true, force: true }); },
  };
}

// A page of the game whose console lines are kept; `waitFor(text)` resolves when a line that
// starts with `text` has arrived (seen before or after the call).
export async function openGame(context, address) {
  const page = await context.newPage();
  const lines = [];
  const waiting = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const wait of waiting.splice(0)) {
      if (text.startsWith(wait.text)) wait.resolve(text); else waiting.push(wait);
    }
  });
  page.on('pageerror', (error) => lines.push('pageerror: ' + error.message));
  const waitFor = (text, ms = 30000) => {
    const seen = lines.find((line) => line.startsWith(text));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no "' + text + '" within ' + ms + ' ms:\n' +
        lines.slice(-40).join('\n'))), ms);
      waiting.push({ text, resolve: (line) => { clearTimeout(timer); resolve(line); } });
    });
  };
  await page.goto(address);
  return { page, lines, waitFor };
}

// Game coordinates (480 x 320, letter-boxed in the canvas) to page coordinates.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / 480, box.height / 320);
  const left = box.x + (box.width - 480 * scale) / 2, top = box.y + (box.height - 320 * scale) / 2;
  return { x: left + x * scale, y: top + y * scale };
}
