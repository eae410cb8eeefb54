// Ghosts across builds: a race published from the browser is raced by the desktop game, one
// published by the desktop game is raced in the browser, and both builds record the same run
// for the same seed as ct2-race does.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';
import { bin, openGame, openProfile, pagePoint, startService, tempDir } from './harness.mjs';

const run = promisify(execFile);
const headless = { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy', ALSOFT_DRIVERS: 'null' };
const raceFrames = 16000;  // start-up, menus, ten laps, the ad break and the screens after

// One service for the browser's race and one for the desktop's, so each holds the one race.
let browserSide, desktopSide;
before(async () => {
  browserSide = await startService(tempDir());
  desktopSide = await startService(tempDir());
});
after(async () => {
  await browserSide.stop();
  await desktopSide.stop();
});

async function tap(page, x, y) {
  await page.waitForTimeout(1000);  // the scene's buttons slide in first
  const at = await pagePoint(page, x, y);
  await page.mouse.click(at.x, at.y);
}

// The desktop game headless with seed 7 and the autopilot, driven by an input script.
async function desktop(service, script) {
  const folder = tempDir();
  writeFileSync(join(folder, 'script.txt'), script);
  const { stdout } = await run(join(bin, 'cindertrack'), ['--headless', '--data-dir', join(folder, 'data'),
    '--service', service.url, '--seed', '7', '--autopilot', '--trace', '--frames', String(raceFrames),
    '--input', join(folder, 'script.txt')], { env: headless, maxBuffer: 64 << 20 });
  return stdout.split('\n');
}
// Taps where the buttons stand, at the ticks the desktop game reaches them (the splash takes four
// seconds); the browser test taps the same places.
const signUp = '150 tap 110 224\n230 tap 355 140\n';
const publish = signUp + '320 tap 110 202\n380 tap 410 293\n440 tap 400 293\n';
const raceTheFirst = signUp + '300 tap 110 114\n360 tap 210 100\n460 tap 400 293\n';

async function recording(service, line) {
  const id = line.match(/^race published (\d+)$/)[1];
  const reply = await fetch(service.url + '/cindertrack2/download.php?RaceID=' + id);
  assert.equal(reply.status, 200);
  return reply.text();
}
const starting = (prefix) => (lines) => lines.filter((line) => line.startsWith(prefix));
const laps = starting('lap '), gaps = starting('gap '), results = starting('multiresult ');

async function browserPlayer(service, profile) {
  const game = await openGame(profile.context, service.url + '/play/?trace=1&seed=7&autopilot=1');
  await game.waitFor('scene menu');
  await tap(game.page, 110, 224);
  await game.waitFor('scene signup');
  await tap(game.page, 355, 140);
  await game.waitFor('scene multi');
  return game;
}

test('ghosts published in the browser race on the desktop and the other way round', { timeout: 900000 }, async () => {
  const a = await openProfile(), b = await openProfile();
  try {
    // The same run published from each build: the same recording.
    const [player, desktopPublished] = await Promise.all([browserPlayer(browserSide, a), desktop(desktopSide, publish)]);
    await tap(player.page, 110, 202);  // Create: the track selection
    await player.waitFor('scene selecttrack');
    await tap(player.page, 410, 293);  // Continue on the stored track
    await player.waitFor('scene multiracesettings');
    await tap(player.page, 400, 293);  // Create race
    const browserPublished = await player.waitFor('race published ', 300000);
    const [desktopLine] = starting('race published ')(desktopPublished);
    assert.ok(desktopLine, desktopPublished.slice(-40).join('\n'));
    assert.deepEqual(laps(player.lines), laps(desktopPublished));
    const published = await recording(browserSide, browserPublished);
    assert.equal(published, await recording(desktopSide, desktopLine));
    // The stored track, class and car of a new box: track 1, the sprint class, car 1.
    const toolFile = join(tempDir(), 'run.txt');
    await run(join(bin, 'ct2-race'), ['--track', '1', '--class', 'sprint', '--car', '1', '--record', toolFile]);
    assert.equal(published, readFileSync(toolFile, 'utf8'));
    await player.page.close();

    // The desktop game races the browser's ghost while the browser races the desktop's.
    const [racer, desktopRaced] = await Promise.all([browserPlayer(desktopSide, b), desktop(browserSide, raceTheFirst)]);
    await tap(racer.page, 110, 114);  // Browse races
    await racer.waitFor('races page 1 of 1: ');
    await tap(racer.page, 210, 100);  // the one race: download
    await racer.waitFor('scene multiracesettings');
    await tap(racer.page, 400, 293);  // Start race
    await racer.waitFor('multiresult ', 300000);
    assert.equal(starting('recording downloaded ')(desktopRaced).length, 1, desktopRaced.slice(-40).join('\n'));
    assert.deepEqual(starting('recording downloaded ')(racer.lines), starting('recording downloaded ')(desktopRaced));
    assert.equal(results(desktopRaced).length, 1, desktopRaced.slice(-40).join('\n'));
    assert.ok(gaps(desktopRaced).length >= 10, 'a gap to the ghost at each crossing');
    assert.deepEqual(gaps(racer.lines), gaps(desktopRaced));
    assert.deepEqual(results(racer.lines), results(desktopRaced));
  } finally {
    await a.close();
    await b.close();
  }
});
