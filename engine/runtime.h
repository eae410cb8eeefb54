#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/owner.h"
#include "engine/random.h"
#include "engine/timers.h"
#include "engine/tweens.h"

namespace engine {

class Canvas;
class Window;

constexpr float kContentWidth = 480;
constexpr float kContentHeight = 320;

struct RuntimeOptions {
    bool headless = true;
    std::filesystem::path assetRoot;
    uint32_t seed = 1;
    bool trace = false;
    int windowWidth = 960;
    int windowHeight = 640;
};

using ListenerId = uint64_t;

// The game's one main loop and everything that hangs off it: the stage (scene layer with overlay
// layer above), per-frame listeners, timers, tweens, audio, input routing and the virtual clock.
// Headless it draws only when a screenshot is asked for; in a window it draws every frame.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    Clock clock;
    Timers timers{clock};
    Tweens tweens{clock};
    Random random;
    Audio& audio() { return *audio_; }
    HttpClient& http() { return http_; }

    Group& stage() { return *stage_; }
    Group& sceneLayer() { return *sceneLayer_; }
    Group& overlayLayer() { return *overlayLayer_; }
    std::shared_ptr<Group> sceneLayerPtr() { return sceneLayer_; }

    // Listeners. Key and text listeners are asked newest first; one that returns true ends the search.
    ListenerId onFrame(std::function<void()> listener, Owner owner = nullptr);
    ListenerId onKey(std::function<bool(const KeyEvent&)> listener, Owner owner = nullptr);
    ListenerId onText(std::function<bool(const std::string&)> listener, Owner owner = nullptr);
    // Touches that no display object took.
    ListenerId onStageTouch(std::function<bool(const TouchEvent&)> listener, Owner owner = nullptr);
    ListenerId onWheel(std::function<bool(float steps)> listener, Owner owner = nullptr);
    ListenerId onFocusChange(std::function<void(bool focused)> listener, Owner owner = nullptr);
    void removeListener(ListenerId id);
    void releaseOwner(Owner owner);  // cancels every listener, timer and tween of that owner

    // While blocked (a scene change is fading), touches reach nobody.
    void setTouchesBlocked(bool blocked) { touchesBlocked_ = blocked; }
    bool touchesBlocked() const { return touchesBlocked_; }

    // Input, from the window, a script or a test.
    void touch(TouchEvent event);
    void tap(float x, float y);  // a whole tap: touch began and ended there, then the tap event
    void key(const KeyEvent& event);
    void wheel(float steps);  // mouse wheel, positive = away from the player
    void text(const std::string& utf8);
    void focusChanged(bool focused);
    GamepadState gamepad() const;

    void vibrate();
    int vibrations() const { return vibrations_; }

    void trace(const std::string& line);
    bool openURL(const std::string& url);
    const std::string& lastOpenedURL() const { return lastOpenedURL_; }
    void setClipboard(const std::string& text);

    // One frame: window events, HTTP answers, per-frame listeners, timers, tweens, sound
    // completions, drawing. Headless, a frame with requests outstanding waits a moment for
    // their answers, so the virtual clock does not race past the network.
    void step();
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    void requestQuit(int exitCode = 0);

    // Draws the stage and writes it as PNG: the whole window when there is one, else the
    // 480 x 320 content area. Returns false with a message on stderr when it cannot.
    bool screenshot(const std::filesystem::path& file);
    void toggleFullscreen();

private:
    template <class F>
    struct Listener {
        ListenerId id;
        F fn;
        Owner owner;
        bool removed = false;
    };
    template <class F>
    static void prune(std::vector<Listener<F>>& list);
    template <class Matches>
    void removeListenersWhere(Matches matches);
    void dispatchTouch(const TouchEvent& event);
    void render();

    RuntimeOptions options_;
    std::unique_ptr<Audio> audio_;
    HttpClient http_;
    std::unique_ptr<Window> window_;
    SDL_Surface* offscreenSurface_ = nullptr;
    SDL_Renderer* offscreenRenderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    std::shared_ptr<Group> stage_, sceneLayer_, overlayLayer_;

    std::vector<Listener<std::function<void()>>> frameListeners_;
    std::vector<Listener<std::function<bool(const KeyEvent&)>>> keyListeners_;
    std::vector<Listener<std::function<bool(const std::string&)>>> textListeners_;
    std::vector<Listener<std::function<bool(const TouchEvent&)>>> stageTouchListeners_;
    std::vector<Listener<std::function<void(bool)>>> focusListeners_;
    std::vector<Listener<std::function<bool(float)>>> wheelListeners_;
    ListenerId nextListener_ = 1;
    std::string lastOpenedURL_;

    struct TouchTrack {
        std::weak_ptr<DisplayObject> target;  // the object that took the touch when it began
        bool stage = false;                   // a stage listener took it
        float xStart, yStart;
    };
    std::map<int, TouchTrack> touches_;
    bool touchesBlocked_ = false;
    int vibrations_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
