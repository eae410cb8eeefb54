// The web build's side of web_frames.sh: a ten-car race on the autopilot in headless Chromium
// (CT2_CHROMIUM, which the script pins to its cores) at 960 x 640, served by a real ct2-service
// from CT2_WEB_BIN_DIR; prints the game's closing "drawn N frames in S s" line.
import { openGame, openProfile, startService, tempDir } from '../tests/web/harness.mjs';

const ticks = Number(process.env.CT2_BENCH_TICKS || 900);
const folder = tempDir();
const service = await startService(folder);
const profile = await openProfile();
try {
  const query = `trace=1&seed=7&autopilot=1&scene=game&frames=${ticks}` +
    '&set=NoOppSingle=9&set=NoLapsSingle=30&set=ShowAds=false';
  const game = await openGame(profile.context, `${service.url}/play/?${query}`);
  console.log(await game.waitFor('drawn ', 3 * 1000 * ticks / 30 + 60000));
} finally {
  await profile.close();
  await service.stop();
}
