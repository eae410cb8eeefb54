// Assets of the menus and the splash: the main menu with its options, the garage, the track
// selection, the race settings, the race-number and control-layout screens, the launch picture
// and the consent notice.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "race/geometry.h"
#include "race/track_shape.h"
#include "seeded_random.h"
#include "ui_art.h"

namespace ct2assets {
namespace {

// The angle steps further down are fractions of this half turn in radians: kPi / 18 is 10 degrees,
// kPi / 8 is 22.5 and 2 * kPi / 96 is 3.75.
constexpr float kPi = std::numbers::pi_v<float>;

// ---------------------------------------------------------------------------------------
// Icons

void drawCoin(Canvas& c, Vec2 centre, float radius) {
    // Three discs are laid on one another from the largest to the smallest, so what stays visible
    // of the two lower ones is a ring each. At radius 5, as on the upgrade cards, the dark edge is
    // 0.4 wide and the bright rim 1.1.
    c.fillCircle(centre, radius, rgb(0x6b4606));
    c.fillCircle(centre, radius * 0.92f,
                 Paint::linear({centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius},
                               {{0, rgb(0xfff0a6)}, {1, rgb(0xb27a10)}}));
    // The inner disc turns the rim's gradient round, dark at the upper left and light at the lower
    // right, so the middle of the coin looks sunk below its rim.
    c.fillCircle(centre, radius * 0.7f,
                 Paint::linear({centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius},
                               {{0, rgb(0xd19b22)}, {1, rgb(0xffe07a)}}));
    c.fillPolygon(regularStar(centre, radius * 0.45f, radius * 0.2f), rgb(0xa86f0c, 0.85f));
}

// `height` measures from half of it above the centre to half below, and the body stands on the
// lower end. At height 50 the width is 39 and the body 27.5 high, running from 2.5 above the
// centre to 25 below it. The shackle's line reaches only about 15 above the centre, so the lock
// sits low in its box.
void drawPadlock(Canvas& c, Vec2 centre, float height, Color body) {
    const float w = height * 0.78f, bodyH = height * 0.55f;
    const Rect box{centre.x - w / 2, centre.y + height / 2 - bodyH, w, bodyH};
    const float shackleR = w * 0.32f;
    const Vec2 top{centre.x, box.y};
    // The shackle is a whole ring centred on the body's top edge. It has to come before the body,
    // which is deep enough to cover the ring's lower half: at height 50 the ring goes down about
    // 15 and the body 27.5.
    c.strokeCircle(top, shackleR, w * 0.14f, mix(body, rgb(0x6d6d6d), 0.35f));
    c.fillRect({top.x - shackleR - 0.5f, top.y - 1, shackleR * 2 + 1, w * 0.12f}, rgb(0, 0));
    c.fillRect({top.x - shackleR - w * 0.07f, top.y - 0.5f, w * 0.14f, bodyH * 0.25f}, mix(body, rgb(0x6d6d6d), 0.35f));
    c.fillRect({top.x + shackleR - w * 0.07f, top.y - 0.5f, w * 0.14f, bodyH * 0.25f}, mix(body, rgb(0x6d6d6d), 0.35f));
    c.shadowRoundedRect(box.moved(0, 1), w * 0.12f, 1.5f, kShadow);
    c.fillRoundedRect(box, w * 0.12f,
                      Paint::vertical(box.y, box.y + box.h, mix(body, kWhite, 0.35f), mix(body, rgb(0), 0.3f)));
    c.strokeRoundedRect(box, w * 0.12f, 0.8f, withAlpha(kWhite, 0.5f));
    const Vec2 hole{centre.x, box.y + bodyH * 0.42f};
    c.fillCircle(hole, w * 0.09f, rgb(0x2a1c05));
    // The slot of the keyhole widens downwards, from 0.09 of the lock's width, half the hole's
    // diameter, to 0.14 at its foot.
    c.fillPolygon(Points{{hole.x - w * 0.045f, hole.y}, {hole.x + w * 0.045f, hole.y},
                         {hole.x + w * 0.07f, hole.y + bodyH * 0.32f}, {hole.x - w * 0.07f, hole.y + bodyH * 0.32f}},
                  rgb(0x2a1c05));
}

// The equator and the middle meridian are plain bars across a ring. The two outer meridians are
// thin crescents, since a curved line has to be built as a filled polygon here.
void drawGlobe(Canvas& c, Vec2 centre, float radius, Color color) {
    c.strokeCircle(centre, radius, radius * 0.16f, color);
    c.fillRect({centre.x - radius, centre.y - radius * 0.07f, radius * 2, radius * 0.14f}, color);
    c.fillRect({centre.x - radius * 0.07f, centre.y - radius, radius * 0.14f, radius * 2}, color);
    for (float side : {-1.0f, 1.0f}) {
        Points arc;
        // This loop follows the crescent's outer edge from -80 to 80 degrees in steps of 10, and
        // the next one comes back along the inner edge. Both running the same way would make the
        // polygon cross itself. The crescent is 0.15 of the radius wide at the equator and narrows
        // to about 0.03 at its ends, which stop just short of the poles.
        for (int i = -8; i <= 8; ++i) {
            const float a = i * kPi / 18;
            arc.push_back({centre.x + side * radius * 0.55f * std::cos(a), centre.y + radius * std::sin(a)});
        }
        for (int i = 8; i >= -8; --i) {
            const float a = i * kPi / 18;
            arc.push_back({centre.x + side * radius * 0.4f * std::cos(a), centre.y + radius * 0.98f * std::sin(a)});
        }
        c.fillPolygon(arc, color);
    }
}

void drawGrid(Canvas& c, Vec2 centre, float size, Color color) {
    // Two cells and the gap add up to the full size, 0.42 + 0.16 + 0.42 = 1, so the grid fills its
    // square exactly. A change to one share needs the other changed with it.
    const float cell = size * 0.42f, gap = size * 0.16f;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            c.fillRoundedRect({centre.x - size / 2 + i * (cell + gap), centre.y - size / 2 + j * (cell + gap), cell, cell},
                              cell * 0.25f, color);
}

// `size` is the diameter of the ring's line. The dot lies 0.22 of it above the centre, and the
// stem runs from 0.08 above to 0.28 below, which keeps both inside the ring.
void drawInfo(Canvas& c, Vec2 centre, float size, Color color) {
    c.strokeCircle(centre, size / 2, size * 0.09f, color);
    c.fillCircle({centre.x, centre.y - size * 0.22f}, size * 0.075f, color);
    c.fillRoundedRect({centre.x - size * 0.065f, centre.y - size * 0.08f, size * 0.13f, size * 0.36f}, size * 0.04f,
                      color);
}

void drawEngine(Canvas& c, Vec2 centre, float size, Color color) {
    // Positions are shares of half the size, and the parts touch so that they read as one
    // silhouette. The block spans -0.6 to 0.65 across, the left part ends at -0.6 and the right
    // one starts at 0.65. The neck ends at -0.45, where the block begins, and the cap overlaps the
    // neck by 0.02.
    const float s = size / 2;
    c.fillRoundedRect({centre.x - s * 0.6f, centre.y - s * 0.45f, s * 1.25f, s * 1.0f}, s * 0.1f, color);
    c.fillRect({centre.x - s * 0.35f, centre.y - s * 0.75f, s * 0.7f, s * 0.3f}, color);
    c.fillRect({centre.x - s * 0.55f, centre.y - s * 0.9f, s * 1.1f, s * 0.17f}, color);
    c.fillRect({centre.x - s * 0.95f, centre.y - s * 0.2f, s * 0.35f, s * 0.45f}, color);
    c.fillRect({centre.x + s * 0.65f, centre.y - s * 0.3f, s * 0.3f, s * 0.6f}, color);
    // The dark slots begin at -0.4, -0.07 and 0.26 of the half size and are 0.14 wide, so the last
    // ends at 0.4, inside the block. They come last, as they are painted over it rather than cut
    // out.
    for (int i = 0; i < 3; ++i)
        c.fillRect({centre.x - s * 0.4f + i * s * 0.33f, centre.y - s * 0.28f, s * 0.14f, s * 0.66f}, rgb(0x222a38));
}

// The third argument is a radius, not a full size as for the engine, so the two need different
// icon adapters. `color` paints just the wheel in the middle; rubber, tread and hub have fixed
// colours.
void drawTyre(Canvas& c, Vec2 centre, float radius, Color color) {
    c.fillCircle(centre, radius, rgb(0x15171c));
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8;
        // Each tread bar's outer end is turned 0.12 radians, about 7 degrees, further round than
        // its inner end, which gives the tread its slant. The bars end at 0.98 of the radius,
        // keeping the tyre's edge round.
        c.fillPolygon(bar({centre.x + radius * 0.78f * std::cos(a), centre.y + radius * 0.78f * std::sin(a)},
                          {centre.x + radius * 0.98f * std::cos(a + 0.12f), centre.y + radius * 0.98f * std::sin(a + 0.12f)},
                          radius * 0.12f),
                      rgb(0x3a3f4a));
    }
    c.fillCircle(centre, radius * 0.55f, color);
    c.fillCircle(centre, radius * 0.2f, rgb(0x222a38));
}

// ---------------------------------------------------------------------------------------
// Buttons

Canvas arrowButton(bool right) {
    Canvas c(40, 56);
    const Rect face = drawButtonBody(c, kSlate, 9);
    // The chevron is moved one unit the way it points, because its open side would otherwise make
    // it look off centre on the face.
    c.fillPolygon(chevron({face.centre().x + (right ? 1.0f : -1.0f), face.centre().y}, 22, right, 5.5f), kWhite);
    return c;
}

// The options panel's own buttons, in the look of the race's pause-panel buttons that share
// the panel with them: 180 x 60, a slate face and a centred label.
Canvas optionButton(std::string_view label, float size = 15) { return panelButton(180, 60, rgb(0x334155), label, size); }

// ---------------------------------------------------------------------------------------
// Titles and panels

// A light card for dark text: the garage tiles, the counters and the race number.
Canvas lightPanel(int w, int h, float radius) {
    Canvas c(w, h);
    // The margins are 3 at the sides, 2 above and 4 below; the larger one at the foot gives room
    // to the shadow, which is dropped by 2. A 300 x 170 panel has its card from y 2 to 166.
    const Rect card{3, 2, w - 6.0f, h - 6.0f};
    c.shadowRoundedRect(card.moved(0, 2), radius, 3, rgb(0, 0.5f));
    c.fillRoundedRect(card, radius, Paint::vertical(card.y, card.y + card.h, rgb(0xf6f7f9), rgb(0xd3d8e0)));
    c.clipTo(card, radius);
    // The stripes lean to the right by 0.6 of the card's height, so ones whose foot lies left of
    // the card still cross it. The loop therefore starts at a negative index and runs past the
    // right edge, and the clip trims what hangs over.
    for (int i = -4; i < w / 14 + 4; ++i) {
        const float x = i * 14.0f;
        c.fillPolygon(Points{{x, card.y + card.h}, {x + 5, card.y + card.h}, {x + 5 + card.h * 0.6f, card.y},
                             {x + card.h * 0.6f, card.y}},
                      withAlpha(kWhite, 0.18f));
    }
    // The accent strip is a square-cornered bar, and the clip that is still set rounds its ends to
    // the card's corners. The rim waits until the clip is lifted, so that no part of its line is
    // cut away at the card's edge.
    c.fillRect({card.x, card.y, card.w, 3}, withAlpha(kAccent, 0.9f));
    c.clearClip();
    c.strokeRoundedRect(card, radius, 1, rgb(0x8d96a6));
    return c;
}

Canvas classPlate(std::string_view name) {
    Canvas c(92, 24);
    const Rect plate{1, 1, 90, 21};
    c.fillRoundedRect(plate, 5, Paint::vertical(1, 22, mix(kSlate, kWhite, 0.1f), mix(kSlate, rgb(0), 0.3f)));
    // The foot line is inset by 5 at both ends, the plate's corner radius, so it stays on the
    // straight part of the lower edge: x 6 to 86 on a plate from 1 to 91.
    c.fillRect({plate.x + 5, plate.y + plate.h - 2.5f, plate.w - 10, 1.5f}, kAccent);
    c.text(name, {46, 11}, fitted(c, name, {10, kWhite, true, Align::Centre, kShadow}, 82));
    return c;
}

// The two rating names, each in line with its bar to the right of the picture.
Canvas ratingNames() {
    Canvas c(70, 44);
    // Both names end at x 68, so they line up on the side of the bars. Their rows, 11 and 33, are
    // the middles of the two halves of the 44-high picture; moving them would put the names out of
    // line with the bars.
    const TextStyle style{9, kInk, true, Align::Right, std::nullopt};
    c.text("SPEED", {68, 11}, style);
    c.text("HANDLING", {68, 33}, fitted(c, "HANDLING", style, 66));
    return c;
}

Canvas padlockPicture() {
    Canvas c(44, 56);
    drawPadlock(c, {22, 30}, 50, kGold);
    return c;
}

// An upgrade offer: icon, name, what it does and its price; the right end is left for the buy button.
Canvas upgradeCard(std::string_view name, std::string_view effect, const Icon& icon) {
    // The disc behind the icon covers x 9 to 51 and the text starts at 60. The effect's line is
    // held to 80 wide and so ends by x 140, which leaves 78 units to the card's right edge for the
    // 66-wide buy button. The name's line may run on to 210.
    Canvas c(220, 62);
    const Rect card{2, 2, 216, 57};
    drawCard(c, card, {.top = rgb(0x343e51), .bottom = rgb(0x161b25), .radius = 10, .shadowDrop = 1.5f, .shadowBlur = 2.5f,
                       .shadow = kShadow, .rim = withAlpha(kWhite, 0.3f), .rimWidth = 1});
    c.fillCircle({30, 31}, 21, rgb(0x0e1218, 0.7f));
    c.strokeCircle({30, 31}, 21, 1.2f, withAlpha(kAccent, 0.8f));
    icon(c, {30, 31}, 28);
    c.text(name, {60, 15}, fitted(c, name, {11.5f, kWhite, true, Align::Left, kShadow}, 150));
    c.text(effect, {60, 31}, fitted(c, effect, {8, kSoftText, false, Align::Left, std::nullopt}, 80));
    drawCoin(c, {65, 46}, 5);
    // The price is painted into the picture, like the effect text passed in by the caller. Neither
    // follows a value in the game, so a change to the price or the bonus needs these pictures
    // drawn again with new text.
    c.text("5,000", {73, 46}, {9.5f, rgb(0xffd35a), true, Align::Left, std::nullopt});
    return c;
}

// ---------------------------------------------------------------------------------------
// The main menu's own pictures

// The game's name with its "2" badge, centred on x, the word's middle at y; `tagline` adds a
// line under it.
void drawLogo(Canvas& c, float x, float y, float size, bool tagline) {
    // Word, gap of 6 and badge are centred as one group, so the width of the word is measured
    // first. At size 27 the badge is 28.35 wide; if the word measured 200, the group would be
    // 234.35 wide. Around x 140 it would then start at about 22.8, with the badge's centre at 243.
    const TextStyle word{size, kWhite, true, Align::Left, std::nullopt};
    const float wordW = c.textWidth("CINDERTRACK", word);
    const float badge = size * 1.05f;
    const float left = x - (wordW + badge + 6) / 2;
    // The word's shadow is a dark copy drawn first and set off by 1.5 and 2, with the white word
    // then laid over it.
    c.text("CINDERTRACK", {left + 1.5f, y + 2}, {size, rgb(0, 0.6f), true, Align::Left, std::nullopt});
    c.text("CINDERTRACK", {left, y}, word);
    const Vec2 centre{left + wordW + 6 + badge / 2, y};
    drawRoundBadge(c, centre, badge / 2, kAccent);
    c.text("2", {centre.x, centre.y}, {size * 0.75f, kWhite, true, Align::Centre, kShadow});
    // The line and the tagline hang from the word by shares of its size, and both start at the
    // word's left edge. The tagline is fitted to the word's width without the badge, so it does
    // not run out under the badge.
    const float lineY = y + size * 0.75f;
    c.fillRect({left, lineY, wordW, 2},
               Paint::linear({left, 0}, {left + wordW, 0}, {{0, kAccent}, {1, withAlpha(kAccent, 0)}}));
    if (tagline)
        c.text("SHORT TRACK OVAL RACING", {left, lineY + size * 0.45f},
               fitted(c, "SHORT TRACK OVAL RACING", {size * 0.32f, kSoftText, true, Align::Left, std::nullopt},
                      wordW));
}

Canvas gameLogo() {
    Canvas c(280, 64);
    // Height has to allow for the tagline as well as the word: at y 24 and size 27 the underline
    // lies at 44.25 and the tagline at 56.4, in a picture 64 high.
    drawLogo(c, 140, 24, 27, true);
    return c;
}

// Behind the menu: a darker lane for the mode buttons, a faint oval and rising embers.
Canvas menuBackdrop() {
    Canvas c(480, 320);
    // The shade reaches zero alpha exactly at x 240, the rectangle's right edge. Changing one
    // width without the other would leave a visible seam down the menu.
    c.fillRect({0, 0, 240, 320}, Paint::linear({0, 0}, {240, 0}, {{0, rgb(0, 0.35f)}, {1, rgb(0, 0)}}));
    const Vec2 centre{300, 212};
    // The larger ellipse is the track, 200 by 74, and the smaller, 142 by 48, is painted over it
    // as the infield, so the order matters. With its centre at x 300 the track reaches 500 and
    // runs off the right edge of the 480-wide picture.
    for (int ring = 0; ring < 2; ++ring) {
        const float rx = 200 - ring * 58.0f, ry = 74 - ring * 26.0f;
        Points outline;
        for (int i = 0; i < 96; ++i) {
            const float a = i * 2 * kPi / 96;
            outline.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
        }
        c.fillPolygon(outline, ring == 0 ? rgb(0x5a3a26, 0.22f) : rgb(0x1a2230, 0.9f));
    }
    // The dots mark the middle of the track: 171 and 61 lie halfway between the two ellipses, (200
    // + 142) / 2 and (74 + 48) / 2, and have to move with them. Every second step is skipped,
    // which leaves twelve dots 30 degrees apart.
    for (int i = 0; i < 24; ++i) {
        const float a = i * 2 * kPi / 24;
        if (i % 2 == 0) c.fillCircle({centre.x + 171 * std::cos(a), centre.y + 61 * std::sin(a)}, 1.1f, withAlpha(kWhite, 0.15f));
    }
    // The seed is fixed, and each ember takes four numbers in a set order: x, y, radius and glow.
    // An added, dropped or reordered call to unit() shifts the numbers of the embers after it and
    // so changes the whole pattern.
    SeededRandom random(61);
    for (int i = 0; i < 46; ++i) {
        const Vec2 p{230 + random.unit() * 250, 20 + random.unit() * 290};
        const float r = 0.6f + random.unit() * 1.6f;
        const float glow = 0.25f + random.unit() * 0.5f;
        // The halo goes under the ember's core and fades to the same orange at zero alpha, so its
        // rim has no hard edge and no grey cast. The ember's glow scales the halo too, so a faint
        // core does not sit in a bright halo.
        c.fillCircle(p, r * 3.5f, Paint::radial(p, r * 3.5f, {{0, rgb(0xff7a2a, 0.3f * glow)}, {1, rgb(0xff7a2a, 0)}}));
        c.fillCircle(p, r, rgb(0xffb36b, glow));
    }
    return c;
}

// ---------------------------------------------------------------------------------------
// Track pictures, drawn from the race's own outlines

// Maps world points onto the card so that the track's outer boundary fills `area`, keeping
// the world's proportions.
struct CardMapping {
    // One scale serves both axes, which keeps the proportions. Neither axis is flipped, as y grows
    // downwards both in the world and on the card.
    float scale, dx, dy;
    Vec2 operator()(race::Vec2 p) const { return {dx + static_cast<float>(p.x) * scale, dy + static_cast<float>(p.y) * scale}; }
};

// Needs at least one point, and an outline with some width and height, since it divides by both.
// An outline from 100 to 900 across and 100 to 500 down, fitted to 212 x 112 at (14, 12), gives
// ratios of 0.265 and 0.28. The smaller wins, so the width runs from 14 to 226 and the height,
// 106, is centred from 15 to 121.
CardMapping fitOnCard(const race::Polygon& outer, Rect area) {
    double left = outer[0].x, right = left, top = outer[0].y, bottom = top;
    for (const race::Vec2& p : outer) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const float scale = std::min(area.w / static_cast<float>(right - left), area.h / static_cast<float>(bottom - top));
    const float cx = static_cast<float>(left + right) / 2, cy = static_cast<float>(top + bottom) / 2;
    return {scale, area.centre().x - cx * scale, area.centre().y - cy * scale};
}

Points onCard(const race::Polygon& polygon, const CardMapping& map) {
    Points points;
    for (const race::Vec2& p : polygon) points.push_back(map(p));
    return points;
}

// The outline pushed out by `by` points (in); every outline here is convex.
Points grown(const Points& outline, float by) {
    // The points are moved along the line from the average of all points: with that centre at (0,
    // 0), (3, 4) grown by 1.5 becomes (3.9, 5.2). Measured square to a side, the gap can therefore
    // be smaller than `by`. The outline must not be empty and no point may lie on the centre, as
    // the step divides by the number of points and by the distance.
    Vec2 centre{};
    for (const Vec2& p : outline) centre = {centre.x + p.x, centre.y + p.y};
    centre = {centre.x / outline.size(), centre.y / outline.size()};
    Points out;
    for (const Vec2& p : outline) {
        const float dx = p.x - centre.x, dy = p.y - centre.y, len = std::hypot(dx, dy);
        out.push_back({p.x + dx / len * by, p.y + dy / len * by});
    }
    return out;
}

Canvas trackPicture(int track) {
    Canvas c(240, 140);
    const Rect card{2, 2, 236, 136};
    c.fillRoundedRect(card, 10, Paint::vertical(card.y, card.y + card.h, rgb(0x3c7a35), rgb(0x27561f)));
    // The clip holds the mown stripes and the track within the rounded card. It stays set until
    // just before the rim is drawn.
    c.clipTo(card, 10);
    for (int i = 0; i < 12; ++i)
        c.fillRect({card.x + i * 20.0f, card.y, 10, card.h}, rgb(0xffffff, 0.035f));
    const race::TrackShape& shape = race::trackShape(track);
    // The mapping comes from the outer boundary alone and is used again for the infields and the
    // finish line. Fitting those for themselves would blow them up and break their place on the
    // track.
    const CardMapping map = fitOnCard(shape.outer, {14, 12, 212, 112});
    const Points outer = onCard(shape.outer, map);
    // The wall is built from filled shapes, the largest first, and what the next one leaves
    // uncovered is the band: 2 units of white outside 1.5 of red. The area given to the mapping
    // keeps at least 10 units from the card's edge, so the 3.5 of growth fits.
    c.fillPolygon(grown(outer, 3.5f), rgb(0xe8e8e8));
    c.fillPolygon(grown(outer, 1.5f), rgb(0xc7352b));
    c.fillPolygon(outer, Paint::vertical(12, 124, rgb(0x9b6b45), rgb(0x7c5232)));
    for (const race::Polygon& infield : shape.infields) {
        const Points island = onCard(infield, map);
        c.fillPolygon(grown(island, 1.5f), rgb(0xe8e8e8));
        c.fillPolygon(island, Paint::vertical(12, 124, rgb(0x4c8d41), rgb(0x326a29)));
    }
    // The start and finish line crosses the top straight in the middle of the world.
    const race::Vec2 from{race::kWorldWidth / 2, shape.hub.y}, up{0, -1};
    // Both rays start at the height of the hub and run straight up, and their results are used as
    // distances from there. The infield's distance is taken from the first infield only, so the
    // shape must have at least one.
    const auto toWall = race::rayExit(shape.outer, from, up);
    const auto toInfield = race::rayExit(shape.infields.front(), from, up);
    // Without a hit on both outlines, or with the wall no further out than the infield, the
    // picture simply has no finish line. Distances are subtracted from y because up is negative:
    // from y 300, a wall at 200 and an infield at 120 give a line from 100 to 180.
    if (toWall && toInfield && *toWall > *toInfield) {
        const Vec2 top = map({from.x, from.y - *toWall}), bottom = map({from.x, from.y - *toInfield});
        constexpr float kSquare = 2.5f;
        for (int row = 0; row * kSquare < bottom.y - top.y; ++row)
            for (int col = 0; col < 2; ++col)
                c.fillRect({top.x - kSquare + col * kSquare, top.y + row * kSquare, kSquare,
                            std::min(kSquare, bottom.y - top.y - row * kSquare)},
                           (row + col) % 2 == 0 ? kWhite : rgb(0x111111));
    }
    c.clearClip();
    c.strokeRoundedRect(card, 10, 1.5f, rgb(0x1b2a18));
    const Vec2 badge{card.x + card.w - 20, card.y + card.h - 18};
    // The number badge comes after the track and the rim, so a track reaching into the lower right
    // corner passes beneath it. Numbers from 10 up get smaller letters to fit the same circle.
    drawRoundBadge(c, badge, 13, kAccent, {.shadowDrop = 1, .shadowBlur = 1.5f, .rimWidth = 1});
    c.text(std::to_string(track), {badge.x, badge.y}, {track < 10 ? 13.0f : 11.0f, kWhite, true, Align::Centre, kShadow});
    return c;
}

// ---------------------------------------------------------------------------------------
// Control layouts

// A miniature race screen with the layout's controls, as the race lays them out.
Canvas layoutCard(int layout) {
    // `layout` counts from 1 to 3 and indexes both text arrays with layout - 1, so another value
    // would read outside them. A further layout needs a name, a caption and its control positions
    // here, and a longer loop in addMenusRecipes.
    Canvas c(300, 170);
    const Rect card{3, 2, 294, 164};
    drawCard(c, card, {.top = rgb(0x2a3244), .bottom = rgb(0x12161e)});
    const char* names[] = {"TOUCH STEERING", "BUTTONS, STEERING AT THE RIGHT", "BUTTONS, STEERING AT THE LEFT"};
    c.text("LAYOUT " + std::to_string(layout), {20, 20}, {10, kAccent, true, Align::Left, std::nullopt});
    c.text(names[layout - 1], {78, 20}, fitted(c, names[layout - 1], {12, kWhite, true, Align::Left, kShadow}, 200));

    const Rect screen{22, 34, 256, 96};
    c.fillRoundedRect(screen, 8, Paint::vertical(screen.y, screen.y + screen.h, rgb(0x6e4a30), rgb(0x4f341f)));
    c.clipTo(screen, 8);
    c.fillRoundedRect(screen.inset(22), 26, rgb(0x3f7a34, 0.9f));
    const TextStyle label{7, kWhite, true, Align::Centre, rgb(0, 0.7f)};
    if (layout == 1) {
        const float middle = screen.centre().x;
        // Just the left half is tinted, so that the two touch areas can be told apart on either
        // side of the dashed line.
        c.fillRect({screen.x, screen.y, screen.w / 2, screen.h}, rgb(0x3fa7ff, 0.16f));
        for (float y = screen.y + 3; y < screen.y + screen.h; y += 7) c.fillRect({middle - 0.6f, y, 1.2f, 4}, withAlpha(kWhite, 0.5f));
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 centre{middle + side * screen.w / 4, screen.centre().y - 6};
            c.fillCircle(centre, 15, rgb(0x0e1218, 0.55f));
            c.strokeCircle(centre, 15, 1.5f, withAlpha(kWhite, 0.85f));
            c.fillPolygon(triangle({centre.x + side, centre.y}, 14, side < 0 ? Pointing::Left : Pointing::Right), kWhite);
            c.text(side < 0 ? "TOUCH TO STEER LEFT" : "TOUCH TO STEER RIGHT", {centre.x, centre.y + 27}, label);
        }
    } else {
        // Positions on the 480-point race screen; layout 3 is the mirror of layout 2.
        struct Control {
            // The middle of the control on the 480-wide race screen, scaled later to the 256-wide
            // miniature: 80 becomes 22 + 80 * 256 / 480, about 64.7. An unset `arrow` means the
            // control shows a square instead of a triangle.
            float raceX;
            Color color;
            std::optional<Pointing> arrow;
            const char* name;
        };
        std::array<Control, 4> controls = {{{80, rgb(0xd8413a), std::nullopt, "BRAKE"},
                                            {170, rgb(0x2fae4e), Pointing::Up, "GO"},
                                            {310, rgb(0x3a78d8), Pointing::Left, "LEFT"},
                                            {400, rgb(0x3a78d8), Pointing::Right, "RIGHT"}}};
        // The pairs change sides but keep their inner order: brake stays left of go, and left
        // stays left of right. The indices rely on the order of the array above.
        if (layout == 3) {
            controls[0].raceX = 310;
            controls[1].raceX = 400;
            controls[2].raceX = 80;
            controls[3].raceX = 170;
        }
        for (const Control& control : controls) {
            const float x = screen.x + control.raceX * screen.w / 480;
            // Controls start at y 76 and are 64 high, while the miniature screen ends at 130, so
            // the clip cuts them off and they seem to rise from its lower edge. The gradient below
            // spans 54, the part that stays in view.
            const Rect shape{x - 19, screen.y + 42, 38, 64};
            c.shadowRoundedRect(shape.moved(0, 1), 7, 2, rgb(0, 0.5f));
            c.fillRoundedRect(shape, 7, Paint::vertical(shape.y, shape.y + 54, mix(control.color, kWhite, 0.25f),
                                                        mix(control.color, rgb(0), 0.25f)));
            c.strokeRoundedRect(shape, 7, 1, withAlpha(kWhite, 0.6f));
            const Vec2 icon{x, shape.y + 20};
            if (control.arrow) c.fillPolygon(triangle(icon, 16, *control.arrow), kWhite);
            else c.fillRoundedRect({icon.x - 7, icon.y - 7, 14, 14}, 2, kWhite);
            c.text(control.name, {x, screen.y + 30}, label);
        }
    }
    c.clearClip();
    c.strokeRoundedRect(screen, 8, 1.2f, rgb(0x6a7590));
    const char* captions[] = {"Touch the left or right half of the screen to steer. The car accelerates by itself.",
                              "Brake and go at the left, steering at the right.",
                              "Steering at the left, brake and go at the right."};
    const TextStyle caption{8.5f, kSoftText, false, Align::Centre, std::nullopt};
    c.text(captions[layout - 1], {150, 148}, fitted(c, captions[layout - 1], caption, 270));
    return c;
}

