// Pictures of the online mode and of the side screens: the lobby, the username screens, the race
// browser and search, publishing and downloading a race, the information screen, the more-games
// list, and a small list of the maker's other games for the local race service to serve.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "race/race_rules.h"
#include "ui_art.h"

namespace ct2assets {
namespace {

// Draws the pictures of the online mode and the side screens in code and registers them as
// recipes, each an output path with the function that produces it. The icon painters scale with
// the centre and size they are given, so the same arrow can serve a small button and a large card
// badge. The builders create a canvas, lay the ground down before what stands on it, and return
// the finished picture. addOnlineRecipes appends the recipes to the caller's list. The table of
// other games feeds both the icon recipes and games.txt, so names in the list and icon files stay
// in step.
constexpr float kPi = std::numbers::pi_v<float>;

// ---------------------------------------------------------------------------------------
// Icons

void drawMagnifier(Canvas& c, Vec2 centre, float size) {
    // The lens sits up and left of the centre to leave room for the handle, so that the whole
    // glyph stays balanced around the centre.
    const Vec2 lens{centre.x - size * 0.1f, centre.y - size * 0.1f};
    c.strokeCircle(lens, size * 0.3f, size * 0.11f, kWhite);
    // The handle starts 0.22 along both axes, about 0.31 from the lens centre. That is just past
    // the ring's radius of 0.3, so the two join without the handle showing inside the glass.
    c.fillPolygon(bar({lens.x + size * 0.22f, lens.y + size * 0.22f}, {centre.x + size * 0.45f, centre.y + size * 0.45f},
                      size * 0.14f),
                  kWhite);
}

void drawDownArrow(Canvas& c, Vec2 centre, float size) {
    // The shaft ends at +0.05 while the head starts at 0. The overlap keeps a seam from showing
    // between the two shapes.
    c.fillRect({centre.x - size * 0.1f, centre.y - size * 0.45f, size * 0.2f, size * 0.5f}, kWhite);
    c.fillPolygon(Points{{centre.x - size * 0.32f, centre.y}, {centre.x + size * 0.32f, centre.y},
                         {centre.x, centre.y + size * 0.35f}},
                  kWhite);
    // The tray starts at +0.4, a little below the tip at +0.35, so the arrow reads as landing on
    // it and not as one blob.
    c.fillRect({centre.x - size * 0.42f, centre.y + size * 0.4f, size * 0.84f, size * 0.1f}, kWhite);
}

void drawUpArrow(Canvas& c, Vec2 centre, float size) {
    // Here the shaft runs from -0.05 to +0.4, overlapping the head above and touching the tray
    // below, so the arrow rises out of the tray.
    c.fillRect({centre.x - size * 0.1f, centre.y - size * 0.05f, size * 0.2f, size * 0.45f}, kWhite);
    c.fillPolygon(Points{{centre.x - size * 0.32f, centre.y}, {centre.x + size * 0.32f, centre.y},
                         {centre.x, centre.y - size * 0.38f}},
                  kWhite);
    c.fillRect({centre.x - size * 0.42f, centre.y + size * 0.4f, size * 0.84f, size * 0.1f}, kWhite);
}

void drawPerson(Canvas& c, Vec2 centre, float size) {
    c.fillCircle({centre.x, centre.y - size * 0.2f}, size * 0.2f, kWhite);
    // The shoulders start at +0.06 and the head ends at 0, which leaves a thin gap between them.
    // The corner radius is nearly half the height, which rounds the block into a pill.
    c.fillRoundedRect({centre.x - size * 0.33f, centre.y + size * 0.06f, size * 0.66f, size * 0.42f}, size * 0.2f, kWhite);
}

void drawEnvelope(Canvas& c, Vec2 centre, float size) {
    const Rect body{centre.x - size * 0.5f, centre.y - size * 0.33f, size, size * 0.66f};
    c.fillRoundedRect(body, size * 0.06f, kWhite);
    // The flap is two slate lines from the top corners that meet just below the centre. The inset
    // of one pixel is fixed and does not scale with the size.
    c.fillPolygon(bar({body.x + 1, body.y + 1}, {centre.x, centre.y + size * 0.05f}, size * 0.08f), kSlate);
    c.fillPolygon(bar({body.x + body.w - 1, body.y + 1}, {centre.x, centre.y + size * 0.05f}, size * 0.08f), kSlate);
}

void drawClipboard(Canvas& c, Vec2 centre, float size) {
    const Rect board{centre.x - size * 0.36f, centre.y - size * 0.42f, size * 0.72f, size * 0.9f};
    c.fillRoundedRect(board, size * 0.08f, kWhite);
    // The clip straddles the board's top edge, from 0.08 above it to 0.10 below, so it must be
    // drawn after the board to stay visible.
    c.fillRoundedRect({centre.x - size * 0.18f, board.y - size * 0.08f, size * 0.36f, size * 0.18f}, size * 0.05f, kSlate);
    // The three text lines start at 0.25, 0.45 and 0.65 of the size below the board's top. The
    // last ends at 0.72, inside the board's height of 0.9.
    for (int i = 0; i < 3; ++i)
        c.fillRect({board.x + size * 0.12f, board.y + size * (0.25f + 0.2f * i), size * 0.48f, size * 0.07f}, kSlate);
}

void drawRetry(Canvas& c, Vec2 centre, float size) {
    Points arc;
    // The ring is one polygon: the outer edge is walked forward from -18 to 252 degrees, then the
    // inner edge is walked back. Both loops must use the same angles, and the second must run in
    // reverse, or the outline would cross itself.
    for (int i = 0; i <= 24; ++i) {
        const float a = -kPi * 0.1f + i * kPi * 1.5f / 24;
        arc.push_back({centre.x + size * 0.42f * std::cos(a), centre.y + size * 0.42f * std::sin(a)});
    }
    for (int i = 24; i >= 0; --i) {
        const float a = -kPi * 0.1f + i * kPi * 1.5f / 24;
        arc.push_back({centre.x + size * 0.26f * std::cos(a), centre.y + size * 0.26f * std::sin(a)});
    }
    c.fillPolygon(arc, kWhite);
    // The arrow head sits at the arc's first angle, at radius 0.34, halfway between the edges at
    // 0.26 and 0.42. It points straight up, which is close to the ring's direction there, so a
    // changed start angle needs a turned head too.
    const float a = -kPi * 0.1f;
    const Vec2 tip{centre.x + size * 0.34f * std::cos(a), centre.y + size * 0.34f * std::sin(a)};
    c.fillPolygon(Points{{tip.x - size * 0.2f, tip.y}, {tip.x + size * 0.2f, tip.y}, {tip.x, tip.y - size * 0.24f}}, kWhite);
}

void drawShare(Canvas& c, Vec2 centre, float size) {
    const Vec2 a{centre.x + size * 0.3f, centre.y - size * 0.32f}, b{centre.x - size * 0.3f, centre.y},
        d{centre.x + size * 0.3f, centre.y + size * 0.32f};
    c.fillPolygon(bar(a, b, size * 0.09f), kWhite);
    c.fillPolygon(bar(b, d, size * 0.09f), kWhite);
    // The discs are wider than the links, so they cover the square bar ends at the three points.
    for (Vec2 p : {a, b, d}) c.fillCircle(p, size * 0.16f, kWhite);
}

void drawCross(Canvas& c, Vec2 centre, float size) {
    // The arms reach half the size along both axes, so the corners lie about 0.7 of the size from
    // the centre. Callers that place the cross in a circle pass a reduced size for that reason.
    const float h = size / 2;
    c.fillPolygon(bar({centre.x - h, centre.y - h}, {centre.x + h, centre.y + h}, size * 0.2f), kWhite);
    c.fillPolygon(bar({centre.x + h, centre.y - h}, {centre.x - h, centre.y + h}, size * 0.2f), kWhite);
}

void drawShield(Canvas& c, Vec2 centre, float size) {
    // The outline goes clockwise from the top left shoulder, with the raised middle second and the
    // bottom point fifth.
    Points shield{{centre.x - size * 0.38f, centre.y - size * 0.4f}, {centre.x, centre.y - size * 0.5f},
                  {centre.x + size * 0.38f, centre.y - size * 0.4f}, {centre.x + size * 0.34f, centre.y + size * 0.05f},
                  {centre.x, centre.y + size * 0.5f}, {centre.x - size * 0.34f, centre.y + size * 0.05f}};
    c.fillPolygon(shield, kWhite);
    // The tick is two bars that share the point at (-0.02, +0.16). Move that point in both calls,
    // or the tick comes apart.
    c.fillPolygon(bar({centre.x - size * 0.18f, centre.y}, {centre.x - size * 0.02f, centre.y + size * 0.16f}, size * 0.1f), kSlate);
    c.fillPolygon(bar({centre.x - size * 0.02f, centre.y + size * 0.16f}, {centre.x + size * 0.2f, centre.y - size * 0.16f},
                      size * 0.1f),
                  kSlate);
}

// The size is the car's length, and the car lies along the x axis. It takes a body colour as well,
// so it does not fit where an icon is expected and needs a small lambda around it, as in
// classFilterButton.
void drawCar(Canvas& c, Vec2 centre, float size, Color body) {
    c.fillRoundedRect({centre.x - size * 0.5f, centre.y - size * 0.2f, size, size * 0.4f}, size * 0.12f, body);
    c.fillRoundedRect({centre.x - size * 0.14f, centre.y - size * 0.14f, size * 0.3f, size * 0.28f}, size * 0.06f,
                      rgb(0x0e1218, 0.85f));
    // The wheels are centred 0.26 from the middle line and are 0.12 high, so they begin right at
    // the body's edge at 0.2 and stick out to 0.32. The whole car is therefore 0.64 of its length
    // high.
    for (float dx : {-0.32f, 0.32f})
        for (float dy : {-0.26f, 0.26f})
            c.fillRoundedRect({centre.x + size * dx - size * 0.1f, centre.y + size * dy - size * 0.06f, size * 0.2f,
                               size * 0.12f},
                              size * 0.03f, rgb(0x15171c));
}

// ---------------------------------------------------------------------------------------
// Buttons and cards

Canvas chevronButton(bool right) {
    // The chevron is centred on the face that drawButtonBody returns, not on the canvas. It is
    // nudged one pixel the way it points, because its weight lies towards its open side.
    Canvas c(34, 34);
    const Rect face = drawButtonBody(c, kSlate, 8);
    c.fillPolygon(chevron({face.centre().x + (right ? 1.0f : -1.0f), face.centre().y}, 15, right, 4), kWhite);
    return c;
}

// A dark card with a round badge at the left and a heading over wrapped lines of text.
Canvas noticeCard(int w, int h, std::string_view heading, std::string_view message, Color badgeColor, const Icon& badge) {
    Canvas c(w, h);
    const Rect card{3, 2, w - 6.0f, h - 6.0f};
    drawCard(c, card);
    // The badge takes 0.3 of the card's height, capped at 26. A picture 90 high has a card of 84
    // and a radius of 25.2; one 110 high would give 31.2 and gets 26.
    const float radius = std::min(26.0f, card.h * 0.3f);
    const Vec2 centre{card.x + 16 + radius, card.y + card.h / 2};
    drawRoundBadge(c, centre, radius, badgeColor, {.rimAlpha = 0.6f});
    // The badge is called without a test for an empty icon, so a real one has to be passed, unlike
    // labelButton, which several recipes give {}.
    badge(c, centre, radius * 1.1f);
    // The text column starts 14 past the badge and ends 14 before the card's right edge. For a 260
    // by 90 picture that is x 83.4 and a width of 159.6.
    const float left = centre.x + radius + 14, width = card.x + card.w - 14 - left;
    const TextStyle head = fitted(c, heading, {15, kWhite, true, Align::Left, kShadow}, width);
    const TextStyle body{9.5f, kSoftText, false, Align::Left, std::nullopt};
    const std::vector<std::string> lines = wrapped(c, message, body, width);
    // Heading and lines are centred as one block of 20 plus 13 a line, and the 8 leads from the
    // block's top to the heading's position. With two lines on a 90 high picture the block is 46,
    // so the heading goes to 44 - 23 + 8 = 29 and the lines to 51 and 64. The height is not
    // checked against the card, so a longer message needs a taller picture.
    float y = card.y + card.h / 2 - (static_cast<float>(lines.size()) * 13 + 20) / 2 + 8;
    c.text(heading, {left, y}, head);
    y += 22;
    for (const std::string& line : lines) {
        c.text(line, {left, y}, body);
        y += 13;
    }
    return c;
}

// Text on a transparent ground, in lines centred on the picture.
Canvas textBlock(int w, int h, std::string_view message, float size) {
    Canvas c(w, h);
    const TextStyle style{size, kSoftText, true, Align::Centre, rgb(0, 0.6f)};
    const std::vector<std::string> lines = wrapped(c, message, style, w - 8.0f);
    const float lineHeight = size * 1.35f;
    // The first line is moved up by half the distance between the first and last lines. Three
    // lines of size 10.5 on a height of 64 go to about 17.8, 32 and 46.2, and a single line goes
    // to the middle. The count becomes a float before 1 is taken off, so no lines gives -1 and not
    // a huge unsigned number.
    float y = h / 2.0f - (static_cast<float>(lines.size()) - 1) * lineHeight / 2;
    for (const std::string& line : lines) {
        c.text(line, {w / 2.0f, y}, style);
        y += lineHeight;
    }
    return c;
}

// ---------------------------------------------------------------------------------------
// The online mode's own pictures

Canvas winBanner() {
    Canvas c(220, 48);
    const Rect band{2, 4, 216, 40};
    c.shadowRoundedRect(band.moved(0, 1.5f), 10, 2, kShadow);
    c.fillRoundedRect(band, 10, Paint::linear({band.x, 0}, {band.x + band.w, 0},
                                              {{0, rgb(0x1d4f9a)}, {0.6f, rgb(0x2f78d0)}, {1, rgb(0x123063)}}));
    // The clip makes the square chequer strip follow the band's rounded right corners. It has to
    // be cleared before the outline and the text, which would otherwise be clipped as well.
    c.clipTo(band, 10);
    chequerStrip(c, {band.x + band.w - 40, band.y, 40, 40}, 5, 0.14f);
    c.clearClip();
    c.strokeRoundedRect(band, 10, 1, withAlpha(kWhite, 0.45f));
    // Each wording stands twice, once for fitted to measure and once to be drawn, so change both
    // together. The coin prize is part of the picture and does not follow any rule in the code.
    c.text("RACE PLAYERS WORLDWIDE", {14, 18}, fitted(c, "RACE PLAYERS WORLDWIDE", {12, kWhite, true, Align::Left, kShadow}, 170));
    c.text("Beat their runs and win 2,000 coins", {14, 33},
           fitted(c, "Beat their runs and win 2,000 coins", {8.5f, rgb(0xffd35a), true, Align::Left, std::nullopt}, 170));
    return c;
}

// The name plate of a track in the race browser.
Canvas trackNamePlate(int track, std::string_view name) {
    Canvas c(120, 30);
    const Rect plate{1, 2, 118, 26};
    c.fillRoundedRect(plate, 6, Paint::vertical(plate.y, plate.y + plate.h, mix(kSlate, kWhite, 0.12f), mix(kSlate, rgb(0), 0.3f)));
    c.fillRect({plate.x + 6, plate.y + plate.h - 3, plate.w - 12, 1.5f}, kAccent);
    c.strokeRoundedRect(plate, 6, 1, withAlpha(kWhite, 0.35f));
    const std::string number = "TRACK " + std::to_string(track);
    c.text(number, {60, 10}, {6.5f, rgb(0xffd35a), true, Align::Centre, std::nullopt});
    // The name is fitted to 110 of the 120 pixels, so a long track name is adapted to the plate.
    // The number line above is short and is drawn at its fixed size.
    c.text(name, {60, 19.5f}, fitted(c, name, {10, kWhite, true, Align::Centre, kShadow}, 110));
    return c;
}

Canvas classFilterButton(std::string_view label, Color tint) {
    // The tint is captured by value because an icon receives just the canvas, centre and size. The
    // car is enlarged by 1.2 since it fills far less height than its length.
    return labelButton(110, 34, label, kSlate, [tint](Canvas& c, Vec2 centre, float size) { drawCar(c, centre, size * 1.2f, tint); }, {11});
}

Canvas infoPicture() {
    Canvas c(320, 170);
    const Rect card{3, 2, 314, 164};
    drawCard(c, card);
    c.text("CINDERTRACK 2", {20, 24}, {16, kWhite, true, Align::Left, kShadow});
    c.text("VERSION 2.0", {300, 24}, {8, rgb(0xffd35a), true, Align::Right, std::nullopt});
    c.fillRect({20, 36, 280, 1.5f}, Paint::linear({20, 0}, {300, 0}, {{0, kAccent}, {1, withAlpha(kAccent, 0)}}));
    // The number of ovals is written out in words and does not follow race::kTrackCount.
    const std::string text =
        "Short-track oval racing on ten cinder and clay ovals: single races, a championship and online races "
        "against other players' runs. Win coins for faster cars and upgrades. Touch either half of the screen "
        "to steer, or pick a button layout in the options.";
    const TextStyle body{9, kSoftText, false, Align::Left, std::nullopt};
    // Lines start at y 52 and step by 13. An added line takes 13 pixels from the space above the
    // thanks at y 156, where the bound keys are written.
    paragraph(c, text, body, {20, 52}, 280, 13);
    // The screen writes the bound keys and pad buttons between the text and the thanks.
    c.text("Thank you for playing!", {20, 156}, {9, kWhite, true, Align::Left, std::nullopt});
    return c;
}

Canvas moreHeader() {
    Canvas c(160, 40);
    c.text("MORE GAMES", {10, 20}, {18, kWhite, true, Align::Left, rgb(0, 0.6f)});
    // The gradient is given in canvas coordinates, so its ends repeat the line's own x range of 10
    // to 120. It fades to the accent colour at zero alpha, not to another colour.
    c.fillRect({10, 31, 110, 2}, Paint::linear({10, 0}, {120, 0}, {{0, kAccent}, {1, withAlpha(kAccent, 0)}}));
    return c;
}

Canvas moreClose() {
    Canvas c(40, 40);
    c.fillCircle({20, 20}, 16, rgb(0x3a3f4a));
    c.strokeCircle({20, 20}, 16, 1.5f, withAlpha(kWhite, 0.6f));
    // At size 12 the cross reaches about 8.5 from the centre, well inside the disc of radius 16.
    drawCross(c, {20, 20}, 12);
    return c;
}

Canvas moreLoading() {
    Canvas c(120, 40);
    c.text("LOADING", {60, 14}, {13, kWhite, true, Align::Centre, std::nullopt});
    // The dots stand at x 48, 60 and 72, centred under the word, with alpha rising 0.4, 0.7, 1.0
    // to suggest movement in a still picture.
    for (int i = 0; i < 3; ++i) c.fillCircle({48 + i * 12.0f, 30}, 3, withAlpha(kAccent, 0.4f + 0.3f * i));
    return c;
}

// ---------------------------------------------------------------------------------------
// The maker's other games, for the local race service's more-games list

struct OtherGame {
    const char* name;     // Android name and icon file
    // Kept as text because it is only copied into the last column of games.txt.
    const char* iosId;
    const char* title;
    Color colour;
};

// The order here is the order of the rows in games.txt. The recipes keep references to these
// entries, which works because the table lives for the whole program. When adding a game, raise
// the array size as well.
constexpr std::array<OtherGame, 6> kOtherGames = {{
    {"cindertrack", "100000001", "CINDERTRACK", rgb(0xf05a28)},
    {"dirtkartrally", "100000002", "DIRT KART RALLY", rgb(0x2f9e4a)},
    {"harborboats", "100000003", "HARBOR BOATS", rgb(0x2f78d0)},
    {"monstermud", "100000004", "MONSTER MUD", rgb(0x8a4fd0)},
    {"sprintkings", "100000005", "SPRINT KINGS", rgb(0xe0a21a)},
    {"quarterdrag", "100000006", "QUARTER DRAG", rgb(0xc9412f)},
}};

Canvas otherGameIcon(const OtherGame& game) {
    Canvas c(150, 150);
    const Rect face{5, 5, 140, 140};
    c.shadowRoundedRect(face.moved(0, 3), 30, 4, rgb(0, 0.6f));
    c.fillRoundedRect(face, 30, Paint::vertical(face.y, face.y + face.h, mix(game.colour, kWhite, 0.25f), mix(game.colour, rgb(0), 0.4f)));
    // The clip trims the dark title strip to the face's rounded bottom corners. The strip spans y
    // 112 to 145, exactly the face's lower edge.
    c.clipTo(face, 30);
    Points oval;
    // The oval is a 64-sided polygon around (75, 70), with radii 58 and 30. The last point is one
    // step short of the first, since the polygon closes itself.
    for (int i = 0; i < 64; ++i) {
        const float a = i * 2 * kPi / 64;
        oval.push_back({75 + 58 * std::cos(a), 70 + 30 * std::sin(a)});
    }
    c.fillPolygon(oval, rgb(0, 0.22f));
    c.fillRect({face.x, 112, face.w, 33}, rgb(0, 0.35f));
    c.clearClip();
    drawCar(c, {75, 66}, 58, kWhite);
    c.strokeRoundedRect(face, 30, 2, withAlpha(kWhite, 0.5f));
    // The title sits at y 128, the middle of the dark strip, and is fitted to 126 so that it keeps
    // clear of the face's edges at 140 wide.
    c.text(game.title, {75, 128}, fitted(c, game.title, {15, kWhite, true, Align::Centre, kShadow}, 126));
    return c;
}

// Writes one row a game with tabs between the fields, so a title must not contain a tab or a line
// break. The icon column carries no folder, as the icons are written to moregames beside the list.
void writeGamesList(const std::filesystem::path& file) {
    std::ofstream out(file);
    out << "# The maker's other games: icon, a free text, the Android name and the iOS store id.\n";
    for (const OtherGame& game : kOtherGames)
        out << game.name << ".png\t" << game.title << '\t' << game.name << '\t' << game.iosId << '\n';
    // A stream that failed to open stays failed and ignores the writes, so this one test also
    // covers a missing folder or a file that cannot be created.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// ---------------------------------------------------------------------------------------

}  // namespace

// Appends to the list and leaves what is already there alone. The paths are the names under which
// the pictures are written, so renaming one also affects whatever loads it.
void addOnlineRecipes(std::vector<AssetRecipe>& r) {
    const std::array<std::pair<const char*, const char*>, 8> titles = {{
        {"images/titlemulti.png", "ONLINE RACING"},
        {"images/titlesetup.png", "YOUR USERNAME"},
        {"images/titleupload.png", "PUBLISHING"},
        {"images/titleuploadcomplete.png", "RACE PUBLISHED"},
        {"images/titleerror.png", "UPLOAD FAILED"},
        {"images/title300.png", "RACE TOO LONG"},
        {"images/titledownload.png", "DOWNLOADING"},
        {"images/titleinfo.png", "INFORMATION"},
    }};
    // The lambda copies the text pointer, which leads to a string literal and so stays valid after
    // the local array is gone. Capturing by reference would leave it pointing at a finished loop.
    for (const auto& [path, text] : titles) r.push_back(png(path, [text = text] { return menuTitle(text); }));

    // Lobby.
    r.push_back(png("images/win.png", winBanner));
    r.push_back(png("images/butdownload.png", [] { return labelButton(170, 40, "BROWSE RACES", kBlue, drawDownArrow); }));
    r.push_back(png("images/butsearch.png", [] { return labelButton(170, 40, "SEARCH PLAYER", kBlue, drawMagnifier); }));
    r.push_back(png("images/butcreate.png", [] { return labelButton(170, 40, "CREATE RACE", kAccent, plusMinusIcon(true)); }));
    r.push_back(png("images/butupdate.png", [] { return labelButton(110, 34, "CHANGE NAME", kSlate, drawPerson, {11}); }));
    r.push_back(png("images/butselectcar.png", [] { return labelButton(110, 34, "SELECT CAR", kSlate, {}, {11.5f}); }));

    // Username screens.
    r.push_back(png("images/updatetext.png", [] {
        // The text wraps at 332 pixels with a step of about 14.2, so the height of 64 has room for
        // four lines.
        return textBlock(340, 64,
                         "This is the name other players see on your races and search for. Tap the box to change it, "
                         "then press ENTER.",
                         10.5f);
    }));
    r.push_back(png("images/butenter.png", [] { return labelButton(90, 34, "ENTER", kGreen); }));

    // Race browser and race search.
    r.push_back(png("images/butspeedway1.png", [] { return chevronButton(false); }));
    r.push_back(png("images/butspeedway2.png", [] { return chevronButton(true); }));
    // The position is the track number minus one, so the order must match the tracks:
    // speedway1.png shows ASHFORD OVAL and speedway10.png SUMMIT RIDGE.
    const std::array<const char*, 10> trackNames = {"ASHFORD OVAL",     "RED CLAY BOWL",    "CINDER FLATS",
                                                    "IRONWOOD SPEEDWAY", "LAKESIDE RACEWAY", "TWIN PINES OVAL",
                                                    "COPPER HILL",      "DUSTBOWL PARK",    "HARBOR LIGHTS",
                                                    "SUMMIT RIDGE"};
    // The loop count comes from the race rules and the names from the array above, so the array
    // needs at least race::kTrackCount entries or the index runs past its end.
    for (int track = 1; track <= race::kTrackCount; ++track)
        r.push_back(png("images/speedway" + std::to_string(track) + ".png",
                        [track, name = trackNames[static_cast<size_t>(track - 1)]] { return trackNamePlate(track, name); }));
    // The order decides the file number: MIDGETS becomes butcar1.png and ALL CLASSES, with a white
    // car, butcar5.png. A class inserted in the middle would renumber those after it.
    const std::array<std::pair<const char*, Color>, 5> classes = {{{"MIDGETS", rgb(0xd8413a)},
                                                                   {"MODIFIEDS", rgb(0x3a78d8)},
                                                                   {"LATE MODELS", rgb(0x2fae4e)},
                                                                   {"SPRINT CARS", rgb(0xe0a21a)},
                                                                   {"ALL CLASSES", kWhite}}};
    for (size_t i = 0; i < classes.size(); ++i)
        r.push_back(png("images/butcar" + std::to_string(i + 1) + ".png",
                        [label = classes[i].first, tint = classes[i].second] { return classFilterButton(label, tint); }));
    r.push_back(png("images/butbacksmall.png", [] {
        return labelButton(60, 30, "BACK", kSlate, chevronIcon(false), {10});
    }));
    r.push_back(png("images/butsearchuser.png", [] { return labelButton(110, 32, "SEARCH", kBlue, drawMagnifier); }));

    // Online race settings.
    r.push_back(png("images/butcreaterace.png", [] { return labelButton(140, 38, "CREATE RACE", kAccent, flagIcon()); }));

    // Publishing and downloading.
    r.push_back(png("images/uploading.png", [] {
        return noticeCard(260, 90, "UPLOADING YOUR RACE", "Your run is on its way to the race service. Please wait a moment.",
                          kBlue, drawUpArrow);
    }));
    r.push_back(png("images/downloading.png", [] {
        return noticeCard(260, 90, "GETTING THE RACE", "The recorded run is on its way. Get ready to race it!", kBlue,
                          drawDownArrow);
    }));
    r.push_back(png("images/send.png", [] {
        return textBlock(200, 64, "Challenge your friends to beat your run: send them your race!", 11);
    }));
    r.push_back(png("images/butemail.png", [] { return labelButton(96, 34, "EMAIL", kBlue, drawEnvelope, {11.5f}); }));
    r.push_back(png("images/butcopy.png", [] { return labelButton(96, 34, "COPY", kSlate, drawClipboard, {11.5f}); }));
    r.push_back(png("images/error.png", [] {
        // The cross is drawn at 0.55 of the size the card passes. With the radius at 26 that size
        // is 28.6, so the cross is about 15.7 wide and stays within the badge.
        return noticeCard(300, 110, "YOUR RACE WAS NOT PUBLISHED",
                          "The race service could not be reached. Check your connection and try again; your run is "
                          "kept until then.",
                          kRed, [](Canvas& c, Vec2 centre, float size) { drawCross(c, centre, size * 0.55f); });
    }));
    r.push_back(png("images/buttryagain.png", [] { return labelButton(140, 38, "TRY AGAIN", kAccent, drawRetry); }));
    r.push_back(png("images/rule.png", [] {
        // The limit is written into the heading, the message and the badge, so a different limit
        // means changing all three.
        return noticeCard(300, 110, "THE 300 SECOND RULE",
                          "Only races finished within 300 seconds can be published. Drive a faster run and try again!",
                          kGold, [](Canvas& c, Vec2 centre, float size) {
                              // The number itself serves as the badge icon, at half the size
                              // passed in, about 14.3 here.
                              c.text("300", centre, {size * 0.5f, kWhite, true, Align::Centre, kShadow});
                          });
    }));

    // Information screen.
    r.push_back(png("images/info1.png", infoPicture));
    r.push_back(png("images/butfacebook.png", [] { return iconTile(48, 48, "SOCIAL", kBlue, drawShare, 0.42f); }));
    // This path and those of the more-games pictures have no images folder in front, unlike the
    // recipes above.
    r.push_back(png("privacy.png", [] { return labelButton(110, 30, "PRIVACY", kSlate, drawShield, {11}); }));

    // More-games list.
    r.push_back(png("more.png", moreHeader));
    r.push_back(png("moreclose.png", moreClose));
    r.push_back(png("moreload.png", moreLoading));
    // Capturing by reference is sound because game refers to an entry of the table at namespace
    // scope, not to a loop copy. The file name is built from the same field that writeGamesList
    // puts in the icon column.
    for (const OtherGame& game : kOtherGames)
        r.push_back(png("moregames/" + std::string(game.name) + ".png", [&game] { return otherGameIcon(game); }));
    // This entry is built directly, without png, because its function writes the file itself
    // instead of returning a canvas.
    r.push_back({"moregames/games.txt", writeGamesList});
}

}  // namespace ct2assets
