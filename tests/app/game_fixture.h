#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/game.h"
#include "app/scene_list.h"
#include "app/startup.h"
#include "temp_dir.h"

// A started game on the headless backend with its own empty data folder.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        config.dataDir = dir.path();
        config.assetRoot = CT2_ASSET_DIR;
        config.country = "US";
        // Nothing listens here: a test that opens an online screen by chance can never reach a
        // race service running on this machine. Online tests give their own service's address.
        config.serviceUrl = "http://127.0.0.1:9";
        scores = app::openScores(config);
        engine::RuntimeOptions options;
        options.headless = true;
        options.assetRoot = config.assetRoot;
        rt = std::make_unique<engine::Runtime>(options);
        game = std::make_unique<game::Game>(*rt, *scores, config);
        scenes = &game->scenes;
        app::startUp(*game, {});
        app::registerScenes(*game);
    }
    void TearDown() override {
        game.reset();
        rt.reset();
    }
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) rt->step();
    }

    TempDir dir;
    game::Config config;
    std::unique_ptr<engine::StorageBox> scores;
    std::unique_ptr<engine::Runtime> rt;
    engine::SceneManager* scenes = nullptr;
    std::unique_ptr<game::Game> game;
};
