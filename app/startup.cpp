/*
 * Opens the storage box and brings a new game from its rows to the point where scenes can be
 * built. startUp works in a fixed order: first-run rules go into the box, the country check reads
 * and may update it, advertising starts with `isEU` settled, and presets go in last. Volumes are
 * applied at the very end, once the rows are final.
 */
#include "app/startup.h"

#include <cstdio>

#include "app/back_key.h"
#include "app/first_run.h"
#include "game/sound_levels.h"
#include "game/box_check.h"
#include "game/stored_settings.h"
#include "promo/ad_layer.h"
#include "promo/eu_check.h"

namespace app {

std::unique_ptr<engine::StorageBox> openScores(const game::Config& config) {
    // A folder that cannot be made leaves a box that plays from memory and says why.
    std::error_code cannotMake;
    std::filesystem::create_directories(config.dataDir, cannotMake);
    auto scores = engine::StorageBox::open(config.dataDir / "scores.db");
    for (const std::string& line : game::badRowsOf(*scores)) std::fprintf(stderr, "%s\n", line.c_str());
    return scores;
}

namespace {

void saveOrWarn(engine::StorageBox& scores) {
    if (!scores.save()) std::fprintf(stderr, "cindertrack: the storage box could not be saved; will retry\n");
}

// The EU check: a country in the list is stored as `isEU` true; nothing ever sets it back.
void checkCountry(game::Game& game) {
    std::string country = game.config.country.empty() ? promo::localeCountry() : game.config.country;
    // Starts from the stored flag, so a player once counted as EU stays so when a later launch
    // finds a country outside the list.
    game.isEU = game::flagSetting(game.scores, game::settings::isEU);
    if (promo::countsAsEU(country)) {
        game.isEU = true;
        game::store(game.scores, game::settings::isEU, true);
        saveOrWarn(game.scores);
    }
    game.bindings = game::ControlBindings::read(game.scores);
}

}  // namespace

void startUp(game::Game& game, const std::vector<std::pair<std::string, engine::BoxValue>>& presets) {
    game.sounds = game::Sounds::load(game.rt.audio(), game.config.assetRoot);

    applyFirstRunRules(game.scores);
    saveOrWarn(game.scores);

    checkCountry(game);
    promo::startAdvertising(game);

    if (game.g.isAndroid)
        game.rt.onKey([&game](const engine::KeyEvent& event) { return routeBackKey(game.g, game.bindings, event); });

    if (!presets.empty()) {
        for (const auto& [key, value] : presets) game::storeNamed(game.scores, key, value);
        saveOrWarn(game.scores);
    }
    // Read again because a preset may have changed a row behind the bindings; the back-key handler
    // holds `game` by reference and so uses the new ones.
    game.bindings = game::ControlBindings::read(game.scores);
    game::applyVolumes(game);
}

}  // namespace app
