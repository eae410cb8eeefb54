// The web build in Debian's Chromium against a real race service: the page, the menu, a race
// steered by keys and by touch, the storage box across a reload, one copy per profile, and the
// online loop between two browser profiles.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { request } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { bin, openGame, openProfile, pagePoint, startService, tempDir } from './harness.mjs';

const trustedOrigin = 'http://games.example.test';
let service;
before(async () => { service = await startService(tempDir(), ['--allow-origin', trustedOrigin]); });
after(async () => { await service.stop(); });

function answer(method, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const sent = request(service.url + path, { method, headers }, (reply) => {
      reply.resume();
      reply.on('end', () => resolve(reply));
    });
    sent.on('error', reject);
    sent.end();
  });
}

// A scene takes taps once its buttons have slid in.
async function tap(page, x, y) {
  await page.waitForTimeout(1000);
  const at = await pagePoint(page, x, y);
  await page.mouse.click(at.x, at.y);
}

// The box as the game reads it, from a fresh start of the page with --print-box.
async function storedBox(context) {
  const game = await openGame(context, service.url + '/play/?print-box=1');
  const line = await game.waitFor('{');
  await game.page.close();
  return JSON.parse(line);
}

test('the service serves the build under /play/ with its content types', async () => {
  const types = { '/play/': 'text/html', '/play/cindertrack.js': 'text/javascript',
    '/play/cindertrack.wasm': 'application/wasm', '/play/cindertrack.data': 'application/octet-stream' };
  for (const [path, type] of Object.entries(types)) {
    const reply = await answer('GET', path);
    assert.equal(reply.statusCode, 200, path);
    assert.ok(reply.headers['content-type'].startsWith(type), path + ': ' + reply.headers['content-type']);
  }
  for (const path of ['/play/..%2Fraces.db', '/play/.hidden', '/play/nothing.js'])
    assert.equal((await answer('GET', path)).statusCode, 404, path);
});

test('the page fetches the menu\'s files compressed, at most 10 MB, and the ground pictures of the tracks after it', async () => {
  const profile = await openProfile();
  try {
    const fetched = [];
    const asked = [];
    let laterCame;
    const laterData = new Promise((resolve) => { laterCame = resolve; });
    profile.context.on('request', (request) => asked.push({ name: new URL(request.url()).pathname, at: Date.now() }));
    profile.context.on('requestfinished', async (request) => {
      const reply = await request.response();
      const sizes = await request.sizes();
      fetched.push({ name: new URL(request.url()).pathname, encoding: reply?.headers()['content-encoding'],
        bytes: sizes.responseBodySize + sizes.responseHeadersSize, at: Date.now() });
      if (request.url().endsWith('/cindertrack-later.data')) laterCame();
    });
    const opened = Date.now();
    const game = await openGame(profile.context, service.url + '/play/?trace=1');
    await game.waitFor('scene loader');  // the splash
    const splash = Date.now();
    await game.waitFor('scene menu');
    const menu = Date.now();
    await game.page.waitForFunction(() => Module.cindertrackLater === 'here', null, { timeout: 60000 });
    await laterData;
    const megabytes = (files) => (files.reduce((sum, file) => sum + file.bytes, 0) / 1e6).toFixed(2) + ' MB';
    const first = fetched.filter((file) => file.name.startsWith('/play/') && !file.name.includes('-later'));
    const later = fetched.filter((file) => file.name.includes('-later'));
    console.log(`splash ${splash - opened} ms, menu ${menu - opened} ms after opening the page; ` +
      `${megabytes(first)} fetched to start, ${megabytes(later)} after the menu, ` +
      `${megabytes(fetched.filter((file) => file.at <= menu))} in all before the menu`);
    assert.ok(fetched.filter((file) => file.at <= menu).reduce((sum, file) => sum + file.bytes, 0) <= 10e6);
    const laterAsked = asked.filter((file) => file.name.includes('-later'));
    assert.ok(laterAsked.length > 0 && laterAsked.every((file) => file.at >= menu - 50),
      'the later package is asked for once the menu shows');
    for (const name of ['/play/cindertrack.wasm', '/play/cindertrack.data', '/play/cindertrack.js'])
      assert.equal(fetched.find((file) => file.name === name)?.encoding, 'gzip', name);
    assert.ok(fetched.some((file) => file.name === '/play/cindertrack-later.data'));
    const ground = await game.page.evaluate(() => FS.readdir('/assets/images/track3'));
    assert.ok(ground.includes('grass.jpg') && ground.includes('track_01@2x.jpg'), ground.join(' '));
  } finally {
    await profile.close();
  }
});

test('cross-origin requests are answered for the allowed origins only', async () => {
  const preflight = { Origin: trustedOrigin, 'Access-Control-Request-Method': 'POST',
    'Access-Control-Request-Headers': 'x-account-token' };
  const allowed = await answer('OPTIONS', '/cindertrack2/signup.php', preflight);
  assert.equal(allowed.statusCode, 204);
  assert.equal(allowed.headers['access-control-allow-origin'], trustedOrigin);
  assert.match(allowed.headers['access-control-allow-headers'], /X-Account-Token/);
  assert.match(allowed.headers['access-control-expose-headers'], /X-Account-Token/);
  const refused = await answer('OPTIONS', '/cindertrack2/signup.php', { ...preflight, Origin: 'http://elsewhere.test' });
  assert.equal(refused.statusCode, 403);
  assert.equal(refused.headers['access-control-allow-origin'], undefined);
  const get = await answer('GET', '/play/', { Origin: trustedOrigin });
  assert.equal(get.headers['access-control-allow-origin'], trustedOrigin);
});

