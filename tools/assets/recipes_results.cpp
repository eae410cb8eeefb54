// Pictures of the ad break and the race results screen: the break card, the results title, the
// place cups, the video icon and the classification panel. (The light panel "images/carbg2.png"
// and the back button come with the menus' pictures.)

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "asset_recipe.h"
#include "painter.h"

namespace ct2assets {
namespace {

constexpr Color kWhite = rgb(0xffffff);
constexpr Color kBlack = rgb(0x000000);
constexpr Color kAccent = rgb(0xf05a28);  // the game's orange-red racing accent

TextStyle fitted(const Canvas& c, std::string_view text, TextStyle style, float maxWidth) {
    while (style.size > 5 && c.textWidth(text, style) > maxWidth) style.size -= 0.25f;
    return style;
}

void chequerStrip(Canvas& c, Rect r, float square, float alpha) {
    for (int i = 0; i * square < r.w; ++i)
        for (int row = 0; row * square < r.h; ++row)
            if ((i + row) % 2 == 0) c.fillRect({r.x + i * square, r.y + row * square, square, square}, withAlpha(kWhite, alpha));
}

// Shown in the middle of the ad break, between the race and its results.
Canvas drawBreakCard() {
    Canvas c(240, 100);
    const Rect card{4, 3, 232, 92};
    c.shadowRoundedRect(card.moved(0, 1.5f), 14, 3, rgb(0, 0.6f));
    c.fillRoundedRect(card, 14, Paint::vertical(card.y, card.y + card.h, rgb(0x2a3244), rgb(0x12161e)));
    c.clipTo(card, 14);
    chequerStrip(c, {card.x, card.y, card.w, 10}, 5, 0.1f);
    c.clearClip();
    c.strokeRoundedRect(card, 14, 1.2f, withAlpha(kWhite, 0.35f));
    c.text("RACE OVER", {120, 38}, {24, kWhite, true, Align::Centre, rgb(0, 0.55f)});
    c.fillRect({50, 53, 140, 1.6f}, Paint::linear({50, 0}, {190, 0},
                                                  {{0, withAlpha(kAccent, 0)}, {0.5f, kAccent}, {1, withAlpha(kAccent, 0)}}));
    c.text("Getting your results ready", {120, 67}, {10, rgb(0xc9d1e0), false, Align::Centre, std::nullopt});
    for (int i = 0; i < 3; ++i) c.fillCircle({106 + i * 14.0f, 81}, 2.4f, withAlpha(kAccent, 0.45f + 0.25f * i));
    return c;
}

Canvas drawResultsTitle() {
    Canvas c(200, 40);
    const std::string title = "RACE RESULTS";
    c.text(title, {100, 18}, fitted(c, title, {24, kWhite, true, Align::Centre, rgb(0, 0.6f)}, 190));
    c.fillRect({20, 33, 160, 2}, Paint::linear({20, 0}, {180, 0},
                                               {{0, withAlpha(kAccent, 0)}, {0.5f, kAccent}, {1, withAlpha(kAccent, 0)}}));
    return c;
}

struct Metal {
    Color light, mid, dark;
};

// Left to right: a highlight, the body colour and a shaded edge, as on polished metal.
Paint polished(const Metal& m, float left, float right) {
    return Paint::linear({left, 0}, {right, 0}, {{0, m.mid}, {0.3f, m.light}, {0.6f, m.mid}, {1, m.dark}});
}

// Places 1 to 3: a trophy in gold, silver or bronze with the place on its bowl.
Canvas drawTrophy(int place, const Metal& m) {
    Canvas c(50, 50);
    c.shadowRoundedRect({12, 42, 26, 6}, 2, 2, rgb(0, 0.5f));
    c.strokeCircle({12.5f, 16}, 5.5f, 2.6f, m.dark);
    c.strokeCircle({37.5f, 16}, 5.5f, 2.6f, m.dark);
    std::vector<Vec2> bowl;
    for (int i = 0; i <= 16; ++i) {
        const float a = std::numbers::pi_v<float> * i / 16;
        bowl.push_back({25 + 13 * std::cos(a), 9 + 19 * std::sin(a)});
    }
    c.fillPolygon(bowl, polished(m, 12, 38));
    c.fillRoundedRect({10.5f, 6.5f, 29, 4}, 2, polished(m, 10, 40));
    c.fillRect({22.5f, 27, 5, 8}, polished(m, 22, 28));
    c.fillCircle({25, 31}, 3, polished(m, 22, 28));
    c.fillRoundedRect({16, 35, 18, 4}, 1.5f, polished(m, 16, 34));
    c.fillRoundedRect({12, 39, 26, 8}, 2, Paint::vertical(39, 47, rgb(0x3b2a20), rgb(0x1c130e)));
    c.fillRoundedRect({19, 41, 12, 4}, 1, polished(m, 19, 31));
    const std::string label = std::to_string(place);
    c.text(label, {25, 18}, {13, mix(m.dark, kBlack, 0.55f), true, Align::Centre, std::nullopt});
    return c;
}

// Places 4 to 10: a round badge with the place.
Canvas drawPlaceBadge(int place) {
    Canvas c(50, 50);
    const Vec2 centre{25, 25};
    c.shadowCircle({25, 26.5f}, 21, 2.5f, rgb(0, 0.5f));
    c.fillCircle(centre, 21, polished({rgb(0xe8edf3), rgb(0xa9b4c2), rgb(0x5d6878)}, 4, 46));
    c.fillCircle(centre, 17.5f, Paint::vertical(7, 43, rgb(0x2f4a7a), rgb(0x15233d)));
    c.strokeCircle(centre, 17.5f, 0.8f, withAlpha(kWhite, 0.35f));
    const std::string label = std::to_string(place);
    c.text(label, {25, 25}, fitted(c, label, {19, kWhite, true, Align::Centre, rgb(0, 0.6f)}, 28));
    return c;
}

Canvas drawCup(int place) {
    static const std::array<Metal, 3> kPodium = {{{rgb(0xfff2a8), rgb(0xe3b22b), rgb(0x8a5e0a)},
                                                  {rgb(0xffffff), rgb(0xc3cad3), rgb(0x6b7480)},
                                                  {rgb(0xf7c79a), rgb(0xc27a3a), rgb(0x6d3d16)}}};
    return place <= 3 ? drawTrophy(place, kPodium[place - 1]) : drawPlaceBadge(place);
}

// The rewarded-video icon: a play button with a coin that promises the reward.
Canvas drawVideoIcon() {
    Canvas c(40, 40);
    const Rect face{3, 4, 32, 28};
    c.shadowRoundedRect(face.moved(0, 1.5f), 8, 2.5f, rgb(0, 0.55f));
    c.fillRoundedRect(face, 8, Paint::vertical(face.y, face.y + face.h, rgb(0xff6b4a), rgb(0xc0261b)));
    c.strokeRoundedRect(face, 8, 1.2f, withAlpha(kWhite, 0.75f));
    const std::array<Vec2, 3> play = {{{14, 11}, {26, 18}, {14, 25}}};
    c.fillPolygon(play, kWhite);
    const Vec2 coin{30, 30};
    c.shadowCircle({30, 31}, 8, 1.5f, rgb(0, 0.5f));
    c.fillCircle(coin, 8, rgb(0x6b4606));
    c.fillCircle(coin, 7.2f, Paint::linear({24, 24}, {36, 36}, {{0, rgb(0xfff0a6)}, {1, rgb(0xb27a10)}}));
    c.text("+", {30, 30}, {12, rgb(0x6b4606), true, Align::Centre, std::nullopt});
    return c;
}

// A dark glass panel for the classification: cups and cars stand out on it.
Canvas drawClassificationPanel() {
    Canvas c(214, 190);
    const Rect panel{3, 3, 208, 182};
    c.shadowRoundedRect(panel.moved(0, 2), 14, 3, rgb(0, 0.5f));
    c.fillRoundedRect(panel, 14, Paint::vertical(panel.y, panel.y + panel.h, rgb(0x24304a, 0.86f), rgb(0x0c1018, 0.9f)));
    c.clipTo(panel, 14);
    chequerStrip(c, {panel.x, panel.y, panel.w, 8}, 4, 0.12f);
    c.clearClip();
    c.strokeRoundedRect(panel, 14, 1.2f, withAlpha(kWhite, 0.4f));
    return c;
}

AssetRecipe png(std::string path, Canvas (*draw)()) {
    return {std::move(path), [draw](const std::filesystem::path& file) { draw().savePng(file); }};
}

}  // namespace

void addResultsRecipes(std::vector<AssetRecipe>& recipes) {
    recipes.push_back(png("images/load.png", drawBreakCard));
    recipes.push_back(png("images/titleresult.png", drawResultsTitle));
    recipes.push_back(png("images/vid.png", drawVideoIcon));
    recipes.push_back(png("images/resultbg.png", drawClassificationPanel));
    for (int place = 1; place <= 10; ++place)
        recipes.push_back({"images/cup" + std::to_string(place) + ".png",
                           [place](const std::filesystem::path& file) { drawCup(place).savePng(file); }});
}

}  // namespace ct2assets
