// Pictures of the online race results: the new-best banner shown when a challenge beat the
// player's last published time, and the Upload button that publishes it.

#include <array>
#include <string>
#include <vector>

#include "ui_art.h"

namespace ct2assets {
namespace {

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

// A gold ribbon with a star on each side: the run beat the time last published on this track.
Canvas drawNewBestBanner() {
    Canvas c(150, 36);
    const Rect ribbon{6, 5, 138, 25};
    c.shadowRoundedRect(ribbon.moved(0, 1.5f), 6, 2, kShadow);
    c.fillRoundedRect(ribbon, 6, Paint::vertical(ribbon.y, ribbon.y + ribbon.h, mix(kGold, kWhite, 0.35f), mix(kGold, rgb(0), 0.3f)));
    c.strokeRoundedRect(ribbon, 6, 1, withAlpha(kWhite, 0.6f));
    for (float x : {17.0f, 133.0f}) c.fillPolygon(regularStar({x, 17.5f}, 6.5f, 2.8f), kWhite);
    const std::string label = "NEW BEST TIME!";
    c.text(label, {75, 17.5f}, fitted(c, label, {13, rgb(0x3a2604), true, Align::Centre, std::nullopt}, 96));
    return c;
}

}  // namespace

void addGhostRecipes(std::vector<AssetRecipe>& recipes) {
    recipes.push_back(png("images/butupload.png", [] { return labelButton(120, 34, "UPLOAD", kAccent, drawUploadIcon, {14}); }));
    recipes.push_back(png("images/newbest.png", drawNewBestBanner));
}

}  // namespace ct2assets
