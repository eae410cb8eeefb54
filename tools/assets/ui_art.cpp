/*
 * Paints the interface's pictures back to front: shadow first, then a gradient body, a gloss or
 * chequer clipped to its rounded outline, a light rim, and last the icon and letters. The button
 * makers share one body and place their content relative to the face it returns, not to the
 * canvas. Text is measured and shrunk before it is placed, so centring and underlines follow the
 * size really drawn. Icons are closures that take a centre and a size, which lets one drawing
 * serve several pictures.
 */
#include "ui_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace ct2assets {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// Nothing is drawn while the recipe is being made: draw is stored in it and runs afresh each time
// the recipe is asked for its file. Whatever draw captures by reference must therefore outlive the
// recipe.
AssetRecipe png(std::string path, std::function<Canvas()> draw) {
    return {std::move(path), [draw = std::move(draw)](const std::filesystem::path& file) { draw().savePng(file); }};
}

// ---------------------------------------------------------------------------------------
// Text

TextStyle fitted(const Canvas& c, std::string_view text, TextStyle style, float maxWidth) {
    while (style.size > 5 && c.textWidth(text, style) > maxWidth) style.size -= 0.25f;
    // The size may have run down to about 5 with the text still too wide, so a fit is not
    // guaranteed. A style that starts at 5 or less comes back unchanged.
    return style;
}

