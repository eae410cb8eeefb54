// Pictures of racing a recorded car at will: the player's own ghosts, watching a race before
// racing it, and the order of the race lists.

#include <array>
#include <string>
#include <vector>

#include "ui_art.h"

namespace ct2assets {
namespace {

// A play triangle: watching a race.
void drawPlay(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    const std::array<Vec2, 3> play = {{{centre.x - s * 0.55f, centre.y - s * 0.8f},
                                       {centre.x + s * 0.8f, centre.y},
                                       {centre.x - s * 0.55f, centre.y + s * 0.8f}}};
    c.fillPolygon(play, kWhite);
}

// Two bars: pausing a replay.
void drawPause(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    for (float dx : {-0.45f, 0.15f}) c.fillRoundedRect({centre.x + s * dx, centre.y - s * 0.75f, s * 0.3f, s * 1.5f}, s * 0.08f, kWhite);
}

// A little ghost: a dome with a wavy hem and two eyes.
void drawGhost(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    c.fillCircle({centre.x, centre.y - s * 0.2f}, s * 0.7f, withAlpha(kWhite, 0.95f));
    c.fillRect({centre.x - s * 0.7f, centre.y - s * 0.2f, s * 1.4f, s * 0.75f}, withAlpha(kWhite, 0.95f));
    for (int k = 0; k < 3; ++k)
        c.fillCircle({centre.x - s * 0.47f + s * 0.47f * static_cast<float>(k), centre.y + s * 0.55f}, s * 0.24f,
                     withAlpha(kWhite, 0.95f));
    for (float dx : {-0.25f, 0.25f}) c.fillCircle({centre.x + s * dx, centre.y - s * 0.25f}, s * 0.13f, kSlate);
}

}  // namespace

void addMyGhostsRecipes(std::vector<AssetRecipe>& r) {
    r.push_back(png("images/titlemyghosts.png", [] { return menuTitle("MY GHOSTS"); }));
    r.push_back(png("images/butmyghosts.png", [] { return labelButton(170, 40, "MY GHOSTS", kGreen, drawGhost); }));
    r.push_back(png("images/butraceghost.png", [] { return labelButton(150, 34, "RACE YOUR GHOST", kGreen, drawGhost, {11}); }));
    r.push_back(png("images/butwatch.png", [] { return labelButton(120, 34, "WATCH FIRST", kBlue, drawPlay, {11}); }));
    r.push_back(png("images/butraceit.png", [] { return labelButton(110, 34, "RACE IT", kAccent, flagIcon(), {12}); }));
    r.push_back(png("images/butplay.png", [] { return labelButton(44, 30, "", kSlate, drawPlay); }));
    r.push_back(png("images/butpausewatch.png", [] { return labelButton(44, 30, "", kSlate, drawPause); }));
    // Each replay speed twice: as a choice, and lit as the speed being watched.
    struct Speed {
        const char *path, *lit, *label;
    };
    for (const Speed& speed : {Speed{"images/butspeedhalf.png", "images/butspeedhalfon.png", "0.5x"},
                               Speed{"images/butspeedone.png", "images/butspeedoneon.png", "1x"},
                               Speed{"images/butspeedtwo.png", "images/butspeedtwoon.png", "2x"}}) {
        r.push_back(png(speed.path, [label = speed.label] { return labelButton(50, 30, label, kSlate, {}, {12}); }));
        r.push_back(png(speed.lit, [label = speed.label] { return labelButton(50, 30, label, kGold, {}, {12}); }));
    }
    r.push_back(png("images/butnewest.png", [] { return labelButton(96, 28, "NEWEST FIRST", kSlate, {}, {9.5f}); }));
    r.push_back(png("images/butfastest.png", [] { return labelButton(96, 28, "FASTEST FIRST", kGold, {}, {9.5f}); }));
}

}  // namespace ct2assets
