// Pictures of the ad break and the race results screen: the break card, the results title, the
// place cups, the video icon and the classification panel. (The light panel "images/carbg2.png"
// and the back button come with the menus' pictures.)

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "ui_art.h"

namespace ct2assets {
namespace {

constexpr Color kBlack = rgb(0x000000);

// Shown in the middle of the ad break, between the race and its results.
Canvas drawBreakCard() {
    Canvas c(240, 100);
    const Rect card{4, 3, 232, 92};
    drawCard(c, card, {.top = rgb(0x2a3244), .bottom = rgb(0x12161e), .shadowDrop = 1.5f, .chequerHeight = 10});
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

// Places 1 to 3: a trophy in gold, silver or bronze with the place on its bowl.
Canvas podiumTrophy(int place, const Metal& m) {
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

Canvas drawCup(int place) {
    static const std::array<Metal, 3> kPodium = {{{rgb(0xfff2a8), rgb(0xe3b22b), rgb(0x8a5e0a)},
                                                  {rgb(0xffffff), rgb(0xc3cad3), rgb(0x6b7480)},
                                                  {rgb(0xf7c79a), rgb(0xc27a3a), rgb(0x6d3d16)}}};
    return place <= 3 ? podiumTrophy(place, kPodium[place - 1]) : placeBadge(place);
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
    drawCard(c, panel, {.top = rgb(0x24304a, 0.86f), .bottom = rgb(0x0c1018, 0.9f), .shadow = rgb(0, 0.5f),
                        .rim = withAlpha(kWhite, 0.4f), .chequerHeight = 8, .chequerSquare = 4, .chequerAlpha = 0.12f});
    return c;
}

}  // namespace

void addResultsRecipes(std::vector<AssetRecipe>& recipes) {
    recipes.push_back(png("images/load.png", drawBreakCard));
    recipes.push_back(png("images/titleresult.png", drawResultsTitle));
    recipes.push_back(png("images/vid.png", drawVideoIcon));
    recipes.push_back(png("images/resultbg.png", drawClassificationPanel));
    for (int place = 1; place <= 10; ++place)
        recipes.push_back(png("images/cup" + std::to_string(place) + ".png", [place] { return drawCup(place); }));
}

}  // namespace ct2assets
