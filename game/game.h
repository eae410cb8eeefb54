#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/config.h"
#include "game/control_bindings.h"
#include "game/session_globals.h"
#include "game/sounds.h"
#include "engine/runtime.h"
#include "engine/scene_manager.h"
#include "engine/storage_box.h"
#include "game/stored_settings.h"

namespace game {

// Everything a scene may reach: the engine, the storage box `scores`, the session globals, the
// shared sounds and the configuration. There is one per run.
struct Game {
    Game(engine::Runtime& rt, engine::StorageBox& scores, Config config)
        : rt(rt), scores(scores), config(std::move(config)), scenes(rt) {}

    engine::Runtime& rt;
    engine::StorageBox& scores;
    Config config;
    SessionGlobals g;
    Sounds sounds;
    // The player's keys and gamepad buttons, as stored; the controls screen changes them.
    ControlBindings bindings;
    bool isEU = false;  // for the life of the process: stored `isEU`, or the country check said so
    bool saveAlertShown = false;  // an alert about a refused save is on screen
    bool toldRefusal = false;     // the player has been told since the last save that succeeded
    // The advertising service's two calls for scenes; empty until an ad service is attached.
    std::function<void(const std::string& kind)> showAd;
    std::function<void()> HideAds;

    bool soundOn() const { return flagSetting(scores, settings::SoundOn); }
    double coins() const { return numberSetting(scores, settings::Coins); }

    // Last, so that scenes are destroyed while everything they may reach still exists.
    engine::SceneManager scenes;
};

}  // namespace game