// Greedy: a word joins the current line if the two still fit with a space between, otherwise it
// starts the next. Runs of spaces collapse to one, only the space character separates words, and
// empty text gives no lines.
std::vector<std::string> wrapped(const Canvas& c, std::string_view text, const TextStyle& style, float width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        std::string tryLine = line.empty() ? word : line + " " + word;
        // Without the test for an empty line, a word wider than the whole width would push an
        // empty line first. As it is, such a word stands on its own line and overhangs.
        if (!line.empty() && c.textWidth(tryLine, style) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = tryLine;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ') flushWord();
        else word += ch;
    }
    // The last word has no space after it, so the loop leaves it pending.
    flushWord();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The height is not limited: three lines from y 20 with a lineHeight of 10 go to 20, 30 and 40,
// and the caller has to leave that room.
void paragraph(Canvas& c, std::string_view text, const TextStyle& style, Vec2 topLeft, float width, float lineHeight) {
    float y = topLeft.y;
    for (const std::string& line : wrapped(c, text, style, width)) {
        c.text(line, {topLeft.x, y}, style);
        y += lineHeight;
    }
}

// ---------------------------------------------------------------------------------------
// Shapes and icons

Points regularStar(Vec2 centre, float outer, float inner) {
    Points points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y grows downwards, and turns 36 degrees a step; even steps are
        // the five tips, odd ones the notches between them.
        const float angle = -kPi / 2 + i * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

// The tip lies half the size from the centre and the base only 0.8 of that behind it: at size 10,
// 5 ahead and 4 back, with a base 10 long.
Points triangle(Vec2 c, float size, Pointing direction) {
    const float h = size / 2;
    switch (direction) {
    case Pointing::Left: return {{c.x - h, c.y}, {c.x + h * 0.8f, c.y - h}, {c.x + h * 0.8f, c.y + h}};
    case Pointing::Right: return {{c.x + h, c.y}, {c.x - h * 0.8f, c.y + h}, {c.x - h * 0.8f, c.y - h}};
    case Pointing::Up: return {{c.x, c.y - h}, {c.x + h, c.y + h * 0.8f}, {c.x - h, c.y + h * 0.8f}};
    case Pointing::Down: break;
    }
    return {{c.x, c.y + h}, {c.x - h, c.y - h * 0.8f}, {c.x + h, c.y - h * 0.8f}};
}

// s mirrors the x offsets, so both directions share one outline. Pointing right at size 10 and
// thickness 2, w is 3.2: the arms start from -3.2 to -1.2 and the point runs from 2.2 to 4.2,
// which keeps the stroke 2 wide measured horizontally.
Points chevron(Vec2 c, float size, bool right, float thickness) {
    const float s = right ? 1.0f : -1.0f, h = size / 2, w = size * 0.32f;
    return {{c.x - s * w, c.y - h},
            {c.x - s * w + s * thickness, c.y - h},
            {c.x + s * w + s * thickness * 0.5f, c.y},
            {c.x - s * w + s * thickness, c.y + h},
            {c.x - s * w, c.y + h},
            {c.x + s * w - s * thickness * 0.5f, c.y}};
}

// (nx, ny) is the line's normal, half the width long. From (0,0) to (10,0) at width 2 it is (0,1),
// giving corners at y 1 and -1. The two ends must differ, because their distance is a divisor.
Points bar(Vec2 a, Vec2 b, float width) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

void drawFlag(Canvas& c, Vec2 topLeft, float w, float h) {
    // The pole starts 1.2 left of the flag and is 1.4 wide, so it runs 0.2 under the cloth and
    // leaves no gap.
    c.fillRect({topLeft.x - 1.2f, topLeft.y - 1, 1.4f, h * 1.7f}, kWhite);
    // Each cell is drawn 0.05 larger than its share, so neighbours overlap instead of showing
    // hairlines between them.
    const int cols = 5, rows = 3;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
            c.fillRect({topLeft.x + i * w / cols, topLeft.y + j * h / rows, w / cols + 0.05f, h / rows + 0.05f},
                       (i + j) % 2 == 0 ? kWhite : rgb(0x111111));
}

// The parts overlap so that they merge into one silhouette; a translucent colour would show the
// overlaps. Height is exactly size, but the handles reach 1.09 half-sizes to either side, slightly
// beyond it.
void drawTrophy(Canvas& c, Vec2 centre, float size, Color color) {
    const float s = size / 2;
    c.fillPolygon(Points{{centre.x - s * 0.7f, centre.y - s}, {centre.x + s * 0.7f, centre.y - s},
                         {centre.x + s * 0.5f, centre.y + s * 0.05f}, {centre.x - s * 0.5f, centre.y + s * 0.05f}},
                  color);
    c.fillCircle({centre.x, centre.y - s * 0.05f}, s * 0.5f, color);
    c.strokeCircle({centre.x - s * 0.72f, centre.y - s * 0.55f}, s * 0.3f, s * 0.14f, color);
    c.strokeCircle({centre.x + s * 0.72f, centre.y - s * 0.55f}, s * 0.3f, s * 0.14f, color);
    c.fillRect({centre.x - s * 0.12f, centre.y + s * 0.3f, s * 0.24f, s * 0.4f}, color);
    c.fillRoundedRect({centre.x - s * 0.5f, centre.y + s * 0.68f, s, s * 0.32f}, s * 0.08f, color);
}

Icon flagIcon() {
    return [](Canvas& c, Vec2 centre, float size) {
        drawFlag(c, {centre.x - size * 0.45f, centre.y - size * 0.35f}, size * 0.9f, size * 0.55f);
    };
}

Icon chevronIcon(bool right) {
    return [right](Canvas& c, Vec2 centre, float size) {
        c.fillPolygon(chevron(centre, size * 0.8f, right, size * 0.2f), kWhite);
    };
}

Icon plusMinusIcon(bool plus) {
    return [plus](Canvas& c, Vec2 centre, float size) {
        const float t = size * 0.2f;
        c.fillRoundedRect({centre.x - size / 2, centre.y - t / 2, size, t}, t / 3, kWhite);
        if (plus) c.fillRoundedRect({centre.x - t / 2, centre.y - size / 2, t, size}, t / 3, kWhite);
    };
}

// Squares are drawn whole as long as they start inside r, so the last may overhang: a width of 12
// with squares of 5 is covered to 15. Callers that need a sharp edge clip first. square must be
// above zero or the loops would not end.
void chequerStrip(Canvas& c, Rect r, float square, float alpha) {
    for (int i = 0; i * square < r.w; ++i)
        for (int row = 0; row * square < r.h; ++row)
            if ((i + row) % 2 == 0)
                c.fillRect({r.x + i * square, r.y + row * square, square, square}, withAlpha(kWhite, alpha));
}

// ---------------------------------------------------------------------------------------
// Buttons

Rect drawButtonBody(Canvas& c, Color base, float radius) {
    // The inset leaves room for the shadow: a 120 x 40 canvas gets a face of 117 x 36.5, with 1.5
    // free at the sides and 2.5 below.
    const Rect face{1.5f, 1, c.width() - 3, c.height() - 3.5f};
    c.shadowRoundedRect(face.moved(0, 1.5f), radius, 1.5f, kShadow);
    c.fillRoundedRect(face, radius,
                      Paint::vertical(face.y, face.y + face.h, mix(base, kWhite, 0.22f), mix(base, rgb(0), 0.28f)));
    // Keeps the gloss inside the rounded corners. The clip is cleared before the rim, so neither
    // the rim nor what callers add later is cut.
    c.clipTo(face, radius);
    c.fillRect({face.x, face.y, face.w, face.h * 0.45f},
               Paint::vertical(face.y, face.y + face.h * 0.45f, withAlpha(kWhite, 0.16f), withAlpha(kWhite, 0.02f)));
    c.clearClip();
    c.strokeRoundedRect(face, radius, 1, withAlpha(kWhite, 0.45f));
    return face;
}

Canvas labelButton(float w, float h, std::string_view label, Color base, const Icon& icon, ButtonText text) {
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    const Rect face = drawButtonBody(c, base, std::min(h * 0.3f, 10.0f));
    const float iconSize = icon ? face.h * 0.55f : 0, gap = icon ? text.gap : 0;
    if (label.empty()) {
        if (icon) icon(c, face.centre(), iconSize);
        return c;
    }
    TextStyle style{text.size > 0 ? text.size : std::min(face.h * 0.42f, 15.0f), kWhite, true, Align::Left, kShadow};
    // Only the label shrinks; the icon keeps its size. On a 120 x 40 button with an icon, 117 - 14
    // - 20.1 - 6 leaves the label about 77.
    style = fitted(c, label, style, face.w - text.margin - iconSize - gap);
    // Icon, gap and label are centred as one block. If that label measures 60, total is about 86
    // and left about 17, so the letters start near 43.
    const float total = iconSize + gap + c.textWidth(label, style);
    const float left = face.centre().x - total / 2;
    if (icon) icon(c, {left + iconSize / 2, face.centre().y}, iconSize);
    c.text(label, {left + iconSize + gap, face.centre().y}, style);
    return c;
}

Canvas iconTile(float w, float h, std::string_view caption, Color base, const Icon& icon, float iconShare) {
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    const Rect face = drawButtonBody(c, base, 9);
    // The icon is called without a test, so unlike in labelButton it must not be empty.
    icon(c, {face.centre().x, face.y + face.h * 0.42f}, face.h * iconShare);
    const TextStyle style = fitted(c, caption, {8, withAlpha(kWhite, 0.9f), true, Align::Centre, kShadow}, face.w - 6);
    c.text(caption, {face.centre().x, face.y + face.h - 8}, style);
    return c;
}

Canvas panelButton(float w, float h, Color tint, std::string_view label, float size) {
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    const Rect face{2, 2, w - 4, h - 5};
    c.shadowRoundedRect(face.moved(0, 2), 10, 3, rgb(0, 0.5f));
    c.fillRoundedRect(face, 10, Paint::vertical(face.y, face.y + face.h, mix(tint, kWhite, 0.25f), mix(tint, rgb(0), 0.35f)));
    c.strokeRoundedRect(face, 10, 1.5f, withAlpha(kWhite, 0.55f));
    c.text(label, {w / 2, h / 2}, fitted(c, label, {size, kWhite, true, Align::Centre, rgb(0, 0.6f)}, w - 16));
    return c;
}

// ---------------------------------------------------------------------------------------
// Panels, badges and labels

void drawCard(Canvas& c, Rect card, const CardLook& look) {
    c.shadowRoundedRect(card.moved(0, look.shadowDrop), look.radius, look.shadowBlur, look.shadow);
    c.fillRoundedRect(card, look.radius, Paint::vertical(card.y, card.y + card.h, look.top, look.bottom));
    // The clip follows the card, not the strip: a chequerHeight of 12 with squares of 5 paints
    // three full rows, 15 deep.
    if (look.chequerHeight > 0) {
        c.clipTo(card, look.radius);
        chequerStrip(c, {card.x, card.y, card.w, look.chequerHeight}, look.chequerSquare, look.chequerAlpha);
        c.clearClip();
    }
    c.strokeRoundedRect(card, look.radius, look.rimWidth, look.rim);
}

void drawRoundBadge(Canvas& c, Vec2 centre, float radius, Color base, const BadgeLook& look) {
    c.shadowCircle({centre.x, centre.y + look.shadowDrop}, radius, look.shadowBlur, kShadow);
    c.fillCircle(centre, radius, Paint::vertical(centre.y - radius, centre.y + radius, mix(base, kWhite, 0.2f),
                                                 mix(base, rgb(0), 0.25f)));
    c.strokeCircle(centre, radius, look.rimWidth, withAlpha(kWhite, look.rimAlpha));
}

Paint polished(const Metal& m, float left, float right) {
    // Only x varies, so the sheen runs sideways. From 4 to 46, as on the place badge, the
    // highlight falls at 16.6.
    return Paint::linear({left, 0}, {right, 0}, {{0, m.mid}, {0.3f, m.light}, {0.6f, m.mid}, {1, m.dark}});
}

Canvas placeBadge(int place) {
    Canvas c(50, 50);
    const Vec2 centre{25, 25};
    c.shadowCircle({25, 26.5f}, 21, 2.5f, rgb(0, 0.5f));
    c.fillCircle(centre, 21, polished({rgb(0xe8edf3), rgb(0xa9b4c2), rgb(0x5d6878)}, 4, 46));
    c.fillCircle(centre, 17.5f, Paint::vertical(7, 43, rgb(0x2f4a7a), rgb(0x15233d)));
    c.strokeCircle(centre, 17.5f, 0.8f, withAlpha(kWhite, 0.35f));
    const std::string label = std::to_string(place);
    c.text(label, centre, fitted(c, label, {19, kWhite, true, Align::Centre, rgb(0, 0.6f)}, 28));
    return c;
}

void underline(Canvas& c, float centreX, float y, float w, float thickness) {
    // The ends are the accent at zero alpha, so the fade keeps its hue; the middle 60 percent is
    // solid.
    c.fillRect({centreX - w / 2, y, w, thickness},
               Paint::linear({centreX - w / 2, 0}, {centreX + w / 2, 0},
                             {{0, withAlpha(kAccent, 0)}, {0.2f, kAccent}, {0.8f, kAccent}, {1, withAlpha(kAccent, 0)}}));
}

Canvas titlePicture(int w, int h, std::string_view text, const TitleLayout& layout) {
    Canvas c(w, h);
    const TextStyle style = fitted(c, text, {h * 0.5f, kWhite, true, Align::Centre, rgb(0, 0.6f)}, w - layout.margin);
    c.text(text, {w / 2.0f, layout.textY}, style);
    // Measured with the fitted style, so the line is as long as the letters drawn.
    underline(c, w / 2.0f, layout.lineY, c.textWidth(text, style), 2.5f);
    return c;
}

Canvas menuTitle(std::string_view text) { return titlePicture(240, 48, text, {.textY = 21, .lineY = 38, .margin = 14}); }

Canvas darkLabel(int w, int h, std::string_view text, float size, Align align) {
    Canvas c(w, h);
    const float x = align == Align::Centre ? w / 2.0f : align == Align::Left ? 2.0f : w - 2.0f;
    c.text(text, {x, h / 2.0f}, fitted(c, text, {size, kInk, true, align, std::nullopt}, w - 4.0f));
    return c;
}

}  // namespace ct2assets
