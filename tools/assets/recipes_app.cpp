// Assets of the application shell: the backdrop behind menus and loading screens, the coin
// header, the two loading cards and the eight sounds that start-up loads for every scene.

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app_icon.h"
#include "asset_recipe.h"
#include "menu_music.h"
#include "seeded_random.h"
#include "synth.h"
#include "ui_art.h"

namespace ct2assets {
namespace {


// ---------------------------------------------------------------------------------------
// Pictures

// A long diagonal band from the bottom edge to the top edge, rising to the right.
std::array<Vec2, 4> speedStripe(float bottomX, float width, float height, float run) {
    return {{{bottomX, height},
             {bottomX + width, height},
             {bottomX + width + run, 0},
             {bottomX + run, 0}}};
}

Canvas drawBackground() {
    Canvas c(600, 400);
    c.fill(Paint::vertical(0, 400, rgb(0x1c2331), rgb(0x0a0d12)));
    c.fill(Paint::radial({300, 170}, 360, {{0, rgb(0x34445f, 0.45f)}, {1, rgb(0x34445f, 0)}}));

    // Speed stripes, strongest in their own corner and fading out towards the middle.
    struct Stripe {
        float bottomX, width, alpha;
        Color color;
        bool fromBottom;
    };
    constexpr std::array<Stripe, 6> kStripes = {{
        {-170, 50, 0.05f, kWhite, true},
        {-100, 14, 0.07f, kWhite, true},
        {-72, 4, 0.45f, kAccent, true},
        {350, 70, 0.04f, kWhite, false},
        {440, 12, 0.07f, kWhite, false},
        {462, 4, 0.4f, kAccent, false},
    }};
    for (const Stripe& s : kStripes) {
        const Color strong = withAlpha(s.color, s.alpha), none = withAlpha(s.color, 0);
        const Paint paint = s.fromBottom ? Paint::vertical(400, 60, strong, none)
                                         : Paint::vertical(0, 340, strong, none);
        c.fillPolygon(speedStripe(s.bottomX, s.width, 400, 300), paint);
    }

    // A faint chequered flag, tilted, rising out of the bottom-right corner.
    constexpr float kSquare = 17, kTilt = -0.3f;
    const float cosT = std::cos(kTilt), sinT = std::sin(kTilt);
    const auto place = [&](float u, float v) {
        return Vec2{600 - (u * cosT - v * sinT), 400 - (u * sinT + v * cosT)};
    };
    for (int i = -2; i < 16; ++i) {
        for (int j = 0; j < 12; ++j) {
            if ((i + j) % 2 != 0) continue;
            const float u = i * kSquare, v = j * kSquare;
            const float fade = 1 - std::hypot(u + kSquare / 2, v + kSquare / 2) / 210;
            if (fade <= 0) continue;
            const std::array<Vec2, 4> square = {{place(u, v), place(u + kSquare, v),
                                                 place(u + kSquare, v + kSquare),
                                                 place(u, v + kSquare)}};
            c.fillPolygon(square, withAlpha(kWhite, 0.08f * fade));
        }
    }

    c.fill(Paint::radial({300, 200}, 420, {{0.55f, rgb(0, 0)}, {1, rgb(0, 0.5f)}}));
    c.addGrain(0.01f, 7);
    return c;
}

Canvas drawMoneyBand() {
    Canvas c(150, 30);
    // Wider than the picture, so only the left end is rounded: the band runs off screen.
    const Rect band{1, 1, 180, 28};
    c.fillRoundedRect(band, 14, Paint::vertical(1, 29, rgb(0x2b3447, 0.92f), rgb(0x0b0e15, 0.92f)));
    c.strokeRoundedRect(band, 14, 1, withAlpha(kWhite, 0.55f));
    c.fillRect({14, 3, 140, 0.8f}, withAlpha(kWhite, 0.12f));
    return c;
}

Canvas drawCoin() {
    Canvas c(15, 15);
    const Vec2 centre{7.5f, 7.5f};
    c.fillCircle(centre, 7.3f, rgb(0x6b4606));
    c.fillCircle(centre, 6.7f,
                 Paint::linear({2, 2}, {13, 13}, {{0, rgb(0xfff0a6)}, {1, rgb(0xb27a10)}}));
    c.fillCircle(centre, 5.2f,
                 Paint::linear({3, 3}, {12, 12}, {{0, rgb(0xd19b22)}, {1, rgb(0xffe07a)}}));
    c.strokeCircle(centre, 5.2f, 0.5f, rgb(0x8a5a07, 0.7f));
    c.fillPolygon(regularStar({7.5f, 7.7f}, 3.3f, 3.3f * 0.45f), rgb(0xa86f0c, 0.85f));
    c.fillCircle(
        {5.1f, 4.6f}, 2.4f,
        Paint::radial({5.1f, 4.6f}, 2.4f, {{0, rgb(0xffffff, 0.85f)}, {1, rgb(0xffffff, 0)}}));
    return c;
}

// The miniature race screen of the loading cards: dark glass with a faint oval track.
constexpr Rect kMiniScreen{45, 61, 210, 62};

void drawMiniScreen(Canvas& c) {
    c.shadowRoundedRect(kMiniScreen.moved(0, 1.5f), 7, 2.5f, rgb(0, 0.6f));
    c.fillRoundedRect(kMiniScreen, 7,
                      Paint::vertical(kMiniScreen.y, kMiniScreen.y + kMiniScreen.h, rgb(0x1b2230),
                                      rgb(0x0c0f15)));
    c.strokeRoundedRect(kMiniScreen.inset(9), 20, 5, withAlpha(kWhite, 0.06f));
}

void finishMiniScreen(Canvas& c) {
    c.clearClip();
    c.strokeRoundedRect(kMiniScreen, 7, 1.2f, rgb(0x6a7590));
}

const TextStyle kDiagramLabel{8, kWhite, true, Align::Centre, rgb(0, 0.6f)};
const TextStyle kCaption{9, rgb(0xc9d1e0), false, Align::Centre, std::nullopt};

// Layout 1: the left and right halves of the screen steer; the car accelerates by itself.
void drawHalfScreenSteering(Canvas& c) {
    drawMiniScreen(c);
    c.clipTo(kMiniScreen, 7);
    const float middle = kMiniScreen.centre().x;
    const Rect leftHalf{kMiniScreen.x, kMiniScreen.y, kMiniScreen.w / 2, kMiniScreen.h};
    const Rect rightHalf = leftHalf.moved(kMiniScreen.w / 2, 0);
    c.fillRect(leftHalf, Paint::linear({leftHalf.x, 0}, {middle, 0},
                                       {{0, rgb(0x3fa7ff, 0.22f)}, {1, rgb(0x3fa7ff, 0.04f)}}));
    c.fillRect(rightHalf, Paint::linear({middle, 0}, {rightHalf.x + rightHalf.w, 0},
                                        {{0, rgb(0x3fa7ff, 0.04f)}, {1, rgb(0x3fa7ff, 0.22f)}}));
    for (float y = kMiniScreen.y + 3; y < kMiniScreen.y + kMiniScreen.h; y += 7)
        c.fillRect({middle - 0.6f, y, 1.2f, 4}, withAlpha(kWhite, 0.35f));

    const struct {
        Rect half;
        Pointing direction;
        const char* label;
    } kSides[] = {{leftHalf, Pointing::Left, "STEER LEFT"},
                  {rightHalf, Pointing::Right, "STEER RIGHT"}};
    for (const auto& side : kSides) {
        const Vec2 centre{side.half.centre().x, kMiniScreen.y + 24};
        c.fillCircle(centre, 13, withAlpha(kWhite, 0.1f));
        c.strokeCircle(centre, 13, 1.5f, withAlpha(kWhite, 0.8f));
        c.fillPolygon(
            triangle({centre.x + (side.direction == Pointing::Left ? -1.0f : 1.0f), centre.y}, 13,
                      side.direction),
            kWhite);
        c.text(side.label, {centre.x, kMiniScreen.y + 49}, kDiagramLabel);
    }
    finishMiniScreen(c);
    const std::string caption =
        "Touch a side of the screen to steer. The car accelerates by itself.";
    c.text(caption, {150, 133}, fitted(c, caption, kCaption, 270));
}

// Layouts 2 and 3: four buttons along the bottom; in layout 3 the two pairs change sides.
void drawButtonRow(Canvas& c) {
    drawMiniScreen(c);
    c.clipTo(kMiniScreen, 7);
    const struct {
        float gameX;  // where the race puts the button on the 480-point wide screen
        Color color;
        std::optional<Pointing> arrow;  // none: the square stop sign of the brake
        const char* label;
    } kButtons[] = {
        {80, rgb(0xd8413a), std::nullopt, "BRAKE"},
        {170, rgb(0x2fae4e), Pointing::Up, "GO"},
        {310, rgb(0x3a78d8), Pointing::Left, "LEFT"},
        {400, rgb(0x3a78d8), Pointing::Right, "RIGHT"},
    };
    for (const auto& button : kButtons) {
        const float x = kMiniScreen.x + button.gameX * kMiniScreen.w / 480;
        // Taller than the space left, so it runs off the bottom as in the race.
        const Rect shape{x - 15, kMiniScreen.y + 27, 30, 42};
        c.shadowRoundedRect(shape.moved(0, 1), 6, 2, rgb(0, 0.5f));
        c.fillRoundedRect(shape, 6,
                          Paint::vertical(shape.y, shape.y + 34, mix(button.color, kWhite, 0.25f),
                                          mix(button.color, rgb(0), 0.25f)));
        c.strokeRoundedRect(shape, 6, 1, withAlpha(kWhite, 0.55f));
        const Vec2 iconCentre{x, shape.y + 15};
        if (button.arrow) {
            c.fillPolygon(triangle(iconCentre, 13, *button.arrow), kWhite);
        } else {
            c.fillRoundedRect({iconCentre.x - 6, iconCentre.y - 6, 12, 12}, 2, kWhite);
        }
        c.text(button.label, {x, kMiniScreen.y + 14}, kDiagramLabel);
    }
    finishMiniScreen(c);
    const std::string caption = "Layout 3 swaps the pairs: steering left, brake and go right.";
    c.text(caption, {150, 133}, fitted(c, caption, kCaption, 270));
}

Canvas drawLoadingCard(void (*drawControls)(Canvas&)) {
    Canvas c(300, 150);
    const Rect card{5, 3, 290, 142};
    // With a chequered strip across its top.
    drawCard(c, card, {.top = rgb(0x2a3244), .bottom = rgb(0x12161e), .shadowDrop = 1.5f, .chequerHeight = 10,
                       .chequerAlpha = 0.09f});

    // "LOADING" with three accent dots, centred together.
    const TextStyle title{28, kWhite, true, Align::Left, rgb(0, 0.55f)};
    constexpr float kDotsWidth = 24;
    const float titleWidth = c.textWidth("LOADING", title);
    const float left = 150 - (titleWidth + kDotsWidth) / 2;
    c.text("LOADING", {left, 33}, title);
    for (int i = 0; i < 3; ++i) c.fillCircle({left + titleWidth + 5 + i * 8.0f, 42}, 2.4f, kAccent);
    c.fillRect(
        {60, 52, 180, 1.6f},
        Paint::linear({60, 0}, {240, 0},
                      {{0, withAlpha(kAccent, 0)}, {0.5f, kAccent}, {1, withAlpha(kAccent, 0)}}));

    drawControls(c);
    return c;
}

// ---------------------------------------------------------------------------------------
// Sounds

// The engine drone: a firing pulse at 56 Hz with a loping half-order, plus exhaust noise
// in step with the firing. Every tone is a whole number of cycles a second and the firing
// unevenness repeats every 56 strokes, so the one second loop closes exactly; it still
// sounds like an engine when the race plays it up to twice as fast.
Signal makeEngine() {
    constexpr double kLength = 1.0, kFade = 0.1;
    constexpr int kFiring = 56;
    const double total = kLength + kFade;
    Signal s = tone(Wave::Saw, total, kFiring);
    lowPass(s, 950);
    Signal lope = tone(Wave::Square, total, kFiring / 2.0);
    lowPass(lope, 300);
    mixInto(s, lope, 0, 0.4f);
    mixInto(s, tone(Wave::Sine, total, kFiring / 2.0), 0, 0.15f);

    Signal exhaust = noise(total, 31);
    bandPass(exhaust, 650, 0.8);
    applyGain(exhaust, [&](double t) {
        return std::pow(0.5 + 0.5 * std::sin(2 * std::numbers::pi * kFiring * t), 4);
    });
    mixInto(s, exhaust, 0, 0.6f);

    // No two strokes are quite alike: a smooth random level per stroke.
    std::array<float, kFiring> strokeLevel;
    SeededRandom random(32);
    for (float& level : strokeLevel) level = 1 + 0.12f * random.bipolar();
    applyGain(s, [&](double t) {
        const double stroke = t * kFiring;
        const auto i = static_cast<std::size_t>(stroke);
        const double blend = 0.5 - 0.5 * std::cos(std::numbers::pi * (stroke - std::floor(stroke)));
        return strokeLevel[i % kFiring] * (1 - blend) + strokeLevel[(i + 1) % kFiring] * blend;
    });
    applyGain(s, [](double t) { return 1 + 0.08 * std::sin(2 * std::numbers::pi * 7 * t); });
    highPass(s, 45);
    makeSeamlessLoop(s, kFade);
    normalize(s, 0.6f);
    return s;
}

Signal makeSkid() {
    constexpr double kLength = 0.6;
    // The squeal wanders a little in pitch, as a sliding tyre does.
    const auto squeal = [](double t) {
        return 1150 + 45 * std::sin(2 * std::numbers::pi * 11 * t) +
               25 * std::sin(2 * std::numbers::pi * 29 * t + 1);
    };
    Signal s = oscillator(Wave::Sine, kLength, squeal);
    mixInto(s, oscillator(Wave::Sine, kLength, [&](double t) { return 2 * squeal(t); }), 0, 0.25f);
    Signal hiss = noise(kLength, 5);
    bandPass(hiss, 1200, 5);
    mixInto(s, hiss, 0, 1.2f);
    Signal rubber = noise(kLength, 6);
    bandPass(rubber, 3000, 1.2);
    mixInto(s, rubber, 0, 0.12f);
    applyAdsr(s, {0.04, 0.12, 0.8, 0.2}, 0.4);
    fadeEdges(s, 0.003);
    normalize(s, 0.7f);
    return s;
}

Signal chimeNote(double frequency, double seconds) {
    Signal s = tone(Wave::Sine, seconds, frequency);
    mixInto(s, tone(Wave::Sine, seconds, frequency * 2), 0, 0.35f);
    mixInto(s, tone(Wave::Sine, seconds, frequency * 3.01), 0, 0.15f);
    applyDecay(s, 0.08);
    fadeEdges(s, 0.002);
    return s;
}

Signal makeBlink() {
    Signal s(samplesFor(0.3), 0.0f);
    mixInto(s, chimeNote(noteFrequency(88), 0.23), 0, 0.8f);                 // E7
    mixInto(s, chimeNote(noteFrequency(95), 0.23), samplesFor(0.07), 1.0f);  // B7
    s.resize(samplesFor(0.3));
    fadeEdges(s, 0.01);
    normalize(s, 0.7f);
    return s;
}

Signal makeGo() {
    constexpr double kLength = 0.5;
    Signal s = tone(Wave::Square, kLength, 880);
    lowPass(s, 3500);
    mixInto(s, tone(Wave::Sine, kLength, 1760), 0, 0.3f);
    applyAdsr(s, {0.005, 0.05, 0.85, 0.08}, kLength - 0.08);
    normalize(s, 0.6f);
    return s;
}

Signal makeHit() {
    constexpr double kLength = 0.4;
    Signal s =
        oscillator(Wave::Sine, kLength, [](double t) { return 42 + 80 * std::exp(-t / 0.05); });
    applyDecay(s, 0.12);
    Signal crunch = noise(kLength, 17);
    lowPass(crunch, 2200);
    applyDecay(crunch, 0.05);
    mixInto(s, crunch, 0, 0.8f);
    Signal metal = noise(kLength, 18);
    bandPass(metal, 3300, 4);
    applyDecay(metal, 0.035);
    mixInto(s, metal, 0, 0.9f);
    fadeEdges(s, 0.002);
    normalize(s, 0.85f);
    return s;
}

// A struck piece of metal: inharmonic partials that die away at different rates.
Signal metallicStrike(std::span<const double> partials, double decay, double seconds) {
    Signal s(samplesFor(seconds), 0.0f);
    float gain = 1;
    double partDecay = decay;
    for (double f : partials) {
        Signal partial = tone(Wave::Sine, seconds, f);
        applyDecay(partial, partDecay);
        mixInto(s, partial, 0, gain);
        gain *= 0.65f;
        partDecay *= 0.8;
    }
    fadeEdges(s, 0.001);
    return s;
}

Signal makeCashing() {
    Signal s(samplesFor(0.5), 0.0f);
    Signal latch = noise(0.05, 23);
    bandPass(latch, 2500, 1.5);
    applyDecay(latch, 0.012);
    mixInto(s, latch, 0, 0.7f);
    constexpr std::array<double, 4> kClink = {2350, 3720, 5530, 7100};
    mixInto(s, metallicStrike(kClink, 0.07, 0.3), samplesFor(0.02), 0.6f);
    constexpr std::array<double, 4> kBell = {3136, 4230, 6300, 8420};
    Signal bell = metallicStrike(kBell, 0.2, 0.39);
    applyGain(bell, [](double t) { return 1 + 0.25 * std::sin(2 * std::numbers::pi * 18 * t); });
    mixInto(s, bell, samplesFor(0.11), 0.9f);
    s.resize(samplesFor(0.5));
    fadeEdges(s, 0.02);
    normalize(s, 0.7f);
    return s;
}

// One short tick that starts and ends in silence, so it repeats cleanly in a loop.
Signal makeBeep() {
    constexpr double kLength = 0.08;
    Signal s = tone(Wave::Sine, kLength, 2000);
    applyDecay(s, 0.012);
    Signal body = tone(Wave::Sine, kLength, 1000);
    applyDecay(body, 0.02);
    mixInto(s, body, 0, 0.3f);
    fadeEdges(s, 0.0005);
    normalize(s, 0.5f);
    return s;
}

// ---------------------------------------------------------------------------------------

AssetRecipe mp3(std::string path, Signal (*make)()) {
    return {std::move(path), [make](const std::filesystem::path& file) { writeMp3(file, make()); }};
}

}  // namespace

void addAppRecipes(std::vector<AssetRecipe>& recipes) {
    recipes.push_back({"icon.png", writeWindowIcon});
    recipes.push_back(png("images/bg.png", drawBackground));
    recipes.push_back(png("images/moneybg.png", drawMoneyBand));
    recipes.push_back(png("images/coin.png", drawCoin));
    recipes.push_back(
        png("images/loading.png", [] { return drawLoadingCard(drawHalfScreenSteering); }));
    recipes.push_back(png("images/loading2.png", [] { return drawLoadingCard(drawButtonRow); }));

    recipes.push_back({"audio/music.mp3", [](const std::filesystem::path& file) {
                           writeMp3(file, composeMenuMusic());
                       }});
    recipes.push_back({"audio/engine.wav",
                       [](const std::filesystem::path& file) { writeWav(file, makeEngine()); }});
    recipes.push_back(mp3("audio/skid.mp3", makeSkid));
    recipes.push_back(mp3("blink.mp3", makeBlink));
    recipes.push_back(mp3("audio/go.mp3", makeGo));
    recipes.push_back(mp3("audio/hit.mp3", makeHit));
    recipes.push_back(mp3("audio/caching.mp3", makeCashing));
    recipes.push_back(mp3("audio/beep.mp3", makeBeep));
}

}  // namespace ct2assets
