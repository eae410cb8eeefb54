// Pictures of the championship screens: titles and buttons, the lap counters' labels, the
// event screen's headings and track numbers, the backings of the standings, the final's banner
// and the place badges for 11th and 12th that only the final standings reach.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "race/race_rules.h"
#include "ui_art.h"

namespace ct2assets {
namespace {

// A screen title in the menus' manner, its letters and line placed in proportion to its height.
Canvas champTitle(int w, int h, std::string_view text) {
    return titlePicture(w, h, text, {.textY = h * 0.44f, .lineY = h * 0.8f, .margin = 12});
}

// The championship's buttons set their labels a little larger and looser than the menus'.
ButtonText champLabel(int h) { return {.size = std::min((h - 3.5f) * 0.4f, 16.0f), .gap = 7, .margin = 16}; }

void trophyIcon(Canvas& c, Vec2 centre, float size) { drawTrophy(c, centre, size, rgb(0xfff1c4)); }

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
    c.text(text, {w / 2.0f, h / 2.0f}, fitted(c, text, {10, kSoftText, true, Align::Centre, kShadow}, w - 6.0f));
    return c;
}

// The number of a track as a round badge, for the event screen.
Canvas trackNumber(int track) {
    Canvas c(40, 40);
    const Vec2 centre{20, 20};
    drawRoundBadge(c, centre, 17.5f, kAccent, {.rimAlpha = 0.75f});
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

}  // namespace

void addChampRecipes(std::vector<AssetRecipe>& r) {
    // Titles: the menus' 240 x 48, the result screens' 200 x 40.
    r.push_back(png("images/titlechamp.png", [] { return champTitle(240, 48, "CHAMPIONSHIP"); }));
    r.push_back(png("images/titlechampsettings.png", [] { return champTitle(240, 48, "SEASON SETTINGS"); }));
    r.push_back(png("images/titleheatresult.png", [] { return champTitle(200, 40, "HEAT RESULTS"); }));
    r.push_back(png("images/titleamainresult.png", [] { return champTitle(200, 40, "A-MAIN RESULTS"); }));

    // Start screen and the event screen's buttons.
    r.push_back(png("images/butchamp1.png", [] { return labelButton(260, 56, "NEW CHAMPIONSHIP", kGold, trophyIcon, champLabel(56)); }));
    r.push_back(png("images/butchamp2.png", [] { return labelButton(260, 56, "CONTINUE CHAMPIONSHIP", kAccent, playIcon, champLabel(56)); }));
    r.push_back(png("images/butstandings.png", [] { return labelButton(120, 34, "STANDINGS", kSlate, listIcon, champLabel(34)); }));

    // Settings: the two lap counters.
    r.push_back(png("images/nolaps1.png", [] { return darkLabel(170, 22, "HEAT LAPS", 12); }));
    r.push_back(png("images/nolaps2.png", [] { return darkLabel(170, 22, "A-MAIN LAPS", 12); }));

    // Event screen.
    r.push_back(png("images/speedway.png", [] { return plate(130, 24, "SPEEDWAY"); }));
    for (int track = 1; track <= race::kTrackCount; ++track)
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
