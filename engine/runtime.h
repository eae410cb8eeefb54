#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/display.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/owner.h"
#include "engine/random.h"
#include "engine/screen_shape.h"
#include "engine/sdl_handles.h"
#include "engine/timers.h"
#include "engine/tweens.h"

namespace engine {

class Canvas;
class FramePacer;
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
    std::optional<int> windowX, windowY;  // nothing: centred
    bool fullscreen = false;
    bool vsync = true;
    // In a window, at most this many pictures a second (0: as many as the display shows). 30, one
    // picture a tick, halves the drawing on a machine whose graphics are drawn by the processor.
    double picturesPerSecond = 0;
    std::string appId;           // the window's class, for the desktop (see WindowSetup)
    std::filesystem::path icon;  // the window's icon
    bool quietLibraries = true;  // the sound libraries' own messages (device probing, ...) are dropped
    // The screen shows only the content area, with black bars on a screen of another shape.
    bool letterBox = false;
    // Headless pictures (screenshots) are this size, shaped like a window of that size.
    int pictureWidth = static_cast<int>(kContentWidth);
    int pictureHeight = static_cast<int>(kContentHeight);
    // Headless only: above 0, every tick is followed by as many offscreen pictures as a display of
    // this rate shows between two ticks, on a virtual clock, exactly as a window draws them.
    double virtualDisplayRate = 0;
};

struct WindowPlacement;

using ListenerId = uint64_t;

// The game's one main loop and everything that hangs off it: the stage (scene layer with overlay
// layer above), per-frame listeners, timers, tweens, audio, input routing and the virtual clock.
// The clock ticks 30 times a second. Headless it draws only when a screenshot is asked for; in a
// window it draws as often as the display refreshes, and draw listeners place moving things
// between the last two ticks.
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
    // Called before each picture is drawn with the blend (0..1) of the way from the state before
    // the last tick to the state after it; a screenshot draws with blend 1, the state as it is.
    ListenerId onDraw(std::function<void(float blend)> listener, Owner owner = nullptr);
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
    // Auto-repeats of a held key reach listeners only for the arrows (moving through lists) and
    // Backspace (deleting in a text field); every other key counts once per press.
    void key(const KeyEvent& event);
    void wheel(float steps);  // mouse wheel, positive = away from the player
    // The mouse pointer moved (content coordinates) or left the window: the control that takes
    // taps under it, if any, is marked hovered; nothing is hovered while touches are blocked.
    void pointerMoved(float x, float y);
    void pointerLeft();
    void text(const std::string& utf8);
    // Losing the focus cancels every touch still down and forgets the keyboard's keys held.
    void focusChanged(bool focused);
    // The keys and gamepad buttons down now (by `key`), for a screen that opens while they are held.
    std::vector<KeyEvent> keysHeld() const;
    PadKind padKind() const;  // of the gamepad connected last; None without one

    void vibrate();
    int vibrations() const { return vibrations_; }

    void trace(const std::string& line);
    bool openURL(const std::string& url);
    const std::string& lastOpenedURL() const { return lastOpenedURL_; }
    void setClipboard(const std::string& text);

    // One tick: window events, HTTP answers, per-frame listeners, timers, tweens, sound
    // completions, then the pictures that the display shows until the next tick is due. Headless,
    // a tick with requests outstanding waits a moment for their answers, so the virtual clock
    // does not race past the network.
    void step();
    // One frame of a display that calls the game (a web page's frame callback) instead of waiting
    // for it: runs `tick` (which calls step) for each tick that has fallen due, a few at most, then
    // draws one picture, as a window draws them between ticks. From the first call on, step()
    // draws nothing itself. Returns false once `tick` does (the game ends); nothing is drawn then.
    bool displayFrame(const std::function<bool()>& tick);
    // Pictures drawn and shown so far (a picture in which nothing moved is not drawn again), and
    // the seconds from the first to the last tick of the drawing loop.
    int64_t picturesDrawn() const { return picturesDrawn_; }
    double drawingSeconds() const;
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    void requestQuit(int exitCode = 0);

    // Draws the stage and writes it as PNG: the whole window when there is one, else the
    // offscreen picture of the size asked for. Returns false with a message on stderr when it cannot.
    bool screenshot(const std::filesystem::path& file);
    // After the next picture, the textures of every picture that it did not draw are released
    // (the scene manager asks for this when a scene has gone).
    void releaseUnusedPicturesAfterNextDraw() { releasePictures_ = true; }
    size_t picturesLoaded() const;
    // Full screen and vsync act on the window; headless they are only remembered and traced.
    void toggleFullscreen();
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    // The window's place and size while it is windowed; nothing headless or in full screen.
    std::optional<WindowPlacement> windowPlacement() const;
    void raiseWindow();  // when there is a window
    // What the screen shows of the content coordinates (the content area and, unless
    // letter-boxed, what lies beside it); follows the window's size.
    const ScreenShape& screen() const { return screen_; }
    void setLetterBox(bool on);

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
    void runTick();
    void drawPicturesUntilNextTick();
    void drawPicture();  // one picture between the last two ticks, shown in the window
    void countPicture();  // a picture was drawn and shown now
    // Draws the stage at a blend; false when nothing changed since the last picture and
    // `evenUnchanged` is not set (the last picture still stands).
    bool render(float blend, bool evenUnchanged);
    void fitScreen();  // the screen shape of the renderer's size now

    ScreenShape screen_;
    std::optional<std::pair<int, int>> fittedTo_;  // the renderer's pixels the shape was fitted to

    RuntimeOptions options_;
    std::unique_ptr<Audio> audio_;
    HttpClient http_;
    std::unique_ptr<Window> window_;
    SDL_Surface* offscreenSurface_ = nullptr;
    SDL_Renderer* offscreenRenderer_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<FramePacer> pacer_;
    double virtualSeconds_ = 0;
    double firstPictureAt_ = -1, lastPictureAt_ = -1;
    int64_t picturesDrawn_ = 0;
    bool releasePictures_ = false;
    bool picturesCapped_ = false;  // drawing fewer pictures than the display shows
    bool drawnByDisplayFrames_ = false;  // displayFrame() draws, not step()
    std::shared_ptr<Group> stage_, sceneLayer_, overlayLayer_;

    std::vector<Listener<std::function<void()>>> frameListeners_;
    std::vector<Listener<std::function<void(float)>>> drawListeners_;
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
    std::map<std::pair<bool, std::string>, KeyEvent> keysHeld_;  // by (from a gamepad, key)
    bool touchesBlocked_ = false;
    std::optional<Point> pointer_;
    std::weak_ptr<DisplayObject> hovered_;
    void updateHover();
    int vibrations_ = 0;
    bool fullscreen_ = false, vsync_ = true;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