// ---------------------------------------------------------------------------------------
// Splash and consent

Canvas launchPicture() {
    Canvas c(256, 160);
    // Fades into the black of the splash all round, so the picture has no visible edge.
    c.fill(Paint::radial({128, 80}, 80, {{0, rgb(0x2a3446)}, {0.6f, rgb(0x141a24, 0.7f)}, {1, rgb(0, 0)}}));
    // Track and infield share the centre (128, 104), and the infield is painted second to leave a
    // ring. The ring is 38 wide at the sides but 17 at top and bottom, which makes the oval look
    // tilted away from the viewer.
    Points oval;
    for (int i = 0; i < 96; ++i) {
        const float a = i * 2 * kPi / 96;
        oval.push_back({128 + 110 * std::cos(a), 104 + 34 * std::sin(a)});
    }
    c.fillPolygon(oval, rgb(0x6b4528, 0.55f));
    Points infield;
    for (int i = 0; i < 96; ++i) {
        const float a = i * 2 * kPi / 96;
        infield.push_back({128 + 72 * std::cos(a), 104 + 17 * std::sin(a)});
    }
    c.fillPolygon(infield, rgb(0x10141b, 0.95f));
    // As in the menu's backdrop, the embers depend on the fixed seed and on the order of the
    // calls: x, y, radius, then the core's alpha in the last line of the loop. The logo is drawn
    // afterwards so that no ember covers its letters.
    SeededRandom random(17);
    for (int i = 0; i < 30; ++i) {
        const Vec2 p{20 + random.unit() * 216, 20 + random.unit() * 120};
        const float r = 0.5f + random.unit() * 1.3f;
        c.fillCircle(p, r * 3, Paint::radial(p, r * 3, {{0, rgb(0xff7a2a, 0.25f)}, {1, rgb(0xff7a2a, 0)}}));
        c.fillCircle(p, r, rgb(0xffb36b, 0.4f + random.unit() * 0.4f));
    }
    drawLogo(c, 128, 58, 25, true);
    return c;
}

