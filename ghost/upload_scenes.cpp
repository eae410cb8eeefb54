/*
 * Takes the last race from the first checks through publishing to the payout, or to a screen that
 * explains why it was not published. UploadScene decides in its constructor whether publish() runs
 * at all, and the service's reply picks the next scene by name. UploadCompleteScene stores the
 * coins first and only then animates them, with a frame listener and a looping sound that must
 * both be stopped on the way out. The scenes share no objects: they pass the race on through
 * `game_.g` and the stored settings.
 */
#include "ghost/upload_scenes.h"

#include <sstream>

#include "game/sound_channels.h"
#include "game/text_functions.h"
#include "engine/alert.h"
#include "engine/folder_file.h"
#include "network/account.h"
#include "network/challenge_message.h"
#include "network/idle_timer.h"
#include "network/race_service_wire.h"
#include "game/stored_settings.h"
#include "ghost/my_ghosts_scene.h"
#include "race/recording_check.h"

namespace ghost {

namespace {

constexpr double kLongestPublishedRace = 300;  // seconds; exactly 300 is published
constexpr int kUploadPayout = 2000;
// The exits taken while the scene is still being constructed wait this long instead of leaving on
// the spot.
constexpr double kLeaveDelayMs = 500;

// The whole recording file, or nothing when it cannot be read.
std::optional<std::string> readRecording(const std::filesystem::path& file) {
    std::string error;
    return engine::readFolderFile(file, race::kMaxRecordingBytes, error);
}

// 2,000 coins for the publication, and the fastest lap bonus for a newly created race: after a
// challenge the results screen has paid that already.
racing::SinglePayout uploadPayout(const game::Game& game) {
    // The bonus needs both a new best lap and a newly created race, and an unset flag counts as
    // false. The upload's coins travel in placePayout, so that the shared payout types can count
    // them.
    racing::SinglePayout payout;
    payout.placePayout = kUploadPayout;
    if (game.g.lastRace.newBestLap.value_or(false) && game.g.online.createRace.value_or(false))
        payout.fastestLapBonus = racing::kFastestLapBonus;
    return payout;
}

}  // namespace

UploadScene::UploadScene(game::Game& game) : OnlineScreen(game) {
    background();
    title("images/titleupload.png");
    game::CoinHeader(*view_, game_.coins());
    setBack([] {});
    // Music that is already playing on its channel is left alone, so it does not start over here.
    if (game_.soundOn() && !game_.rt.audio().isPlaying(game::kMusicChannel))
        game_.rt.audio().play(game_.sounds.MenuMusic, game::kMusicChannel, true);

    // Without a finished race there is nothing to publish: the error screen leads back.
    if (!game_.g.online.finalTime) {
        after(kLeaveDelayMs, [this] { leave("uploaderror"); });
        return;
    }
    // The length comes first, so that a race that is too long never leads to the sign-up.
    if (*game_.g.online.finalTime > kLongestPublishedRace) {
        after(kLeaveDelayMs, [this] { leave("300rule"); });
        return;
    }
    picture("images/uploading.png", 260, 90, 240, 240);
    // A user id of 0 stands for no account.
    if (network::storedAccount(game_.scores).userId == 0) {
        after(kLeaveDelayMs, [this] { leave("signup"); });
        return;
    }
    publish();
}

// Called only once the constructor has found a final time within the limit, which is why finalTime
// is read here without a test.
void UploadScene::publish() {
    auto recording = readRecording(game_.config.dataDir / "data.txt");
    if (!recording) {
        game_.rt.trace("upload: the race recording cannot be read");
        after(kLeaveDelayMs, [this] { leave("uploaderror"); });
        return;
    }
    const network::Account account = network::storedAccount(game_.scores);
    const int track = game::wholeSetting(game_.scores, game::settings::TrackID);
    const int carType = game::wholeSetting(game_.scores, game::settings::MultiCarType);
    // Our own run is checked as the service will check it: one it would refuse is a fault of ours,
    // which is traced rather than sent.
    const int sideId = game_.g.challenge.playerSpot.value_or(1);
    // The check takes the side through startSideFor, while the request below carries the plain
    // sideId; the two are not interchangeable.
    race::PublishedRun run{track, network::startSideFor(sideId), carType, *game_.g.online.finalTime};
    run.carId = game::wholeSetting(game_.scores, game::settings::MultiCar);
    // Read as the race read them: a box without upgrades raced without them.
    run.engineUpgrade = static_cast<int>(game::storedWhole(game_.scores, game::settings::EngineUpgrade).value_or(0));
    run.tyreUpgrade = static_cast<int>(game::storedWhole(game_.scores, game::settings::TyreUpgrade).value_or(0));
    run.byTheGame = true;
    const race::RecordingVerdict verdict = race::checkRecording(*recording, run);
    if (!verdict.accepted()) {
        game_.rt.trace("upload: our recording is refused: " + verdict.reason);
        after(kLeaveDelayMs, [this] { leave("uploaderror"); });
        return;
    }
    network::PublishRequest race;
    // The recording is moved out only now, because the check above still had to read it.
    race.recording = std::move(*recording);
    race.userId = account.userId;
    race.token = account.token;
    race.track = track;
    race.kart = run.carId;
    race.engineUpgrade = run.engineUpgrade;
    race.tyreUpgrade = run.tyreUpgrade;
    race.finalTime = *game_.g.online.finalTime;
    race.sideId = sideId;
    race.carType = carType;
    race.carNumber = game::wholeSetting(game_.scores, game::settings::CarNumber);

    // The timer is off while the request runs. The reply switches it on again before looking at
    // the outcome, so every branch of the callback leaves it restored.
    network::setIdleTimer(game_.rt, false);
    using Outcome = network::Outcome<network::Published>;
    // The track is captured by value because the reply is handled after this method's locals are
    // gone.
    cancelOnLeave(service().publish(race, guarded<network::Published>([this, track](const Outcome& outcome) {
        network::setIdleTimer(game_.rt, true);
        // Asked before ok(), so that an unknown account gets its own handling instead of ending as
        // a plain failed request.
        if (outcome.accountUnknown) return accountNotKnown([this] { leave("uploaderror"); });
        if (!outcome.ok()) return leave("uploaderror");
        const auto& raceId = outcome.value->raceId;
        game_.rt.trace("race published" + (raceId ? " " + std::to_string(*raceId) : std::string()));
        // Written only after a success: a failed upload leaves the earlier published time in
        // place, so the run still counts as faster than it.
        game::store(game_.scores, game::settings::TotalTime(track), *game_.g.online.finalTime);
        game::saveProgress(game_);
        leave("uploadcomplete");
    })));
}

// countUp_ is built from payout_, so payout_ has to stay declared before it in the class.
UploadCompleteScene::UploadCompleteScene(game::Game& game)
    : MenuScreen(game), payout_(uploadPayout(game)), countUp_(payout_), shownCoins_(game.coins()) {
    // The full sum is stored at once while shownCoins_ keeps the old balance for the animation.
    // With 5000 coins and a payout of 2000, 7000 is stored and the header starts at 5000, so
    // leaving early costs the player nothing.
    game::store(game_.scores, game::settings::Coins, shownCoins_ + payout_.total());
    const bool saved = game::saveProgress(game_);
    game_.rt.trace((saved ? "payout stored " : "payout pending ") + std::to_string(payout_.total()));

    background();
    title("images/titleuploadcomplete.png");
    header_.emplace(*view_, shownCoins_);
    buildPayout();
    picture("images/send.png", 200, 64, 360, 148);
    button("images/butemail.png", 96, 34, 310, 206, [this] {
        game_.rt.openURL(network::mailtoAddress(network::challengeMessage(game::textSetting(game_.scores, game::settings::UserName))));
    });
    button("images/butcopy.png", 96, 34, 410, 206, [this] { copyChallenge(); });
    auto back = [this] { goBack(); };
    backButton(back);
    setBack(back);
    // The run just published may be the track's new personal ghost: it can be raced at once.
    const int track = static_cast<int>(game::wholeSetting(game_.scores, game::settings::TrackID));
    // The file is read only when the flag is set, and loading checks it again; a ghost that does
    // not load simply gets no button.
    if (auto ghost = game_.g.online.newPersonalGhost ? loadPersonalGhost(game_.config.dataDir, track) : std::nullopt) {
        // The button keeps its own copy of the ghost, since the one in the condition ends with the
        // if statement.
        button("images/butraceghost.png", 150, 34, 360, 262, [this, ghost = *ghost] {
            stopCounting();
            leaveTo("multiracesettings", [this, ghost] { chooseMyGhost(game_, ghost, "multi"); });
        });
    }

    // The sound loops, so something has to stop it: everyFrame does when the count ends,
    // stopCounting when the player leaves earlier.
    if (game_.soundOn()) game_.rt.audio().play(game_.sounds.BeepSound, game::kCountUpChannel, true);
    frameListener_ = game_.rt.onFrame([this] { everyFrame(); }, this);
}

void UploadCompleteScene::buildPayout() {
    picture("images/carbg2.png", 244, 150, 130, 190);
    const char* labels[2] = {"Upload Payout:", "New Fastest Lap Bonus:"};
    // After a challenge there is no bonus here, so its line is left out.
    const int lines = game_.g.online.createRace.value_or(false) ? 2 : 1;
    // Lines are 54 apart: labels at 148 and 202, amounts and coins at 169 and 223. A newly created
    // race shows the bonus line even when no best lap was set. With a single line, amounts_[1]
    // stays null.
    for (int line = 0; line < lines; ++line) {
        const float top = 148 + 54.0f * static_cast<float>(line);
        auto label = view_->make<engine::Text>(labels[line], 14, engine::kBlack);
        label->x = 130;
        label->y = top;
        auto amount = view_->make<engine::Text>(game::comma_value(countUp_.shownAmount(line)), 17, engine::kBlack);
        // Anchored at the right edge, so longer amounts grow to the left, away from the coin.
        amount->anchorX = 1;
        amount->x = 144;
        amount->y = top + 21;
        amounts_[static_cast<size_t>(line)] = amount;
        picture("images/coin.png", 20, 20, 160, top + 21);
    }
}

// Each frame moves the header by the same step as the payout lines. done() is asked again after
// the step, so the sound is stopped on the very frame that ends the count; later frames return at
// the top.
void UploadCompleteScene::everyFrame() {
    if (countUp_.done()) return;
    shownCoins_ += countUp_.step();
    header_->setCoins(shownCoins_);
    for (size_t line = 0; line < amounts_.size(); ++line)
        if (amounts_[line]) amounts_[line]->setText(game::comma_value(countUp_.shownAmount(static_cast<int>(line))));
    if (countUp_.done()) game_.rt.audio().stop(game::kCountUpChannel);
}

// There is no text-message composer on a computer: the message goes to the clipboard instead.
void UploadCompleteScene::copyChallenge() {
    // Only the body is copied, while the mail button hands over the whole message.
    game_.rt.setClipboard(network::challengeMessage(game::textSetting(game_.scores, game::settings::UserName)).body);
    engine::showAlert(game_.rt, "Message Copied",
                      "Your challenge is on the clipboard: paste it into a message to your friends.", {"OK"});
}

// Needed before every way out of this scene. It also runs when the count has already ended.
void UploadCompleteScene::stopCounting() {
    game_.rt.audio().stop(game::kCountUpChannel);
    game_.rt.removeListener(frameListener_);
}

void UploadCompleteScene::goBack() {
    stopCounting();
    leaveTo("multi");
}

// Try again opens `upload` from its start, with the same final time and recording file, since
// nothing here changes them.
UploadErrorScene::UploadErrorScene(game::Game& game) : MenuScreen(game) {
    background();
    title("images/titleerror.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/error.png", 300, 110, 240, 180);
    button("images/buttryagain.png", 140, 38, 400, game::kBottomY, [this] { leaveTo("upload"); });
    auto back = [this] { leaveTo("multi"); };
    backButton(back);
    setBack(back);
}

// Offers no second try, because the length of the finished race would be the same.
RaceTooLongScene::RaceTooLongScene(game::Game& game) : MenuScreen(game) {
    background();
    title("images/title300.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/rule.png", 300, 110, 240, 180);
    auto back = [this] { leaveTo("multi"); };
    backButton(back);
    setBack(back);
}

}  // namespace ghost
