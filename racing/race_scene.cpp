/*
 * Runs a race as a scene. The constructor builds the simulation from the settings and lays the
 * track, map, heads-up display, pause panel and controls over it. frame() then advances the race
 * by one tick, copies its state into the views and hands the tick's events to react(), which turns
 * them into sounds, vibration and picture changes. A finished race goes through playerFinished()
 * and endRace() to the ad break, an abandoned one through quitRace() to the menu. Both call
 * removeStuff(), whose ended_ flag makes later frames, focus changes and pause requests return at
 * once.
 */
#include "racing/race_scene.h"

#include <climits>
#include <utility>

#include "game/sound_channels.h"
#include "game/text_functions.h"

namespace racing {

namespace {


}  // namespace

RaceScene::RaceScene(game::Game& game) : RaceScene(game, readRaceSettings(game)) {}

// The parameter is moved from here, so the body must read settings_ and not settings.
RaceScene::RaceScene(game::Game& game, RaceSettings settings) : GameScene(game), settings_(std::move(settings)) {
    // The last race's figures are cleared first, so a race that is quit leaves empty values
    // instead of those of the race before.
    game_.g.lastRace.newBestLap = false;
    game_.g.lastRace.raceTime.reset();
    game_.g.lastRace.bestLap.reset();
    // The range starts at 0, so the cast to uint32_t never meets a negative number.
    settings_.setup.seed = static_cast<uint32_t>(game_.rt.random.between(0, INT_MAX));
    race_ = std::make_unique<race::Race>(settings_.setup);

    track_ = std::make_unique<TrackView>(*view_, race_->track(), carLooks(*race_), settings_.display.camera,
                                         game_.rt.random);
    // The views need one update before they are drawn: drawBetweenTicks() ends up reading the
    // first position, which exists only once update() has filled the list. The same holds for the
    // map below.
    track_->update(*race_);
    track_->setCameraLead(settings_.display.cameraLead);
    auto hud = view_->make<engine::Group>();
    auto mapSide = hud->make<engine::Group>();
    mapSide->x = game_.rt.screen().left;
    mapSide->y = game_.rt.screen().top;
    map_ = std::make_unique<TrackMap>(*mapSide, race_->track(), carLooks(*race_));
    map_->update(*race_);
    hud_ = std::make_unique<RaceHud>(*hud, *race_, game_.rt.screen());
    speed_ = std::make_unique<SpeedReadout>(*hud, *race_);
    hud_->pauseIcon()->onTap = [this](const engine::TapEvent&) {
        togglePause();
        return true;
    };
    // The actions are matched by position: pause, sound, vibration, camera, end race. Each changed
    // setting is stored and saved at once, so it is kept even if the race is then quit.
    panel_ = std::make_unique<PausePanel>(*view_, game_.rt, this, PausePanel::Actions{
        [this] { togglePause(); },
        [this] {
            // Only the setting changes here. togglePause() reads it when the race resumes and
            // starts the engine sound if it is on by then.
            settings_.display.soundOn = !settings_.display.soundOn;
            game::store(game_.scores, game::settings::SoundOn, settings_.display.soundOn);
            game::saveProgress(game_, game::SaveKind::Setting);
            panel_->showSound(settings_.display.soundOn);
        },
        [this] {
            settings_.display.vibeOn = !settings_.display.vibeOn;
            game::store(game_.scores, game::settings::VibeOn, settings_.display.vibeOn);
            game::saveProgress(game_, game::SaveKind::Setting);
            panel_->showVibration(settings_.display.vibeOn);
            if (settings_.display.vibeOn) game_.rt.vibrate();
        },
        [this] {
            // Steps round the three zooms: 1 gives 2, 2 gives 3, and 3 gives 3 % 3 + 1 = 1.
            settings_.display.camera = settings_.display.camera % 3 + 1;
            game::store(game_.scores, game::settings::Camera, settings_.display.camera);
            game::saveProgress(game_, game::SaveKind::Setting);
            track_->setCamera(settings_.display.camera);
            panel_->showCamera(settings_.display.camera);
        },
        [this] { quitRace(); },
    });
    // After the panel, so that the controls hear every key before the panel's buttons do.
    controls_ = std::make_unique<RaceControls>(*hud, game_.rt, this, *race_, settings_.display.butConfig, game_.bindings,
                                               [this] { togglePause(); });

    engine::TweenTo ring;
    ring.alpha = 0;
    ring.rotation = 500;
    ring.time = 6000;
    tween(hud_->targetRing(), ring);
    blink();

    // The id is kept because removeStuff() takes this listener off while the scene still exists.
    frameListener_ = game_.rt.onFrame([this] { frame(); }, this);
    game_.rt.onDraw([this](float blend) {
        track_->drawBetweenTicks(blend);
        map_->drawBetweenTicks(blend);
    }, this);
    // A desktop habit: the race pauses when the window loses the focus.
    game_.rt.onFocusChange([this](bool focused) {
        // The controls are told of the lost focus even when the race is paused already, but
        // togglePause() must then be skipped, as it would resume the race.
        if (focused || ended_) return;
        controls_->focusLost();
        if (!race_->paused()) togglePause();
    }, this);
    if (settings_.display.soundOn) game_.rt.audio().play(game_.sounds.EngineSound, game::kEngineChannel, true);
    setBack([this] { togglePause(); });
}

// The order matters. The race ticks first so that the views show the new state, and the track is
// updated before the standings fade, which depends on where the car is now drawn.
void RaceScene::frame() {
    if (ended_) return;
    race_->tick();
    track_->update(*race_);
    map_->update(*race_);
    hud_->update(*race_);
    hud_->fadeStandingsOver(track_->playerOnScreen());
    speed_->update(*race_);
    if (settings_.display.soundOn && !race_->paused())
        game_.rt.audio().setPitch(game::kEngineChannel, static_cast<float>(race_->player().enginePitch()));
    for (const race::RaceEvent& event : race_->events()) react(event);
    traceControls();
}

// The last traced pair starts at 0 and 0, so nothing is traced until a control moves. Steer going
// from 0 to 1 gives one line, and holding it there gives no more.
void RaceScene::traceControls() {
    int steer = race_->player().steer(), throttle = race_->player().throttle();
    if (steer == tracedSteer_ && throttle == tracedThrottle_) return;
    tracedSteer_ = steer;
    tracedThrottle_ = throttle;
    game_.rt.trace("controls steer=" + std::to_string(steer) + " throttle=" + std::to_string(throttle));
}

// A sound still playing on its channel is left to end, not restarted. Car and wall crashes share
// one channel, so a quick run of hits sounds once.
void RaceScene::playOnce(engine::SoundId sound, int channel) {
    if (settings_.display.soundOn && !game_.rt.audio().isPlaying(channel)) game_.rt.audio().play(sound, channel);
}

void RaceScene::react(const race::RaceEvent& e) {
    const auto& d = settings_.display;
    switch (e.type) {
        case race::RaceEventType::SkidStart: playOnce(game_.sounds.SkidSound, game::kSkidChannel); break;
        case race::RaceEventType::SkidStop:
            if (d.soundOn) game_.rt.audio().stop(game::kSkidChannel);
            break;
        case race::RaceEventType::CrashWithCar:
            // A hit that involves a car already past the finish is ignored altogether, while a
            // wall hit below still sounds after the player's finish and only the vibration is
            // dropped.
            if (e.playerFinished || e.otherFinished) break;
            playOnce(game_.sounds.CrashSound, game::kCrashChannel);
            if (d.vibeOn) game_.rt.vibrate();
            break;
        case race::RaceEventType::CrashWithWall:
            playOnce(game_.sounds.CrashSound, game::kCrashChannel);
            if (d.vibeOn && !e.playerFinished) game_.rt.vibrate();
            break;
        // Besides the clod, this lays two skid marks and, on the first call and every third one
        // after it, a puff of smoke.
        case race::RaceEventType::DirtThrown: track_->throwDirt(game_.rt, this, e.position, e.rotation); break;
        case race::RaceEventType::RaceStarted:
            controls_->raceStarted();
            game_.rt.trace("race started");
            break;
        case race::RaceEventType::ClockStarted: hud_->clockStarted(); break;
        case race::RaceEventType::LapCompleted:
            hud_->lapCompleted(*race_);
            game_.rt.trace("lap " + game::lapTimeText(e.lapTime));
            break;
        case race::RaceEventType::CarFinished:
            // Car 0 is the player. The track view counts computer cars from 0, so car 3 of the
            // event is its computer car 2.
            if (e.car == 0) {
                playerFinished();
            } else {
                track_->fadeOutComputerCar(game_.rt, this, e.car - 1);
                hud_->placeFilled(static_cast<int>(race_->finishingOrder().size()));
            }
            break;
    }
}

// The get-ready sign fades between 0.3 and full opacity until the race has started; then
// the go sign shows and fades away.
void RaceScene::blink() {
    auto ready = hud_->getReady();
    engine::TweenTo fade;
    // The sign turns round at the end of each fade: from 1 it goes to 0.3, and from 0.3, being
    // below 0.5, back to 1.
    fade.alpha = ready->alpha > 0.5f ? 0.3f : 1.0f;
    fade.time = 500;
    fade.onComplete = [this] {
        // The start is checked only when a fade ends, so the go sign can come up to half a second
        // after the race has started.
        if (!race_->started()) return blink();
        hud_->getReady()->isVisible = false;
        auto go = hud_->go();
        go->isVisible = true;
        go->alpha = 1;
        engine::TweenTo out;
        out.alpha = 0;
        out.time = 2000;
        tween(go, out);
        playOnce(game_.sounds.GoSound, game::kGoChannel);
    };
    tween(ready, fade);
}

void RaceScene::togglePause() {
    if (ended_) return;
    // The race itself decides whether it may pause. If its state is unchanged it refused, and
    // panel, controls and sound must stay as they are.
    bool wasPaused = race_->paused();
    if (race_->togglePause() == wasPaused) return;  // not while the clock stands or after the finish
    auto& audio = game_.rt.audio();
    if (race_->paused()) {
        panel_->show(settings_.display.soundOn, settings_.display.vibeOn, settings_.display.camera);
        controls_->pause();
        audio.stop(0);
        if (settings_.display.showAds && game_.showAd) game_.showAd("banner");
        game_.rt.trace("paused");
    } else {
        panel_->hide();
        controls_->resume();
        // The sound setting may have been changed on the panel, so it is read afresh. The pitch is
        // set here as well because frame() leaves it alone during a pause.
        if (settings_.display.soundOn) {
            audio.play(game_.sounds.EngineSound, game::kEngineChannel, true);
            audio.setPitch(game::kEngineChannel, static_cast<float>(race_->player().enginePitch()));
        }
        if (game_.HideAds) game_.HideAds();
        game_.rt.trace("resumed");
    }
}

void RaceScene::playerFinished() {
    // The times are taken now, while endRace() reads the result record 3 seconds later. The frame
    // loop runs on in between, so computer cars can still finish.
    game_.g.lastRace.raceTime = race_->raceClock().value();
    // A value of kNoLapYet or more stands for no lap time, and bestLap then stays empty.
    if (race_->bestLap() < race::kNoLapYet) game_.g.lastRace.bestLap = race_->bestLap();
    hud_->playerFinished(*race_);
    // removeStuff() stops the controls again after the 3 seconds, so stop() has to bear a second
    // call.
    controls_->stop();
    game_.rt.trace("finished " + std::to_string(race_->playerPlace()));
    after(3000, [this] { endRace(); });
}

// Writes to the box only, so the caller must save afterwards. Without a new best the flag keeps
// the false set by the constructor.
void RaceScene::keepNewBestLap() {
    if (race_->newBestLap()) {
        game_.g.lastRace.newBestLap = true;
        game::store(game_.scores, game::settings::BestLap(race_->track()), race_->bestLap());
    }
}

void RaceScene::endRace() {
    std::string record = race_->singleresult();
    // The best lap and the record both go into the box before saveProgress(), so that one save
    // covers the two. The scene to follow must likewise be set before the ad scene opens.
    keepNewBestLap();
    game::store(game_.scores, game::settings::singleresult, record);
    game::saveProgress(game_);
    game_.rt.audio().stop(0);
    removeStuff();
    game_.g.ads.sceneAfterBreak = settings_.sceneAfter;
    game_.rt.trace("singleresult " + record);
    gotoScene("ad");
}

void RaceScene::quitRace() {
    removeStuff();
    gotoScene("menu");
}

// Ends the per-frame loop and the controls, so nothing of the race runs while the next scene
// fades in.
void RaceScene::removeStuff() {
    // The flag is needed besides removing the listener: the back key, the pause icon and the focus
    // listener stay connected, and togglePause() turns them away by it.
    ended_ = true;
    controls_->stop();
    game_.rt.removeListener(frameListener_);
}

}  // namespace racing
