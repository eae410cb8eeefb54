// Pictures of the online race results: the new-best banner shown when a challenge beat the
// player's last published time, and the Upload button that publishes it.

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "asset_recipe.h"
#include "painter.h"

namespace ct2assets {
namespace {

constexpr Color kWhite = rgb(0xffffff);
constexpr Color kAccent = rgb(0xf05a28);  // the game's orange-red racing accent
constexpr Color kGold = rgb(0xe0a21a);
constexpr Color kShadow = rgb(0, 0.55f);

TextStyle fitted(const Canvas& c, std::string_view text, TextStyle style, float maxWidth) {
    while (style.size > 5 && c.textWidth(text, style) > maxWidth) style.size -= 0.25f;
    return style;
}

// A glossy face with a light rim, as the game's other buttons have.
Rect glossyFace(Canvas& c, Color base, float radius) {
    const Rect face{1.5f, 1, c.width() - 3, c.height() - 3.5f};
    c.shadowRoundedRect(face.moved(0, 1.5f), radius, 1.5f, kShadow);
    c.fillRoundedRect(face, radius, Paint::vertical(face.y, face.y + face.h, mix(base, kWhite, 0.22f), mix(base, rgb(0), 0.28f)));
    c.clipTo(face, radius);
    c.fillRect({face.x, face.y, face.w, face.h * 0.45f},
               Paint::vertical(face.y, face.y + face.h * 0.45f, withAlpha(kWhite, 0.16f), withAlpha(kWhite, 0.02f)));
    c.clearClip();
    c.strokeRoundedRect(face, radius, 1, withAlpha(kWhite, 0.45f));
    return face;
}

// An arrow pointing up out of a tray: sending the race up to the race service.
void drawUploadIcon(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    const std::array<Vec2, 7> arrow = {{{centre.x, centre.y - s},
                                        {centre.x + s * 0.62f, centre.y - s * 0.3f},
                                        {centre.x + s * 0.22f, centre.y - s * 0.3f},
                                        {centre.x + s * 0.22f, centre.y + s * 0.35f},
                                        {centre.x - s * 0.22f, centre.y + s * 0.35f},
                                        {centre.x - s * 0.22f, centre.y - s * 0.3f},
                                        {centre.x - s * 0.62f, centre.y - s * 0.3f}}};
    c.fillPolygon(arrow, kWhite);
    c.fillRoundedRect({centre.x - s * 0.85f, centre.y + s * 0.62f, s * 1.7f, s * 0.32f}, s * 0.12f, kWhite);
}

Canvas drawUploadButton() {
    Canvas c(120, 34);
    const Rect face = glossyFace(c, kAccent, 10);
    const std::string label = "UPLOAD";
    const float iconSize = face.h * 0.55f, gap = 6;
    const TextStyle style = fitted(c, label, {14, kWhite, true, Align::Left, kShadow}, face.w - 14 - iconSize - gap);
    const float left = face.centre().x - (iconSize + gap + c.textWidth(label, style)) / 2;
    drawUploadIcon(c, {left + iconSize / 2, face.centre().y}, iconSize);
    c.text(label, {left + iconSize + gap, face.centre().y}, style);
    return c;
}

// A gold ribbon with a star on each side: the run beat the time last published on this track.
Canvas drawNewBestBanner() {
    Canvas c(150, 36);
    const Rect ribbon{6, 5, 138, 25};
    c.shadowRoundedRect(ribbon.moved(0, 1.5f), 6, 2, kShadow);
    c.fillRoundedRect(ribbon, 6, Paint::vertical(ribbon.y, ribbon.y + ribbon.h, mix(kGold, kWhite, 0.35f), mix(kGold, rgb(0), 0.3f)));
    c.strokeRoundedRect(ribbon, 6, 1, withAlpha(kWhite, 0.6f));
    for (float x : {17.0f, 133.0f}) {
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) {
            const float angle = -1.5708f + i * 0.6283f;
            const float r = i % 2 == 0 ? 6.5f : 2.8f;
            star.push_back({x + r * std::cos(angle), 17.5f + r * std::sin(angle)});
        }
        c.fillPolygon(star, kWhite);
    }
    const std::string label = "NEW BEST TIME!";
    c.text(label, {75, 17.5f}, fitted(c, label, {13, rgb(0x3a2604), true, Align::Centre, std::nullopt}, 96));
    return c;
}

AssetRecipe png(std::string path, Canvas (*draw)()) {
    return {std::move(path), [draw](const std::filesystem::path& file) { draw().savePng(file); }};
}

}  // namespace

void addGhostRecipes(std::vector<AssetRecipe>& recipes) {
    recipes.push_back(png("images/butupload.png", drawUploadButton));
    recipes.push_back(png("images/newbest.png", drawNewBestBanner));
}

}  // namespace ct2assets
