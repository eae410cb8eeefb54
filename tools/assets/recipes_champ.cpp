// Pictures of the championship screens: titles and buttons, the lap counters' labels, the
// event screen's headings and track numbers, the backings of the standings, the final's banner
// and the place badges for 11th and 12th that only the final standings reach.

#include <array>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "asset_recipe.h"
#include "painter.h"

namespace ct2assets {
namespace {

constexpr Color kWhite = rgb(0xffffff);
constexpr Color kInk = rgb(0x1b1f27);
constexpr Color kAccent = rgb(0xf05a28);  // the game's orange-red racing accent
constexpr Color kSlate = rgb(0x2e3747);
constexpr Color kGold = rgb(0xe0a21a);
constexpr Color kShadow = rgb(0, 0.55f);
constexpr Color kCaption = rgb(0xc9d1e0);

TextStyle fitted(const Canvas& c, std::string_view text, TextStyle style, float maxWidth) {
    while (style.size > 5 && c.textWidth(text, style) > maxWidth) style.size -= 0.25f;
    return style;
}

// An accent line that fades out at both ends, under a title or a heading.
void underline(Canvas& c, float centreX, float y, float w, float thickness) {
    c.fillRect({centreX - w / 2, y, w, thickness},
               Paint::linear({centreX - w / 2, 0}, {centreX + w / 2, 0},
                             {{0, withAlpha(kAccent, 0)}, {0.2f, kAccent}, {0.8f, kAccent}, {1, withAlpha(kAccent, 0)}}));
}

// A screen title in the menus' manner: big white letters over an accent line.
Canvas titlePicture(int w, int h, std::string_view text) {
    Canvas c(w, h);
    const TextStyle style = fitted(c, text, {h * 0.5f, kWhite, true, Align::Centre, rgb(0, 0.6f)}, w - 12.0f);
    c.text(text, {w / 2.0f, h * 0.44f}, style);
    underline(c, w / 2.0f, h * 0.8f, c.textWidth(text, style), 2.5f);
    return c;
}

// The glossy body every button of the game has; returns its face.
Rect buttonBody(Canvas& c, Color base, float radius) {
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

using Icon = std::function<void(Canvas&, Vec2 centre, float size)>;

// A button with a label and an optional icon left of it, the pair centred together.
Canvas labelButton(int w, int h, std::string_view label, Color base, const Icon& icon = {}) {
    Canvas c(w, h);
    const Rect face = buttonBody(c, base, std::min(h * 0.3f, 10.0f));
    const float iconSize = icon ? face.h * 0.55f : 0, gap = icon ? 7 : 0;
    TextStyle style{std::min(face.h * 0.4f, 16.0f), kWhite, true, Align::Left, kShadow};
    style = fitted(c, label, style, face.w - 16 - iconSize - gap);
    const float left = face.centre().x - (iconSize + gap + c.textWidth(label, style)) / 2;
    if (icon) icon(c, {left + iconSize / 2, face.centre().y}, iconSize);
    c.text(label, {left + iconSize + gap, face.centre().y}, style);
    return c;
}

void trophyIcon(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    const Color gold = rgb(0xfff1c4);
    c.fillPolygon(std::array<Vec2, 4>{{{centre.x - s * 0.7f, centre.y - s},
                                       {centre.x + s * 0.7f, centre.y - s},
                                       {centre.x + s * 0.5f, centre.y + s * 0.05f},
                                       {centre.x - s * 0.5f, centre.y + s * 0.05f}}},
                  gold);
    c.fillCircle({centre.x, centre.y - s * 0.05f}, s * 0.5f, gold);
    c.strokeCircle({centre.x - s * 0.72f, centre.y - s * 0.55f}, s * 0.3f, s * 0.14f, gold);
    c.strokeCircle({centre.x + s * 0.72f, centre.y - s * 0.55f}, s * 0.3f, s * 0.14f, gold);
    c.fillRect({centre.x - s * 0.12f, centre.y + s * 0.3f, s * 0.24f, s * 0.4f}, gold);
    c.fillRoundedRect({centre.x - s * 0.5f, centre.y + s * 0.68f, s, s * 0.32f}, s * 0.08f, gold);
}

void playIcon(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    c.fillPolygon(std::array<Vec2, 3>{{{centre.x - s * 0.6f, centre.y - s * 0.8f},
                                       {centre.x + s * 0.8f, centre.y},
                                       {centre.x - s * 0.6f, centre.y + s * 0.8f}}},
                  kWhite);
}

void listIcon(Canvas& c, Vec2 centre, float size) {
    const float s = size / 2;
    for (int row = 0; row < 3; ++row) {
        const float y = centre.y - s * 0.7f + row * s * 0.7f;
        c.fillCircle({centre.x - s * 0.75f, y}, s * 0.14f, kWhite);
        c.fillRoundedRect({centre.x - s * 0.45f, y - s * 0.12f, s * 1.3f, s * 0.24f}, s * 0.1f, kWhite);
    }
}

// Dark letters on the light lap-counter panel.
Canvas darkLabel(int w, int h, std::string_view text) {
    Canvas c(w, h);
    c.text(text, {w / 2.0f, h / 2.0f}, fitted(c, text, {12, kInk, true, Align::Centre, std::nullopt}, w - 4.0f));
    return c;
}

// A slate name plate with an accent foot, over the dark backdrop.
Canvas plate(int w, int h, std::string_view text, Color foot = kAccent) {
    Canvas c(w, h);
    const Rect r{1, 1, w - 2.0f, h - 3.0f};
    c.shadowRoundedRect(r.moved(0, 1), 5, 1.5f, kShadow);
    c.fillRoundedRect(r, 5, Paint::vertical(r.y, r.y + r.h, mix(kSlate, kWhite, 0.12f), mix(kSlate, rgb(0), 0.3f)));
    c.fillRect({r.x + 6, r.y + r.h - 2.5f, r.w - 12, 1.5f}, foot);
    c.strokeRoundedRect(r, 5, 0.8f, withAlpha(kWhite, 0.3f));
    c.text(text, {w / 2.0f, h / 2.0f - 0.5f}, fitted(c, text, {h * 0.5f, kWhite, true, Align::Centre, kShadow}, w - 12.0f));
    return c;
}

// A heading for a column of the dark results panel.
Canvas columnHeading(int w, int h, std::string_view text) {
    Canvas c(w, h);
    const TextStyle style = fitted(c, text, {h * 0.55f, kWhite, true, Align::Centre, kShadow}, w - 6.0f);
    c.text(text, {w / 2.0f, h * 0.42f}, style);
    underline(c, w / 2.0f, h * 0.8f, c.textWidth(text, style) + 10, 1.5f);
    return c;
}

// One or two lines of light caption text over the dark backdrop.
Canvas caption(int w, int h, std::string_view text) {
    Canvas c(w, h);
    c.text(text, {w / 2.0f, h / 2.0f}, fitted(c, text, {10, kCaption, true, Align::Centre, kShadow}, w - 6.0f));
    return c;
}

// The number of a track as a round badge, for the event screen.
Canvas trackNumber(int track) {
    Canvas c(40, 40);
    const Vec2 centre{20, 20};
    c.shadowCircle({20, 21.5f}, 17.5f, 2, kShadow);
    c.fillCircle(centre, 17.5f, Paint::vertical(2.5f, 37.5f, mix(kAccent, kWhite, 0.2f), mix(kAccent, rgb(0), 0.25f)));
    c.strokeCircle(centre, 17.5f, 1.2f, withAlpha(kWhite, 0.75f));
    const std::string label = std::to_string(track);
    c.text(label, centre, fitted(c, label, {18, kWhite, true, Align::Centre, kShadow}, 26));
    return c;
}

// The card a car stands on in the standings and on the final; the player's has a gold rim.
Canvas carBacking(bool player) {
    Canvas c(120, 90);
    const Rect card{3, 2, 114, 84};
    c.shadowRoundedRect(card.moved(0, 2), 12, 3, rgb(0, 0.5f));
    const Color top = player ? rgb(0x4a3a16) : rgb(0x344056), bottom = player ? rgb(0x21190a) : rgb(0x151b26);
    c.fillRoundedRect(card, 12, Paint::vertical(card.y, card.y + card.h, top, bottom));
    c.fillCircle(card.centre(), 34, Paint::radial(card.centre(), 34, {{0, withAlpha(kWhite, 0.14f)}, {1, withAlpha(kWhite, 0)}}));
    c.strokeRoundedRect(card, 12, player ? 2.5f : 1.2f, player ? kGold : withAlpha(kWhite, 0.35f));
    return c;
}

Canvas completeBanner() {
    Canvas c(260, 30);
    const std::string text = "CHAMPIONSHIP COMPLETE";
    const TextStyle style = fitted(c, text, {15, rgb(0xffd35a), true, Align::Centre, kShadow}, 240);
    c.text(text, {130, 14}, style);
    for (float side : {-1.0f, 1.0f}) {
        const float x = 130 + side * (c.textWidth(text, style) / 2 + 10);
        c.fillCircle({x, 14}, 2.2f, kGold);
    }
    return c;
}

// 11th and 12th: the round badge of the results' places 4 to 10.
Canvas placeBadge(int place) {
    Canvas c(50, 50);
    const Vec2 centre{25, 25};
    c.shadowCircle({25, 26.5f}, 21, 2.5f, rgb(0, 0.5f));
    c.fillCircle(centre, 21, Paint::linear({4, 0}, {46, 0}, {{0, rgb(0xa9b4c2)}, {0.3f, rgb(0xe8edf3)}, {0.6f, rgb(0xa9b4c2)}, {1, rgb(0x5d6878)}}));
    c.fillCircle(centre, 17.5f, Paint::vertical(7, 43, rgb(0x2f4a7a), rgb(0x15233d)));
    c.strokeCircle(centre, 17.5f, 0.8f, withAlpha(kWhite, 0.35f));
    const std::string label = std::to_string(place);
    c.text(label, centre, fitted(c, label, {19, kWhite, true, Align::Centre, rgb(0, 0.6f)}, 28));
    return c;
}

AssetRecipe png(std::string path, std::function<Canvas()> draw) {
    return {std::move(path), [draw = std::move(draw)](const std::filesystem::path& file) { draw().savePng(file); }};
}

}  // namespace

void addChampRecipes(std::vector<AssetRecipe>& r) {
    // Titles: the menus' 240 x 48, the result screens' 200 x 40.
    r.push_back(png("images/titlechamp.png", [] { return titlePicture(240, 48, "CHAMPIONSHIP"); }));
    r.push_back(png("images/titlechampsettings.png", [] { return titlePicture(240, 48, "SEASON SETTINGS"); }));
    r.push_back(png("images/titleheatresult.png", [] { return titlePicture(200, 40, "HEAT RESULTS"); }));
    r.push_back(png("images/titleamainresult.png", [] { return titlePicture(200, 40, "A-MAIN RESULTS"); }));

    // Start screen and the event screen's buttons.
    r.push_back(png("images/butchamp1.png", [] { return labelButton(260, 56, "NEW CHAMPIONSHIP", kGold, trophyIcon); }));
    r.push_back(png("images/butchamp2.png", [] { return labelButton(260, 56, "CONTINUE CHAMPIONSHIP", kAccent, playIcon); }));
    r.push_back(png("images/butstandings.png", [] { return labelButton(120, 34, "STANDINGS", kSlate, listIcon); }));

    // Settings: the two lap counters.
    r.push_back(png("images/nolaps1.png", [] { return darkLabel(170, 22, "HEAT LAPS"); }));
    r.push_back(png("images/nolaps2.png", [] { return darkLabel(170, 22, "A-MAIN LAPS"); }));

    // Event screen.
    r.push_back(png("images/speedway.png", [] { return plate(130, 24, "SPEEDWAY"); }));
    for (int track = 1; track <= 10; ++track)
        r.push_back(png("images/" + std::to_string(track) + ".png", [track] { return trackNumber(track); }));
    r.push_back(png("images/heat1.png", [] { return plate(110, 24, "HEAT 1"); }));
    r.push_back(png("images/heat2.png", [] { return plate(110, 24, "HEAT 2", rgb(0x7a8496)); }));
    r.push_back(png("images/amain.png", [] { return plate(120, 24, "A-MAIN", kGold); }));
    r.push_back(png("images/heattext.png",
                    [] { return caption(280, 30, "You race heat 1. The top 4 of each heat start the A-Main."); }));
    r.push_back(png("images/maintext.png",
                    [] { return caption(280, 30, "The A-Main pays coins and championship points."); }));

    // Heat results: the headings of the two columns.
    r.push_back(png("images/heat1b.png", [] { return columnHeading(90, 22, "HEAT 1"); }));
    r.push_back(png("images/heat2b.png", [] { return columnHeading(90, 22, "HEAT 2"); }));

    // Standings and final.
    r.push_back(png("images/carbgc.png", [] { return carBacking(false); }));
    r.push_back(png("images/carbgc2.png", [] { return carBacking(true); }));
    r.push_back(png("images/complete.png", completeBanner));
    for (int place = 11; place <= 12; ++place)
        r.push_back(png("images/cup" + std::to_string(place) + ".png", [place] { return placeBadge(place); }));
}

}  // namespace ct2assets
