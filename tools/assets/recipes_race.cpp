// Assets of the race: the car sprite sheets, race numbers, helmets and map dots, the heads-up
// display, the touch controls, the pause panel and the pictures of the ten tracks.

#include <array>
#include <cmath>
#include <string>

#include "asset_recipe.h"
#include "car_art.h"
#include "race/car_classes.h"
#include "race/race_rules.h"
#include "track_art.h"
#include "ui_art.h"

namespace ct2assets {
namespace {

struct RaceClass {
    int index;
    const char* code;         // class code in sprite sheet names
    const char* numberDir;    // folder of its race-number pictures under images/numbers/
    int numberHeight;
};
constexpr std::array<RaceClass, 4> kClasses = {{{1, "s", "s/", 80}, {2, "m", "m/", 50}, {3, "b", "", 50}, {4, "", "", 50}}};

// A car's sheet is drawn at the size the race shows it (its class's picture scale, at a density of
// 1, 2 or 3 pixels per point), so it is never shrunk on screen and stays smooth when it turns.
// Frames are a whole number of pixels wide, so none bleeds into its neighbour.
void spriteSheet(int classIndex, int carId, int density, const std::filesystem::path& file) {
    const double scale = race::classData(*race::classFromIndex(classIndex)).pictureScale;
    const float framePixels = std::round(static_cast<float>(150 * scale * density));
    Canvas c(450, 210, framePixels / 150);
    const std::array<Steer, 3> frames = {Steer::Straight, Steer::Left, Steer::Right};
    for (size_t i = 0; i < frames.size(); ++i)
        drawTopDownCar(c, {150.0f * static_cast<float>(i), 0, 150, 210}, classIndex, carId, frames[i]);
    c.savePng(file);
}

void raceNumber(int number, int height, const std::filesystem::path& file) {
    Canvas c(35, height, 3.0f);
    const float size = height > 60 ? 24 : 26;
    const std::string text = std::to_string(number);
    for (float dx : {-1.2f, 0.0f, 1.2f})
        for (float dy : {-1.2f, 0.0f, 1.2f})
            c.text(text, {17.5f + dx, height / 2.0f + dy}, {size, rgb(0x000000), true, Align::Centre, std::nullopt});
    c.text(text, {17.5f, height / 2.0f}, {size, kWhite, true, Align::Centre, std::nullopt});
    c.savePng(file);
}

void helmet(int carId, const std::filesystem::path& file) {
    Canvas c(15, 15, 4.0f);
    c.fillCircle({7.5f, 7.5f}, 7, rgb(0x000000, 0.5f));
    c.fillCircle({7.5f, 7.5f}, 6.2f, liveryMain(carId));
    c.fillRoundedRect({3, 4.5f, 9, 3.5f}, 1.5f, rgb(0x1f2937));
    c.fillRoundedRect({6.5f, 8.5f, 2, 5}, 1, liveryTrim(carId));
    c.savePng(file);
}

void mapDot(int carId, const std::filesystem::path& file) {
    Canvas c(5, 5, 4.0f);
    c.fillCircle({2.5f, 2.5f}, 2.5f, rgb(0x000000));
    c.fillCircle({2.5f, 2.5f}, 2.0f, liveryMain(carId));
    c.savePng(file);
}

void chequers(Canvas& c, Rect r, int columns, int rows) {
    const float w = r.w / columns, h = r.h / rows;
    c.fillRect(r, kWhite);
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            if ((i + j) % 2) c.fillRect({r.x + i * w, r.y + j * h, w, h}, rgb(0x111111));
}

// An upright touch button of the race with an arrow or pedal glyph and its word underneath.
void controlButton(const std::string& glyph, const std::string& word, Color tint, const std::filesystem::path& file) {
    Canvas c(80, 150);
    Rect face{4, 4, 72, 142};
    c.fillRoundedRect(face, 16, Paint::vertical(4, 146, mix(tint, kWhite, 0.2f), mix(tint, rgb(0x000000), 0.45f)));
    c.strokeRoundedRect(face, 16, 2, rgb(0xffffff, 0.7f));
    c.text(glyph, {40, 58}, {34, kWhite, true, Align::Centre, rgb(0x000000, 0.5f)});
    c.text(word, {40, 100}, {12, kWhite, true, Align::Centre, rgb(0x000000, 0.5f)});
    c.savePng(file);
}

void banner(const std::string& text, Color tint, const std::filesystem::path& file) {
    Canvas c(200, 50);
    c.shadowRoundedRect({6, 6, 188, 40}, 12, 4, rgb(0x000000, 0.5f));
    c.fillRoundedRect({4, 4, 192, 40}, 12, Paint::vertical(4, 44, mix(tint, kWhite, 0.2f), mix(tint, rgb(0x000000), 0.3f)));
    c.strokeRoundedRect({4, 4, 192, 40}, 12, 2, kWhite);
    c.text(text, {100, 24}, {24, kWhite, true, Align::Centre, rgb(0x000000, 0.6f)});
    c.savePng(file);
}

// The name ending of a denser variant of a picture: "" at 1x, "@2x", "@3x".
std::string denser(int density) { return density == 1 ? "" : "@" + std::to_string(density) + "x"; }

void add(std::vector<AssetRecipe>& r, std::string path, std::function<void(const std::filesystem::path&)> make) {
    r.push_back({std::move(path), std::move(make)});
}

}  // namespace

void addRaceRecipes(std::vector<AssetRecipe>& r) {
    for (const RaceClass& cls : kClasses) {
        for (int id = 1; id <= race::kCarsPerClass; ++id)
            for (int density = 1; density <= 3; ++density)
                add(r, "images/car" + std::to_string(id) + cls.code + denser(density) + ".png",
                    [cls, id, density](const auto& f) { spriteSheet(cls.index, id, density, f); });
        add(r, "images/carshadow" + std::string(cls.code) + ".png", [cls](const auto& f) {
            // Soft all over, so a low density serves every screen. The car's 150 x 210 frame
            // sits in the middle with room round it for the blur.
            Canvas c(170, 230, 0.6f);
            drawCarShadow(c, {10, 10, 150, 210}, cls.index);
            c.savePng(f);
        });
        if (cls.index == 4) continue;  // late models and sprint cars share the plain numbers
        for (int n = race::kLowestRaceNumber; n <= race::kHighestRaceNumber; ++n)
            add(r, std::string("images/numbers/") + cls.numberDir + std::to_string(n) + ".png",
                [cls, n](const auto& f) { raceNumber(n, cls.numberHeight, f); });
    }
    for (int id = 1; id <= race::kCarsPerClass; ++id) {
        add(r, "images/helmet" + std::to_string(id) + ".png", [id](const auto& f) { helmet(id, f); });
        add(r, "images/dot" + std::to_string(id) + ".png", [id](const auto& f) { mapDot(id, f); });
    }

    add(r, "images/pause.png", [](const auto& f) {
        Canvas c(30, 30);
        c.fillCircle({15, 15}, 14, rgb(0x000000, 0.55f));
        c.strokeCircle({15, 15}, 13, 1.5f, kWhite);
        c.fillRoundedRect({9.5f, 8, 4, 14}, 1, kWhite);
        c.fillRoundedRect({16.5f, 8, 4, 14}, 1, kWhite);
        c.savePng(f);
    });
    add(r, "images/getready.png", [](const auto& f) { banner("GET READY", rgb(0xd97706), f); });
    add(r, "images/go.png", [](const auto& f) { banner("GO!", rgb(0x16a34a), f); });
    add(r, "images/flag.png", [](const auto& f) {
        Canvas c(80, 50);
        c.fillRoundedRect({1, 1, 78, 48}, 3, rgb(0x000000, 0.6f));
        chequers(c, {3, 3, 74, 44}, 8, 5);
        c.savePng(f);
    });
    add(r, "images/target.png", [](const auto& f) {
        Canvas c(70, 70);
        c.strokeCircle({35, 35}, 31, 3, withAlpha(kAccent, 0.9f));
        c.strokeCircle({35, 35}, 24, 1.5f, rgb(0xffffff, 0.7f));
        for (int k = 0; k < 4; ++k) {
            float a = k * 1.5708f;
            Vec2 p{35 + 31 * std::cos(a), 35 + 31 * std::sin(a)};
            c.fillCircle(p, 4, kWhite);
        }
        c.savePng(f);
    });
    add(r, "images/startfinish.png", [](const auto& f) {
        Canvas c(15, 250, 2.0f);
        chequers(c, {0, 0, 15, 250}, 3, 50);
        c.savePng(f);
    });

    add(r, "images/butturnl.png", [](const auto& f) { controlButton("\u25C0", "LEFT", rgb(0x2563eb), f); });
    add(r, "images/butturnr.png", [](const auto& f) { controlButton("\u25B6", "RIGHT", rgb(0x2563eb), f); });
    add(r, "images/butgo.png", [](const auto& f) { controlButton("\u25B2", "GAS", rgb(0x16a34a), f); });
    add(r, "images/butbrake.png", [](const auto& f) { controlButton("\u25BC", "BRAKE", rgb(0xdc2626), f); });

    const Color panel = rgb(0x334155);
    r.push_back(png("images/butcontinue.png", [] { return panelButton(180, 60, rgb(0x16a34a), "CONTINUE", 18); }));
    r.push_back(png("images/butsoundon.png", [panel] { return panelButton(180, 60, panel, "SOUND: ON", 16); }));
    r.push_back(png("images/butsoundoff.png", [] { return panelButton(180, 60, rgb(0x7f1d1d), "SOUND: OFF", 16); }));
    r.push_back(png("images/butvibeon.png", [panel] { return panelButton(180, 60, panel, "VIBRATION: ON", 15); }));
    r.push_back(png("images/butvibeoff.png", [] { return panelButton(180, 60, rgb(0x7f1d1d), "VIBRATION: OFF", 15); }));
    r.push_back(png("images/camera1.png", [panel] { return panelButton(180, 60, panel, "CAMERA: CLOSE", 15); }));
    r.push_back(png("images/camera2.png", [panel] { return panelButton(180, 60, panel, "CAMERA: MEDIUM", 15); }));
    r.push_back(png("images/camera3.png", [panel] { return panelButton(180, 60, panel, "CAMERA: FAR", 15); }));
    r.push_back(png("images/butendrace.png", [] { return panelButton(180, 60, rgb(0xb91c1c), "END RACE", 18); }));

    for (int t = 1; t <= race::kTrackCount; ++t) {
        const std::string dir = "images/track" + std::to_string(t) + "/";
        // Tiles come at 1x and 2x: 3x tiles would take 9 bytes a point of memory for a sharpness
        // that 2x already nearly gives on the largest screens.
        for (int density = 1; density <= 2; ++density) {
            for (int k = 1; k <= 8; ++k)
                add(r, dir + "track_0" + std::to_string(k) + denser(density) + ".jpg",
                    [t, k, density](const auto& f) { writeTrackTile(t, k, density, f); });
            add(r, dir + "grass" + denser(density) + ".jpg", [t, density](const auto& f) { writeGrassTile(t, density, f); });
        }
        add(r, dir + "map.png", [t](const auto& f) { writeTrackMap(t, f); });
        add(r, dir + "puff.png", [t](const auto& f) { writeTyrePuff(t, f); });
    }
}

}  // namespace ct2assets
