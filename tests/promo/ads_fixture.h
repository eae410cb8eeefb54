#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../app/temp_dir.h"
#include "game/game.h"
#include "app/scene_list.h"
#include "app/startup.h"
#include "promo/local_ads.h"

// A stand-in for scenes these tests only need to arrive at.
class BlankScene : public engine::Scene {};

// A headless game started like a launch, with the built-in placeholder ads and its own data
// folder; `menu` is a blank stand-in. Trace lines are captured for checking.
class AdsFixture : public ::testing::Test {
protected:
    void TearDown() override {
        if (coutBefore_) std::cout.rdbuf(coutBefore_);
        coutBefore_ = nullptr;
        trace_.str("");
        game.reset();
        rt.reset();
        scores.reset();
    }
    // Ends the game and begins again from a fresh data folder and configuration.
    void reset() {
        TearDown();
        dir = std::make_unique<TempDir>();
        config = {};
    }

    // Set `config` (country, ads) before starting; `presets` are stored as --set would.
    void start(const std::vector<std::pair<std::string, engine::BoxValue>>& presets = {}) {
        config.dataDir = dir->path();
        config.assetRoot = CT2_ASSET_DIR;
        if (config.country.empty()) config.country = "US";
        scores = app::openScores(config);
        engine::RuntimeOptions options;
        options.headless = true;
        options.assetRoot = config.assetRoot;
        options.trace = true;
        rt = std::make_unique<engine::Runtime>(options);
        game = std::make_unique<game::Game>(*rt, *scores, config);
        coutBefore_ = std::cout.rdbuf(trace_.rdbuf());  // the runtime traces to std::cout
        app::startUp(*game, presets);
        app::registerScenes(*game);
        game->scenes.add("menu", [] { return std::make_unique<BlankScene>(); });
        game->scenes.onSceneShown = [this](const std::string& name) { rt->trace("scene " + name); };
    }

    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) rt->step();
    }
    void runMs(double ms) { run(static_cast<int>(std::ceil(ms * engine::kTicksPerSecond / 1000))); }

    // How many trace lines so far read exactly `line`.
    int traced(const std::string& line) {
        std::istringstream lines(trace_.str());
        int count = 0;
        for (std::string l; std::getline(lines, l);) count += l == line;
        return count;
    }

    bool shown(game::AdKind kind) { return promo::placeholderShown(*rt, kind); }
    void closeAd() {
        auto button = promo::placeholderCloseButton(*rt);
        ASSERT_TRUE(button) << "no full-screen ad is shown";
        rt->tap(button->x, button->y);
    }
    // Runs until the rewarded video has loaded (the service's events set ShowReward).
    void waitForVideo() {
        for (int i = 0; i < 300 && !game->g.ads.showReward; ++i) rt->step();
        ASSERT_TRUE(game->g.ads.showReward) << "the rewarded video never loaded";
    }
    double storedCoins() { return scores->number("Coins").value_or(-1); }

    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    game::Config config;
    std::unique_ptr<engine::StorageBox> scores;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<game::Game> game;

private:
    std::ostringstream trace_;
    std::streambuf* coutBefore_ = nullptr;
};