Canvas consentPanel() {
    Canvas c(360, 220);
    const Rect card{3, 2, 354, 214};
    drawCard(c, card, {.radius = 16, .shadowBlur = 4, .shadow = rgb(0, 0.7f)});
    c.text("YOUR PRIVACY", {345, 28}, {15, kWhite, true, Align::Right, kShadow});
    // The line fades out to the left and is strongest at x 345, where the right-aligned title
    // ends.
    c.fillRect({220, 42, 125, 2}, Paint::linear({220, 0}, {345, 0}, {{0, withAlpha(kAccent, 0)}, {1, kAccent}}));
    // The text speaks of tapping Accept and of the privacy policy, whose buttons are separate
    // pictures made in addMenusRecipes. Their labels and this wording have to be changed together.
    const std::string message =
        "Cindertrack 2 is free to play because it shows ads. Our advertising partner may use an identifier of "
        "this device and information about how you use the game to choose the ads you see and to measure them. "
        "By tapping Accept you agree to this. Our privacy policy tells you more about the data and your choices.";
    const TextStyle body{9, rgb(0xd7dde8), false, Align::Left, std::nullopt};
    paragraph(c, message, body, {20, 66}, 320, 13);
    return c;
}

// ---------------------------------------------------------------------------------------

Icon iconOf(void (*draw)(Canvas&, Vec2, float, Color), Color color = kWhite) {
    // Fits a drawing function with a colour to the three-argument Icon. The function pointer and
    // the colour are captured by value, so the icon can be used after this call has returned. The
    // size is passed on unchanged, which suits functions that expect a full size.
    return [draw, color](Canvas& c, Vec2 centre, float size) { draw(c, centre, size, color); };
}

