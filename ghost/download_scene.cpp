#include "ghost/download_scene.h"

#include "game/coin_header.h"
#include "game/network/idle_timer.h"

namespace ghost {

namespace {

constexpr double kRequestDelayMs = 1000;

}  // namespace

DownloadScene::DownloadScene(game::Game& game) : OnlineScreen(game) {
    background();
    title("images/titledownload.png");
    game::CoinHeader(*view_, game_.coins());
    picture("images/downloading.png", 260, 90, 240, 240);
    setBack([] {});

    // The idle timer stays off: the online race that follows wants the screen awake too.
    online::setIdleTimer(game_.rt, false);
    using Recording = std::vector<std::string>;
    auto reply = guarded<Recording>([this](const online::Outcome<Recording>& outcome) {
        if (!outcome.ok()) {
            online::setIdleTimer(game_.rt, true);  // no race follows
            networkError("Error trying to download the race. Ensure you have a active data connection and try again.");
            return leave("multi");
        }
        leave("multiracesettings", [this, &outcome] {
            game_.g.OpGame = *outcome.value;
            game_.g.CreateRace = false;
            game_.rt.trace("recording downloaded " + std::to_string(outcome.value->size()) + " values");
        });
    });
    after(kRequestDelayMs, [this, reply] {
        if (!game_.g.DownloadRace) return reply(online::Outcome<Recording>{std::nullopt, "no race was chosen"});
        cancelOnLeave(service().download(*game_.g.DownloadRace, reply));
    });
}

}  // namespace ghost
