/*
 * Drives a stage of display objects by ticks, with pictures drawn between them. step() takes
 * input, polls network replies and runs one tick; it then either draws until the pacer says the
 * next tick is due, or leaves drawing to displayFrame(), which runs as many ticks as a display
 * frame needs. Input reaches objects through the stage tree and listeners through lists asked
 * newest first. Listeners are only marked when removed and are erased at the end of a tick, so
 * handlers may add or remove them while being called. Headless, a software renderer and a virtual
 * clock stand in for the window and real time.
 */
#include "engine/runtime.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/canvas.h"
#include "engine/fonts.h"
#include "engine/frame_pacer.h"
#include "engine/heap.h"
#include "engine/window.h"

namespace engine {

namespace {

// Objects with a handler under a point, topmost first (the reverse of drawing order).
template <class Has>
void collectUnder(const Group& group, Point at, Has has, std::vector<std::shared_ptr<DisplayObject>>& out) {
    // A hidden or fully transparent group hides its whole subtree from input, whatever its
    // children's own state.
    if (!group.isVisible || group.alpha <= 0) return;
    const auto& children = group.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& child = *it;
        // Children go in before the group that holds them, since they are drawn over it. They are
        // tested even where the group itself is not hit.
        if (auto sub = std::dynamic_pointer_cast<Group>(child)) collectUnder(*sub, at, has, out);
        if (has(*child) && child->hits(at)) out.push_back(child);
    }
}

constexpr float kTapSlop = 12;  // a touch that moved further than this is a drag, not a tap

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : random(options.seed), options_(std::move(options)), fullscreen_(options_.fullscreen), vsync_(options_.vsync) {
    // SDL has to be told that start-up is taken care of when the program does not enter through
    // SDL's own main.
    SDL_SetMainReady();
    if (TTF_WasInit() == 0) TTF_Init();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    SDL_Renderer* renderer = nullptr;
    if (options_.headless) {
        offscreenSurface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, options_.pictureWidth),
                                                           std::max(1, options_.pictureHeight), 32, SDL_PIXELFORMAT_ARGB8888);
        offscreenRenderer_ = SDL_CreateSoftwareRenderer(offscreenSurface_);
        renderer = offscreenRenderer_;
        // Without a virtual rate pacer_ stays null: step() then ends after its tick and
        // displayFrame() runs one tick a call, neither drawing a picture.
        if (options_.virtualDisplayRate > 0) {
            // Waiting just adds to virtualSeconds_, so a headless run is not held up by real time.
            // countPicture() reads the same clock.
            FramePacer::TimeSource virtualTime{[this] { return virtualSeconds_; },
                                               [this](double seconds) { virtualSeconds_ += seconds; }};
            pacer_ = std::make_unique<FramePacer>(kTicksPerSecond, options_.virtualDisplayRate, std::move(virtualTime));
        }
    } else {
        window_ = std::make_unique<Window>(WindowSetup{options_.windowWidth, options_.windowHeight, options_.windowX,
                                                       options_.windowY, options_.fullscreen, options_.vsync,
                                                       options_.appId, options_.icon});
        renderer = window_->renderer();
        trace("renderer " + window_->rendererName());
        FramePacer::TimeSource realTime{
            [] { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); },
            // Rounded up: waking a little early would draw one more picture before the tick.
            [](double seconds) { SDL_Delay(static_cast<Uint32>(std::ceil(seconds * 1000))); }};
        double rate = window_->refreshRate();
        // Below the display's rate, the display's own wait does not keep time: the pacer does.
        if (options_.picturesPerSecond > 0 && options_.picturesPerSecond < rate) {
            // A display at 60 Hz with 30 pictures asked for gives a rate of 30 and sets the cap;
            // asking for 0 or 144 leaves it at 60, uncapped.
            rate = options_.picturesPerSecond;
            picturesCapped_ = true;
        }
        pacer_ = std::make_unique<FramePacer>(kTicksPerSecond, rate, std::move(realTime));
    }
    // After the window, so that a game without a display stops before it probes for sound.
    audio_ = std::make_unique<Audio>(clock, !options_.headless, options_.quietLibraries);
    audio_->onStart = [this](const std::string& sound) { trace("sound " + sound); };
    canvas_ = std::make_unique<Canvas>(renderer, options_.assetRoot);
    // Needs canvas_, whose renderer it measures, and gives screen_ its first shape.
    fitScreen();
    stage_ = std::make_shared<Group>();
    sceneLayer_ = stage_->make<Group>();
    overlayLayer_ = stage_->make<Group>();
    sceneLayer_->name = "scenes";
    overlayLayer_->name = "overlays";
}

