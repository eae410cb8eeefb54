// The class pictures of the forty-eight cars, "images/<prefix><car id>.png": each car seen from
// above with its nose to the right, as the results, the garage and the online screens show it.
// A car keeps the colours it races in (car_art.h), and a stripe pattern of its own on top.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "asset_recipe.h"
#include "car_art.h"
#include "painter.h"
#include "race/race_rules.h"

namespace ct2assets {
namespace {

constexpr Color kRubber = rgb(0x17181b);
constexpr Color kSteel = rgb(0x9aa3ad);
constexpr Color kGlass = rgb(0x1c2530, 0.96f);
constexpr Color kCage = rgb(0x2a2d33);

struct Livery {
    Color main, trim;
    int pattern;  // 0 centre stripe, 1 contrasting nose, 2 sash, 3 twin pinstripes
};

Livery liveryOf(int carId) { return {liveryMain(carId), liveryTrim(carId), (carId - 1) % 4}; }

// Light along the middle of the body and darker towards its sides, as on a rounded panel.
Paint bodyShade(Color c, float top, float bottom) {
    return Paint::linear({0, top}, {0, bottom},
                         {{0, mix(c, rgb(0x000000), 0.35f)},
                          {0.3f, mix(c, rgb(0xffffff), 0.18f)},
                          {0.55f, c},
                          {1, mix(c, rgb(0x000000), 0.45f)}});
}

void tyre(Canvas& c, Rect r) {
    c.fillRoundedRect(r, std::min(r.w, r.h) * 0.3f, kRubber);
    for (float x = r.x + 2.5f; x < r.x + r.w - 1.5f; x += 3)
        c.fillRect({x, r.y + 1, 0.8f, r.h - 2}, rgb(0x3a3c42));
    c.fillRoundedRect({r.x + 1, r.y + 0.8f, r.w - 2, 1.2f}, 0.6f, rgb(0xffffff, 0.18f));
}

void tube(Canvas& c, Rect r) { c.fillRoundedRect(r, std::min(r.w, r.h) / 2, Paint::vertical(r.y, r.y + r.h, rgb(0xe2e6ea), kSteel)); }

void helmet(Canvas& c, Vec2 at, float r, Color colour) {
    c.fillCircle(at, r, mix(colour, rgb(0x000000), 0.15f));
    c.fillCircle({at.x - r * 0.2f, at.y - r * 0.25f}, r * 0.7f, mix(colour, rgb(0xffffff), 0.25f));
    c.fillRoundedRect({at.x + r * 0.25f, at.y - r * 0.55f, r * 0.55f, r * 1.1f}, r * 0.25f, kGlass);
}

// The car's own pattern over its livery area (clipped to `area`, centred on y = `midY`); the
// contrasting-nose pattern paints the `nose` polygon instead, so it keeps the body's outline.
void pattern(Canvas& c, const Livery& l, Rect area, float radius, float midY, std::span<const Vec2> nose) {
    if (l.pattern == 1) {
        c.fillPolygon(nose, bodyShade(l.trim, area.y, area.y + area.h));
        return;
    }
    c.clipTo(area, radius);
    switch (l.pattern) {
        case 0:
            c.fillRect({area.x, midY - 3, area.w, 6}, l.trim);
            c.fillRect({area.x, midY - 4.2f, area.w, 0.8f}, rgb(0xffffff, 0.8f));
            c.fillRect({area.x, midY + 3.4f, area.w, 0.8f}, rgb(0xffffff, 0.8f));
            break;
        case 2: {
            const float x = area.x + area.w * 0.45f;
            const std::array<Vec2, 4> sash = {{{x, area.y}, {x + 9, area.y}, {x - 3, area.y + area.h}, {x - 12, area.y + area.h}}};
            c.fillPolygon(sash, l.trim);
            break;
        }
        default:
            for (float dy : {-7.0f, 4.5f}) c.fillRect({area.x, midY + dy, area.w, 2.5f}, l.trim);
            break;
    }
    c.clearClip();
}

// Midget: a small open-wheeler with a roll cage and the driver's helmet in it.
void midget(Canvas& c, const Livery& l) {
    c.shadowRoundedRect({12, 18, 78, 68}, 14, 4, rgb(0x000000, 0.35f));
    tube(c, {22, 29, 3, 42});
    tube(c, {70, 30, 3, 40});
    tyre(c, {14, 15, 21, 14});
    tyre(c, {14, 71, 21, 14});
    tyre(c, {63, 20, 15, 10});
    tyre(c, {63, 70, 15, 10});
    tube(c, {36, 30, 24, 2.2f});
    tube(c, {36, 67.8f, 24, 2.2f});
    c.fillRoundedRect({10, 38, 18, 24}, 8, bodyShade(l.main, 38, 62));
    const std::array<Vec2, 8> body = {{{24, 37}, {62, 40}, {80, 44}, {89, 47.5f}, {89, 52.5f}, {80, 56}, {62, 60}, {24, 63}}};
    c.fillPolygon(body, bodyShade(l.main, 37, 63));
    const std::array<Vec2, 6> nose = {{{62, 40}, {80, 44}, {89, 47.5f}, {89, 52.5f}, {80, 56}, {62, 60}}};
    pattern(c, l, {24, 40, 52, 20}, 6, 50, nose);
    tube(c, {86, 41, 3, 18});  // front bumper
    c.fillRoundedRect({39, 41, 20, 18}, 3, kCage);
    c.strokeRoundedRect({39.5f, 41.5f, 19, 17}, 3, 1.2f, rgb(0xc9ced4));
    helmet(c, {48, 50}, 5.5f, l.trim);
}

// Modified: open front wheels, a slab-sided body over the rear wheels and a cockpit roof.
void modified(Canvas& c, const Livery& l) {
    c.shadowRoundedRect({7, 19, 88, 66}, 10, 4, rgb(0x000000, 0.35f));
    tube(c, {72, 26, 3.5f, 48});
    tyre(c, {65, 15, 17, 11});
    tyre(c, {65, 74, 17, 11});
    tyre(c, {14, 21.5f, 20, 4});
    tyre(c, {14, 74.5f, 20, 4});
    const std::array<Vec2, 6> nose = {{{58, 34}, {86, 38.5f}, {94, 44}, {94, 56}, {86, 61.5f}, {58, 66}}};
    c.fillPolygon(nose, bodyShade(l.main, 34, 66));
    c.fillRoundedRect({6, 25, 58, 50}, 5, bodyShade(l.main, 25, 75));
    pattern(c, l, {6, 25, 88, 50}, 5, 50, nose);
    c.fillRoundedRect({6, 25, 5, 50}, 2, mix(l.trim, rgb(0x000000), 0.25f));  // rear spoiler
    c.fillRoundedRect({32, 30, 27, 40}, 5, kGlass);
    c.fillRoundedRect({36, 32, 19, 36}, 3, bodyShade(mix(l.main, rgb(0xffffff), 0.1f), 32, 68));
    c.fillRect({37, 48.5f, 17, 3}, withAlpha(l.trim, 0.9f));
}

// Late model: a full wedge body over all four wheels, with windscreen, roof and rear window.
void lateModel(Canvas& c, const Livery& l) {
    c.shadowRoundedRect({7, 22, 88, 58}, 10, 4, rgb(0x000000, 0.35f));
    for (Rect r : {Rect{16, 23, 18, 4}, Rect{16, 73, 18, 4}, Rect{68, 23.5f, 16, 4}, Rect{68, 72.5f, 16, 4}}) tyre(c, r);
    const std::array<Vec2, 8> body = {{{6, 26}, {70, 27}, {87, 31}, {94, 38}, {94, 62}, {87, 69}, {70, 73}, {6, 74}}};
    c.fillPolygon(body, bodyShade(l.main, 26, 74));
    const std::array<Vec2, 6> bonnet = {{{68, 27}, {87, 31}, {94, 38}, {94, 62}, {87, 69}, {68, 73}}};
    pattern(c, l, {6, 27, 84, 46}, 6, 50, bonnet);
    c.fillRoundedRect({6, 26, 4, 48}, 1.5f, mix(l.trim, rgb(0x000000), 0.25f));  // rear spoiler
    const std::array<Vec2, 4> windscreen = {{{58, 32}, {68, 35}, {68, 65}, {58, 68}}};
    c.fillPolygon(windscreen, kGlass);
    const std::array<Vec2, 4> rearWindow = {{{30, 34}, {37, 32}, {37, 68}, {30, 66}}};
    c.fillPolygon(rearWindow, kGlass);
    c.fillRect({37, 30.5f, 21, 2}, kGlass);
    c.fillRect({37, 67.5f, 21, 2}, kGlass);
    c.fillRoundedRect({37, 32.5f, 21, 35}, 3, bodyShade(mix(l.main, rgb(0xffffff), 0.08f), 32.5f, 67.5f));
    c.fillRect({37, 47, 21, 6}, withAlpha(l.trim, 0.9f));
    c.fillRect({74, 40, 14, 1}, rgb(0x000000, 0.25f));  // bonnet lines
    c.fillRect({74, 59, 14, 1}, rgb(0x000000, 0.25f));
}

// Sprint car: an open-wheeler under a big top wing, with staggered rear tyres and a nose wing.
void sprintCar(Canvas& c, const Livery& l) {
    c.shadowRoundedRect({10, 12, 84, 78}, 10, 4, rgb(0x000000, 0.35f));
    tube(c, {21, 27, 3.5f, 46});
    tube(c, {71, 29, 3, 42});
    tyre(c, {12, 13, 22, 15});
    tyre(c, {10, 70, 26, 19});  // the right rear is the bigger tyre
    tyre(c, {65, 19, 15, 10});
    tyre(c, {65, 71, 15, 10});
    tube(c, {36, 25, 26, 2.2f});
    tube(c, {36, 72.8f, 26, 2.2f});
    c.fillRoundedRect({8, 40, 16, 20}, 6, bodyShade(l.main, 40, 60));
    const std::array<Vec2, 8> body = {{{20, 38}, {66, 41}, {84, 45}, {90, 48}, {90, 52}, {84, 55}, {66, 59}, {20, 62}}};
    c.fillPolygon(body, bodyShade(l.main, 38, 62));
    c.fillRoundedRect({84, 35, 7, 30}, 2, bodyShade(l.trim, 35, 65));  // nose wing
    const Rect wing{22, 16, 40, 68};
    c.shadowRoundedRect(wing.moved(1.5f, 2), 3, 2.5f, rgb(0x000000, 0.4f));
    c.fillRoundedRect(wing, 3, Paint::linear({wing.x, 0}, {wing.x + wing.w, 0},
                                             {{0, mix(l.main, rgb(0x000000), 0.3f)},
                                              {0.7f, mix(l.main, rgb(0xffffff), 0.15f)},
                                              {1, l.main}}));
    const std::array<Vec2, 6> wingFront = {{{46, 16}, {60, 16}, {62, 18}, {62, 82}, {60, 84}, {46, 84}}};
    pattern(c, l, wing, 3, 50, wingFront);
    c.fillRect({wing.x + wing.w - 2, wing.y, 2, wing.h}, rgb(0xffffff, 0.35f));  // leading edge
    for (float y : {13.0f, 83.0f}) c.fillRoundedRect({19, y, 46, 4}, 1.5f, mix(l.trim, rgb(0x000000), 0.2f));
}

struct CarClass {
    const char* prefix;
    void (*draw)(Canvas&, const Livery&);
};

constexpr std::array<CarClass, 4> kClasses = {{{"midg", midget}, {"mod", modified}, {"late", lateModel}, {"sprint", sprintCar}}};

}  // namespace

void addCarRecipes(std::vector<AssetRecipe>& recipes) {
    for (const CarClass& cls : kClasses) {
        for (int id = 1; id <= race::kCarsPerClass; ++id) {
            recipes.push_back({std::string("images/") + cls.prefix + std::to_string(id) + ".png",
                               [draw = cls.draw, id](const std::filesystem::path& file) {
                                   Canvas c(100, 100);
                                   draw(c, liveryOf(id));
                                   c.savePng(file);
                               }});
        }
    }
}

}  // namespace ct2assets