Icon radiusIcon(void (*draw)(Canvas&, Vec2, float, Color), float share = 0.5f) {
    // For functions that expect a radius: a share of 0.5 turns an icon size of 28 into a radius of
    // 14. Going through iconOf, the same function would draw at twice the intended size.
    return [draw, share](Canvas& c, Vec2 centre, float size) { draw(c, centre, size * share, kWhite); };
}

Icon starIcon() {
    return [](Canvas& c, Vec2 centre, float size) { c.fillPolygon(regularStar(centre, size / 2, size / 4.6f), rgb(0xffd35a)); };
}

Icon padlockIcon() {
    return [](Canvas& c, Vec2 centre, float size) { drawPadlock(c, centre, size, rgb(0xfff1c4)); };
}

Canvas roundStepButton(bool plus) {
    Canvas c(38, 38);
    // A corner radius of 17 on a 38 x 38 picture rounds the face almost to a circle.
    const Rect face = drawButtonBody(c, plus ? kGreen : kRed, 17);
    plusMinusIcon(plus)(c, face.centre(), 15);
    return c;
}

// One or two arrows: the race-number screen steps by 1 or 10 with them, the race lists page
// by one or to the end, so the pictures say "a little" or "a lot" in a direction, not a number.
Canvas stepArrowButton(bool up, bool twice) {
    // The arrows are characters of the label, not drawn shapes, so the font in use must contain
    // both triangles. Doubling the string is what makes the two-arrow picture.
    const std::string arrow = up ? "\u25B2" : "\u25BC";
    return labelButton(64, 46, twice ? arrow + arrow : arrow, up ? kGreen : kRed, {}, {17});
}

}  // namespace