Runtime::~Runtime() {
    // Order matters: the canvas goes before the renderer it was given, the software renderer
    // before the surface it draws on, and the window after the canvas that used its renderer.
    stage_->clear();
    sceneLayer_->clear();
    overlayLayer_->clear();
    canvas_.reset();
    closeGameFonts();
    if (offscreenRenderer_) SDL_DestroyRenderer(offscreenRenderer_);
    if (offscreenSurface_) SDL_FreeSurface(offscreenSurface_);
    window_.reset();
    audio_.reset();
}

template <class F>
void Runtime::prune(std::vector<Listener<F>>& list) {
    // Marked entries are already skipped by the calling loops, so erasing them can wait until a
    // tick has finished its rounds.
    std::erase_if(list, [](auto& l) { return l.removed; });
}

ListenerId Runtime::onFrame(std::function<void()> listener, Owner owner) {
    // One counter numbers the listeners of every list, so an id alone is enough for
    // removeListener() to find its entry.
    frameListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

ListenerId Runtime::onDraw(std::function<void(float)> listener, Owner owner) {
    drawListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

ListenerId Runtime::onKey(std::function<bool(const KeyEvent&)> listener, Owner owner) {
    keyListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

ListenerId Runtime::onText(std::function<bool(const std::string&)> listener, Owner owner) {
    textListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

ListenerId Runtime::onStageTouch(std::function<bool(const TouchEvent&)> listener, Owner owner) {
    stageTouchListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

ListenerId Runtime::onWheel(std::function<bool(float)> listener, Owner owner) {
    wheelListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

ListenerId Runtime::onFocusChange(std::function<void(bool)> listener, Owner owner) {
    focusListeners_.push_back({nextListener_, std::move(listener), owner});
    return nextListener_++;
}

template <class Matches>
void Runtime::removeListenersWhere(Matches matches) {
    // Marks instead of erasing, because this may run inside a handler called from one of these
    // very lists.
    auto mark = [&](auto& list) {
        for (auto& l : list)
            if (matches(l.id, l.owner)) l.removed = true;
    };
    mark(frameListeners_);
    mark(drawListeners_);
    mark(keyListeners_);
    mark(textListeners_);
    mark(stageTouchListeners_);
    mark(focusListeners_);
    mark(wheelListeners_);
}

void Runtime::removeListener(ListenerId id) {
    removeListenersWhere([id](ListenerId listener, Owner) { return listener == id; });
}

void Runtime::releaseOwner(Owner owner) {
    removeListenersWhere([owner](ListenerId, Owner of) { return of == owner; });
    timers.cancelOwnedBy(owner);
    tweens.cancelOwnedBy(owner);
}

// Asks listeners newest first until one takes the event. Listeners added meanwhile are not asked.
template <class List, class Call>
static bool askNewestFirst(List& list, Call call) {
    // Ids are noted rather than iterators: a handler that registers another listener can make the
    // vector reallocate.
    std::vector<ListenerId> ids;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->removed) ids.push_back(it->id);
    for (ListenerId id : ids) {
        auto found = std::find_if(list.begin(), list.end(), [&](auto& l) { return l.id == id; });
        if (found == list.end() || found->removed) continue;
        // Called through a copy, so the function stays alive even if the list moves its entries
        // during the call.
        auto fn = found->fn;
        if (call(fn)) return true;
    }
    return false;
}

// Fills in where the touch began, so callers need only give the current position. A move or end
// with no known beginning is passed on and then dropped by dispatchTouch().
void Runtime::touch(TouchEvent event) {
    if (event.phase == TouchPhase::Began) {
        event.xStart = event.x;
        event.yStart = event.y;
    } else if (auto t = touches_.find(event.id); t != touches_.end()) {
        event.xStart = t->second.xStart;
        event.yStart = t->second.yStart;
    }
    dispatchTouch(event);
}

void Runtime::pointerMoved(float x, float y) {
    pointer_ = Point{x, y};
    updateHover();
}

void Runtime::pointerLeft() {
    pointer_.reset();
    updateHover();
}

// The topmost object under the pointer that handles touches or taps decides: when it takes taps
// it is hovered; otherwise (a panel that swallows touches, such as an alert's dim) nothing is.
void Runtime::updateHover() {
    std::shared_ptr<DisplayObject> next;
    if (pointer_ && !touchesBlocked_) {
        std::vector<std::shared_ptr<DisplayObject>> under;
        collectUnder(*stage_, *pointer_, [](const DisplayObject& o) { return o.onTouch || o.onTap; }, under);
        if (!under.empty() && under.front()->onTap) next = under.front();
    }
    // hovered_ does not keep its object alive; one destroyed since locks to null and has no flag
    // to clear.
    auto previous = hovered_.lock();
    if (previous == next) return;
    if (previous) previous->hovered = false;
    if (next) next->hovered = true;
    hovered_ = next;
}

// The beginning of a touch decides who follows it: the topmost object whose handler returns true,
// else the stage listeners. Later events go there alone, and a release near the start is then also
// offered as a tap.
void Runtime::dispatchTouch(const TouchEvent& event) {
    if (event.phase == TouchPhase::Began) {
        // Dropped even when touches are blocked, so that a stale track under the same id cannot
        // receive the moves and release of a touch that was refused.
        touches_.erase(event.id);
        if (touchesBlocked_) return;
        std::vector<std::shared_ptr<DisplayObject>> under;
        collectUnder(*stage_, {event.x, event.y}, [](const DisplayObject& o) { return bool(o.onTouch); }, under);
        TouchTrack track{{}, false, event.x, event.y};
        for (auto& object : under) {
            // The list above keeps the objects alive and this copy keeps the handler alive, so a
            // handler may remove its object or replace onTouch.
            auto handler = object->onTouch;
            if (handler(event)) {
                track.target = object;
                break;
            }
        }
        if (track.target.expired())
            track.stage = askNewestFirst(stageTouchListeners_, [&](auto& fn) { return fn(event); });
        // Stored even if nobody took the touch: its release can still be a tap, and without a
        // track it would be ignored.
        touches_[event.id] = track;
        return;
    }
    auto found = touches_.find(event.id);
    if (found == touches_.end()) return;
    // Copied and, when ending, erased before any handler runs, so a handler that causes touches to
    // be cancelled does not meet this one again.
    TouchTrack track = found->second;
    bool ending = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled;
    if (ending) touches_.erase(found);
    // If the target has been destroyed, the rest of the touch goes unheard: track.stage is false
    // whenever an object took the beginning.
    if (auto target = track.target.lock()) {
        if (auto handler = target->onTouch) handler(event);
    } else if (track.stage) {
        askNewestFirst(stageTouchListeners_, [&](auto& fn) { return fn(event); });
    }
    // Only start and end are compared: from (100, 100) to (106, 108) is 10 and a tap, to (112,
    // 109) is 15 and not. A touch that wanders off and comes back still counts.
    bool stayedPut = std::hypot(event.x - track.xStart, event.y - track.yStart) <= kTapSlop;
    if (event.phase == TouchPhase::Ended && stayedPut && !touchesBlocked_) {
        std::vector<std::shared_ptr<DisplayObject>> under;
        // Searched afresh, since the release handler may have changed the stage. A tap handler
        // that returns false passes the tap to the object beneath.
        collectUnder(*stage_, {event.x, event.y}, [](const DisplayObject& o) { return bool(o.onTap); }, under);
        TapEvent tapEvent{event.x, event.y};
        for (auto& object : under) {
            auto handler = object->onTap;
            if (handler(tapEvent)) break;
        }
    }
}

// Goes the whole way of a real touch, so onTouch handlers hear it before onTap does; start and end
// coincide, which keeps it within the slop.
void Runtime::tap(float x, float y) {
    constexpr int kScriptedTouchId = 1000000;
    touch({kScriptedTouchId, TouchPhase::Began, x, y});
    touch({kScriptedTouchId, TouchPhase::Ended, x, y});
}

void Runtime::key(const KeyEvent& event) {
    bool arrow = event.name == "left" || event.name == "right" || event.name == "up" || event.name == "down";
    // Held keys repeat only for arrows and backspace; other repeats reach neither the held keys
    // nor the listeners.
    if (event.repeat && !arrow && !event.backspace) return;
    if (!event.key.empty()) {
        // The source is part of the map's key, so the same name held on keyboard and gamepad makes
        // two entries, and releasing one leaves the other.
        if (event.down) keysHeld_[{event.fromGamepad, event.key}] = event;
        else keysHeld_.erase({event.fromGamepad, event.key});
    }
    askNewestFirst(keyListeners_, [&](auto& fn) { return fn(event); });
}

void Runtime::text(const std::string& utf8) {
    askNewestFirst(textListeners_, [&](auto& fn) { return fn(utf8); });
}

void Runtime::wheel(float steps) {
    askNewestFirst(wheelListeners_, [&](auto& fn) { return fn(steps); });
}

void Runtime::focusChanged(bool focused) {
    // The pointer and the fingers now belong to another window, which hears their release: the
    // touches still down end here, so that no control stays held.
    if (!focused) {
        // A copy, because each cancelled touch erases its own entry from touches_. Cancelling
        // never produces a tap, although the position given is the starting one.
        std::vector<std::pair<int, TouchTrack>> down(touches_.begin(), touches_.end());
        for (const auto& [id, track] : down) touch({id, TouchPhase::Cancelled, track.xStart, track.yStart});
        // Only keyboard keys are forgotten; those held on a gamepad stay.
        std::erase_if(keysHeld_, [](const auto& held) { return !held.first.first; });
    }
    // Walks a copy, so listeners may register others meanwhile; these are not called this time.
    auto listeners = focusListeners_;
    for (auto& l : listeners)
        if (!l.removed) l.fn(focused);
}

std::vector<KeyEvent> Runtime::keysHeld() const {
    std::vector<KeyEvent> held;
    for (const auto& [id, event] : keysHeld_) held.push_back(event);
    return held;
}

PadKind Runtime::padKind() const { return window_ ? window_->padKind() : PadKind::None; }

void Runtime::vibrate() {
    ++vibrations_;
    trace("vibrate");
    if (window_) window_->rumble();
}

void Runtime::trace(const std::string& line) {
    if (options_.trace) std::cout << line << std::endl;
}

bool Runtime::openURL(const std::string& url) {
    trace("open " + url);
    lastOpenedURL_ = url;
    // Headless, the address is only recorded and success reported.
    if (headless()) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}

void Runtime::setClipboard(const std::string& text) {
    trace("clipboard " + text);
    if (!headless()) SDL_SetClipboardText(text.c_str());
}

void Runtime::requestQuit(int exitCode) {
    // Only sets flags; drawPicturesUntilNextTick() checks quit_ after each picture and stops
    // without waiting for the next tick.
    quit_ = true;
    exitCode_ = exitCode;
}

void Runtime::toggleFullscreen() { setFullscreen(!fullscreen()); }

void Runtime::setFullscreen(bool on) {
    fullscreen_ = on;
    if (window_) window_->setFullscreen(on);
    trace(std::string("fullscreen ") + (on ? "on" : "off"));
}

// F11 goes to the window directly, so the window is asked rather than the last call remembered.
bool Runtime::fullscreen() const { return window_ ? window_->fullscreen() : fullscreen_; }

void Runtime::setVsync(bool on) {
    vsync_ = on;
    if (window_) window_->setVsync(on);
    trace(std::string("vsync ") + (on ? "on" : "off"));
}

std::optional<WindowPlacement> Runtime::windowPlacement() const {
    if (!window_ || window_->fullscreen()) return std::nullopt;
    return window_->placement();
}

void Runtime::raiseWindow() {
    if (window_) window_->raise();
}

void Runtime::step() {
    if (window_) window_->pollEvents(*this);
    // Headless ticks can pass far faster than real time, so pending requests are given up to 100
    // ms of it before each tick.
    if (headless() && http_.pending() > 0) http_.wait(std::chrono::milliseconds(100));
    else http_.poll();
    runTick();
    if (!pacer_) return;
    // When displayFrame() drives the ticks it also draws, so here the pacer only learns that the
    // tick is over.
    if (drawnByDisplayFrames_) pacer_->tickDone();
    else drawPicturesUntilNextTick();
}

bool Runtime::displayFrame(const std::function<bool()>& tick) {
    // More ticks than this in one frame (a page that was hidden, a long stall) are not caught
    // up: the pacer starts its schedule afresh instead.
    constexpr int kMostTicksPerFrame = 4;
    if (!pacer_) return tick();  // nothing to show: a tick a frame
    drawnByDisplayFrames_ = true;
    int ticks = 0;
    // Relies on `tick` reaching step(), whose tickDone() moves the schedule on. A false result
    // ends the frame with no picture.
    while (pacer_->tickDue() && ticks < kMostTicksPerFrame) {
        if (!tick()) return false;
        ++ticks;
    }
    // With no tick this frame, step() has not polled, so input is taken here rather than left for
    // a later frame.
    if (ticks == 0 && window_) window_->pollEvents(*this);
    if (!picturesCapped_ || pacer_->pictureDue()) drawPicture();
    return true;
}

// Calls each listener of a list that is still there when its turn comes; listeners added
// meanwhile wait for the next round.
template <class List, class Call>
static void callEach(List& list, Call call) {
    std::vector<ListenerId> ids;
    for (auto& l : list)
        if (!l.removed) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto found = std::find_if(list.begin(), list.end(), [&](auto& l) { return l.id == id; });
        if (found == list.end() || found->removed) continue;
        auto fn = found->fn;
        call(fn);
    }
}

void Runtime::runTick() {
    // The clock moves first, so frame listeners, timers and tweens all see the time of the new
    // tick.
    clock.advance();
    updateHover();  // what lies under a resting pointer changes as scenes come and go
    callEach(frameListeners_, [](auto& fn) { fn(); });
    timers.update();
    tweens.update();
    audio_->update();
    prune(frameListeners_);
    prune(drawListeners_);
    prune(keyListeners_);
    prune(textListeners_);
    prune(stageTouchListeners_);
    prune(focusListeners_);
    prune(wheelListeners_);
}

// Input that arrives between two ticks is handled at once, as before a tick; what it changes
// shows in the next picture after the next tick.
void Runtime::drawPicturesUntilNextTick() {
    // Told first, so that tickDue() below speaks of the next tick. The loop tests at its end: even
    // a late tick gets one attempt at a picture.
    pacer_->tickDone();
    do {
        bool drawn = render(pacer_->blend(), false);
        bool displayWaited = false;
        if (drawn) {
            // present() must stay on the left, or a capped rate would skip showing the picture.
            // Under a cap the display's wait does not count, and the pacer keeps time itself.
            if (window_) displayWaited = window_->present() && !picturesCapped_;
            countPicture();
        }
        pacer_->pictureShown(displayWaited);
        // Skipped once a tick is due, as step() polls right before it.
        if (window_ && !pacer_->tickDue()) window_->pollEvents(*this);
    } while (!pacer_->tickDue() && !quit_);
}

// Draws at most one picture and does not wait; the calls to displayFrame() set the rhythm.
void Runtime::drawPicture() {
    if (render(pacer_->blend(), false)) {
        if (window_) window_->present();
        countPicture();
    }
    pacer_->pictureDrawn();
}

void Runtime::countPicture() {
    double now = window_ ? static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency())
                         : virtualSeconds_;
    // A negative value means that no picture has been drawn yet.
    if (firstPictureAt_ < 0) firstPictureAt_ = now;
    lastPictureAt_ = now;
    ++picturesDrawn_;
}

// Spans first picture to last, one interval fewer than there are pictures: 61 pictures at 60 a
// second give 1 second.
double Runtime::drawingSeconds() const { return firstPictureAt_ < 0 ? 0 : lastPictureAt_ - firstPictureAt_; }

bool Runtime::render(float blend, bool evenUnchanged) {
    // Draw listeners run before the stage is drawn, so what they move for this blend shows in this
    // same picture.
    callEach(drawListeners_, [blend](auto& fn) { fn(blend); });
    fitScreen();
    canvas_->beginPicture();
    // Shifts the stage so that the screen's left and top edges land on 0: with left at -40, a
    // point at x = 0 is drawn at 40.
    stage_->draw(*canvas_, Affine{1, 0, 0, 1, -screen_.left, -screen_.top}, 1.0f);
    bool drawn = canvas_->finishPicture(evenUnchanged || (window_ && window_->needsRedraw()));
    // Done after drawing, so that pictures used in the one just finished count as used and are
    // kept.
    if (releasePictures_) {
        releasePictures_ = false;
        canvas_->releasePicturesUnusedSince(canvas_->pictureNumber());
        returnFreedMemory();
    }
    return drawn;
}

void Runtime::setLetterBox(bool on) {
    options_.letterBox = on;
    fitScreen();
}

void Runtime::fitScreen() {
    SDL_Renderer* renderer = canvas_->renderer();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) w = h = 0;
    // Called for every picture, so an unchanged size and letter-box setting cost nothing more. A
    // size that cannot be read counts as 0 x 0.
    if (fittedTo_ && fittedTo_->first == w && fittedTo_->second == h && screen_.letterBoxed == options_.letterBox) return;
    fittedTo_ = {w, h};
    ScreenShape shape = screenShapeFor(w, h, options_.letterBox);
    SDL_RenderSetLogicalSize(renderer, static_cast<int>(shape.width()), static_cast<int>(shape.height()));
    canvas_->setArea(shape.width(), shape.height());
    screen_ = shape;
}

size_t Runtime::picturesLoaded() const { return canvas_->picturesLoaded(); }

bool Runtime::screenshot(const std::filesystem::path& file) {
    // Drawn at blend 1 and even if unchanged, then read back without presenting, since a presented
    // back buffer no longer has defined contents.
    render(1.0f, true);
    SDL_Surface* shot = nullptr;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window_->renderer(), &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // Read the whole output, letter-box bars included, not just the logical area.
        SDL_RenderSetLogicalSize(window_->renderer(), 0, 0);
        SDL_RenderSetViewport(window_->renderer(), nullptr);
        if (shot && SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
        // Must be restored here: fitScreen() would find the output size unchanged and return
        // without setting it.
        SDL_RenderSetLogicalSize(window_->renderer(), static_cast<int>(screen_.width()), static_cast<int>(screen_.height()));
    } else {
        shot = offscreenSurface_;
    }
    bool ok = shot && IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "cindertrack: cannot write screenshot %s: %s\n", file.string().c_str(), SDL_GetError());
    // The offscreen surface is only borrowed; it stays in use by its renderer until the destructor
    // frees it.
    if (shot && shot != offscreenSurface_) SDL_FreeSurface(shot);
    if (ok) trace("shot " + file.string());
    return ok;
}

}  // namespace engine