test('a race is steered by keys and by touch', async () => {
  const profile = await openProfile();
  try {
    const game = await openGame(profile.context, service.url + '/play/?trace=1&seed=7&scene=loading');
    await game.waitFor('race started', 60000);
    const missing = game.lines.filter((line) => line.includes('cannot load') || line.includes('cannot open'));
    assert.deepEqual(missing, [], 'every picture, sound and font of the race loads');
    await game.page.keyboard.down('ArrowLeft');
    await game.waitFor('controls steer=-1');
    await game.page.keyboard.up('ArrowLeft');
    game.lines.length = 0;
    const client = await game.page.context().newCDPSession(game.page);
    const left = await pagePoint(game.page, 60, 260);
    const point = [{ x: left.x, y: left.y, id: 1 }];
    await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await game.waitFor('controls steer=-1');
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await game.waitFor('controls steer=0');
  } finally {
    await profile.close();
  }
});

test('seed 7 gives the same race as in the desktop game', async () => {
  const desktop = execFileSync(join(bin, 'cindertrack'), ['--headless', '--data-dir', tempDir(), '--seed', '7',
    '--autopilot', '--scene', 'loading', '--trace', '--frames', '2400'],
  { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', ALSOFT_DRIVERS: 'null' } });
  const desktopLaps = desktop.toString().split('\n').filter((line) => line.startsWith('lap ')).slice(0, 3);
  assert.equal(desktopLaps.length, 3);
  const profile = await openProfile();
  try {
    const game = await openGame(profile.context, service.url + '/play/?trace=1&seed=7&autopilot=1&scene=loading');
    await game.waitFor('race started', 60000);
    const laps = () => game.lines.filter((line) => line.startsWith('lap '));
    for (const until = Date.now() + 60000; laps().length < 3 && Date.now() < until;) await game.page.waitForTimeout(250);
    const browserLaps = game.lines.filter((line) => line.startsWith('lap ')).slice(0, 3);
    assert.deepEqual(browserLaps, desktopLaps);
  } finally {
    await profile.close();
  }
});

test('the menu shows, the box survives a reload, and a second tab is turned away', async () => {
  const profile = await openProfile();
  try {
    const opened = Date.now();
    const game = await openGame(profile.context, service.url + '/play/?trace=1');
    await game.waitFor('scene menu', 30000);
    console.log(`menu shown ${Date.now() - opened} ms after opening the page`);

    const second = await profile.context.newPage();
    await second.goto(service.url + '/play/');
    await second.locator('#message').waitFor({ state: 'visible', timeout: 15000 });
    assert.match(await second.locator('#message').textContent(), /already open/);
    await second.close();

    // Letter-boxed 3:2 in any window shape, drawn at the window's own pixel size.
    await game.page.setViewportSize({ width: 1200, height: 500 });
    await game.page.waitForFunction(() => Module.canvas.width === 1200 && Module.canvas.height === 500);
    await game.page.setViewportSize({ width: 960, height: 640 });
    await game.page.waitForFunction(() => Module.canvas.width === 960);

    await tap(game.page, 110, 224);  // the online button: sign-up
    await game.waitFor('scene signup');
    const sound = await game.page.evaluate(() => Object.values(AL.contexts).filter(Boolean).map((c) => c.audioCtx.state));
    assert.ok(sound.length > 0 && sound.every((state) => state === 'running'), 'sound after the first tap: ' + sound);
    await tap(game.page, 355, 140);  // Enter the given name
    await game.waitFor('scene multi');
    await game.page.waitForFunction(() => (Module.cindertrackKept || 0) > 0);
    await game.page.close();
    const box = await storedBox(profile.context);
    assert.ok(box.UserID > 0, JSON.stringify(box));
    assert.ok(box.AccountToken.length > 0);
  } finally {
    await profile.close();
  }
});

test('a race published in one profile is downloaded in another', { timeout: 300000 }, async () => {
  const a = await openProfile(), b = await openProfile();
  try {
    const player = await openGame(a.context, service.url + '/play/?trace=1&seed=7&autopilot=1');
    await player.waitFor('scene menu');
    await tap(player.page, 110, 224);
    await player.waitFor('scene signup');
    await tap(player.page, 355, 140);
    await player.waitFor('scene multi');
    await tap(player.page, 110, 202);  // Create: the track selection
    await player.waitFor('scene selecttrack');
    await tap(player.page, 410, 293);  // Continue on the stored track
    await player.waitFor('scene multiracesettings');
    await tap(player.page, 400, 293);  // Create race
    await player.waitFor('race started', 60000);
    const published = await player.waitFor('race published ', 240000);
    assert.match(published, /race published \d+/);

    const other = await openGame(b.context, service.url + '/play/?trace=1&seed=7');
    await other.waitFor('scene menu');
    await tap(other.page, 110, 224);
    await other.waitFor('scene signup');
    await tap(other.page, 355, 140);
    await other.waitFor('scene multi');
    await tap(other.page, 110, 114);  // Browse races
    await other.waitFor('races page 1 of 1: ');
    await tap(other.page, 210, 100);  // the first row: download
    assert.match(await other.waitFor('recording downloaded '), /recording downloaded \d+ values/);
  } finally {
    await a.close();
    await b.close();
  }
});