// Pairs each picture's path with a function that draws it. These functions may run after this one
// has returned, so the lambdas copy what they need, such as the loop counters; a reference to a
// local would be left dangling.
void addMenusRecipes(std::vector<AssetRecipe>& r) {
    // Splash and consent notice.
    r.push_back(png("Launch.png", launchPicture));
    r.push_back(png("consent/bg.png", consentPanel));
    r.push_back(png("consent/privacy.png", [] { return labelButton(120, 30, "PRIVACY POLICY", kSlate); }));
    r.push_back(png("consent/accept.png", [] { return labelButton(120, 36, "ACCEPT", kAccent); }));

    // Main menu and its options panel.
    r.push_back(png("images/menubg.png", menuBackdrop));
    r.push_back(png("images/title.png", gameLogo));
    r.push_back(png("images/butchampionship.png",
                    [] { return labelButton(170, 40, "CHAMPIONSHIP", kGold, iconOf(drawTrophy)); }));
    r.push_back(png("images/butsinglerace.png", [] { return labelButton(170, 40, "SINGLE RACE", kAccent, flagIcon()); }));
    r.push_back(png("images/butmulti.png", [] { return labelButton(170, 40, "ONLINE RACE", kBlue, radiusIcon(drawGlobe)); }));
    r.push_back(png("images/butshop.png", [] { return labelButton(82, 34, "SHOP", kSlate, {}, {12.5f}); }));
    r.push_back(png("images/butsettings.png", [] { return labelButton(82, 34, "OPTIONS", kSlate, {}, {12.5f}); }));
    r.push_back(png("images/butmore.png", [] { return iconTile(48, 48, "MORE", kSlate, iconOf(drawGrid), 0.4f); }));
    r.push_back(png("images/butrate.png", [] { return iconTile(48, 48, "RATE", kSlate, starIcon(), 0.5f); }));
    r.push_back(png("images/butinfo.png", [] { return iconTile(48, 48, "INFO", kSlate, iconOf(drawInfo), 0.45f); }));
    // The sound, vibration and camera buttons and "images/butcontinue.png" are the race's pause
    // panel pictures; the other options buttons match them.
    const std::array<const char*, 3> difficulties = {"DIFFICULTY: EASY", "DIFFICULTY: MEDIUM", "DIFFICULTY: HARD"};
    // The level in the file name counts from 1 and the array from 0, hence the subtraction. The
    // lambda copies the array of pointers, and the labels they point to are literals that last as
    // long as the program.
    for (int level = 1; level <= 3; ++level)
        r.push_back(png("images/butdif" + std::to_string(level) + ".png",
                        // Smaller letters, so that the longest label keeps clear of the button's edges.
                        [=] { return optionButton(difficulties[static_cast<size_t>(level - 1)], 12.5f); }));
    r.push_back(png("images/butcarnumber2.png", [] { return optionButton("RACE NUMBER"); }));
    r.push_back(png("images/butconfig.png", [] { return optionButton("CONTROLS"); }));
    r.push_back(png("images/butkeys.png", [] { return labelButton(90, 34, "KEYS", kSlate, {}, {12.5f}); }));
    r.push_back(png("images/butdefaults.png", [] { return labelButton(90, 34, "DEFAULTS", kSlate, {}, {11}); }));
    r.push_back(png("images/butmoreoptions.png", [] { return optionButton("SOUND & SCREEN"); }));

    // The second options page: volumes and the window's switches.
    r.push_back(png("images/musicvolume.png", [] { return darkLabel(170, 22, "MUSIC VOLUME", 12); }));
    r.push_back(png("images/effectsvolume.png", [] { return darkLabel(170, 22, "EFFECTS VOLUME", 12); }));
    // The two screen pictures and the two vsync ones come from the same function and have the same
    // size, so one can take the other's place on the page without moving anything.
    r.push_back(png("images/butfullscreen.png", [] { return optionButton("SCREEN: FULL"); }));
    r.push_back(png("images/butwindowed.png", [] { return optionButton("SCREEN: WINDOW"); }));
    r.push_back(png("images/butvsyncon.png", [] { return optionButton("VSYNC: ON"); }));
    r.push_back(png("images/butvsyncoff.png", [] { return optionButton("VSYNC: OFF"); }));

    // Titles.
    const std::array<std::pair<const char*, const char*>, 8> titles = {{
        {"images/titleselectcar.png", "SELECT CAR"},
        {"images/titleshop.png", "CAR SHOP"},
        {"images/titlespeedway.png", "SELECT TRACK"},
        {"images/titleracesettings.png", "RACE SETTINGS"},
        {"images/titlenumber.png", "RACE NUMBER"},
        {"images/titleconfig.png", "CONTROL LAYOUT"},
        {"images/titlekeys.png", "KEYS AND PAD"},
        {"images/titlemoreoptions.png", "SOUND & SCREEN"},
    }};
    // The pointer is copied into the lambda under its own name, because `titles` is a local array
    // and is gone once this function returns. The literal it points to remains.
    for (const auto& [path, text] : titles) r.push_back(png(path, [text = text] { return menuTitle(text); }));

    // Garage. The light panel and the back button serve the results screen as well.
    r.push_back(png("images/carbg2.png", [] { return lightPanel(300, 170, 12); }));
    r.push_back(png("images/butback.png", [] { return labelButton(90, 34, "BACK", kSlate, chevronIcon(false)); }));
    r.push_back(png("images/carbg.png", [] { return lightPanel(160, 160, 10); }));
    const std::array<std::pair<const char*, const char*>, 4> plates = {{
        {"images/midgets.png", "MIDGETS"},
        {"images/modifieds.png", "MODIFIEDS"},
        {"images/latemodels.png", "LATE MODELS"},
        {"images/sprintcars.png", "SPRINT CARS"},
    }};
    for (const auto& [path, name] : plates) r.push_back(png(path, [name = name] { return classPlate(name); }));
    r.push_back(png("images/speedtext.png", ratingNames));
    r.push_back(png("images/padlock.png", padlockPicture));
    r.push_back(png("images/butleft.png", [] { return arrowButton(false); }));
    r.push_back(png("images/butright.png", [] { return arrowButton(true); }));
    r.push_back(png("images/butunlock.png", [] { return labelButton(180, 60, "UNLOCK", kGold, padlockIcon(), {18}); }));

    // Track selection.
    for (int track = 1; track <= race::kTrackCount; ++track)
        r.push_back(png("images/track" + std::to_string(track) + "/track.png", [track] { return trackPicture(track); }));

    // Race settings.
    r.push_back(png("images/nolaps.png", [] { return darkLabel(170, 22, "NUMBER OF LAPS", 12); }));
    r.push_back(png("images/noopp.png", [] { return darkLabel(170, 22, "OPPONENTS", 12); }));
    r.push_back(png("images/butdown.png", [] { return roundStepButton(false); }));
    r.push_back(png("images/butup.png", [] { return roundStepButton(true); }));
    // The engine takes a full size and the tyre a radius, hence the two adapters. Through iconOf
    // the tyre would get radius 28 and cover the card's disc, which has radius 21.
    r.push_back(png("images/engine.png", [] { return upgradeCard("ENGINE UPGRADE", "+10 speed, one race", iconOf(drawEngine)); }));
    r.push_back(png("images/tyre.png", [] { return upgradeCard("TYRE UPGRADE", "+10 handling, one race", radiusIcon(drawTyre)); }));
    r.push_back(png("images/butbuynow.png", [] { return labelButton(66, 30, "BUY NOW", kGreen, {}, {10}); }));
    r.push_back(png("images/butstartrace.png", [] { return labelButton(140, 38, "START RACE", kAccent, flagIcon()); }));

    // Race number and control layout.
    r.push_back(png("images/butdown1.png", [] { return stepArrowButton(false, false); }));
    r.push_back(png("images/butup1.png", [] { return stepArrowButton(true, false); }));
    r.push_back(png("images/butdown2.png", [] { return stepArrowButton(false, true); }));
    r.push_back(png("images/butup2.png", [] { return stepArrowButton(true, true); }));
    for (int layout = 1; layout <= 3; ++layout)
        r.push_back(png("images/config" + std::to_string(layout) + ".png", [layout] { return layoutCard(layout); }));
}

}  // namespace ct2assets
