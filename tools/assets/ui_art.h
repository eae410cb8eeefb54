#pragma once
// The game's shared interface look, drawn on a Canvas: its palette, fitted and wrapped text,
// the glossy buttons, dark cards, round badges, titles and the small shapes and icons that
// several screens' pictures use. Each recipes_<area>.cpp draws its own pictures with these.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_recipe.h"
#include "painter.h"

namespace ct2assets {

inline constexpr Color kWhite = rgb(0xffffff);
inline constexpr Color kInk = rgb(0x1b1f27);       // dark text on the light panels
inline constexpr Color kSoftText = rgb(0xc9d1e0);  // light captions on the dark panels
inline constexpr Color kAccent = rgb(0xf05a28);    // the game's orange-red racing accent
inline constexpr Color kSlate = rgb(0x2e3747);
inline constexpr Color kGold = rgb(0xe0a21a);
inline constexpr Color kGreen = rgb(0x2f9e4a);
inline constexpr Color kBlue = rgb(0x2f78d0);
inline constexpr Color kRed = rgb(0xc9412f);
inline constexpr Color kShadow = rgb(0, 0.55f);

using Points = std::vector<Vec2>;
// Draws an icon of about `size` points around `centre`.
using Icon = std::function<void(Canvas&, Vec2 centre, float size)>;

// A recipe that draws a picture and saves it as PNG.
AssetRecipe png(std::string path, std::function<Canvas()> draw);

// ---------------------------------------------------------------------------------------
// Text

// Shrinks the style's size until the text fits the width.
TextStyle fitted(const Canvas& c, std::string_view text, TextStyle style, float maxWidth);
// Splits text into lines no wider than `width`, word by word.
std::vector<std::string> wrapped(const Canvas& c, std::string_view text, const TextStyle& style, float width);
// Wrapped text from `topLeft` down, one line every `lineHeight` points.
void paragraph(Canvas& c, std::string_view text, const TextStyle& style, Vec2 topLeft, float width, float lineHeight);

// ---------------------------------------------------------------------------------------
// Shapes and icons

Points regularStar(Vec2 centre, float outer, float inner);

enum class Pointing { Left, Right, Up, Down };
Points triangle(Vec2 centre, float size, Pointing direction);

// A thick chevron ("<" or ">") as one polygon.
Points chevron(Vec2 centre, float size, bool right, float thickness);
// A line of the given width from a to b, as a quadrilateral.
Points bar(Vec2 a, Vec2 b, float width);

// A chequered flag on a pole; `topLeft` is the flag's corner by the pole.
void drawFlag(Canvas& c, Vec2 topLeft, float w, float h);
void drawTrophy(Canvas& c, Vec2 centre, float size, Color color);

Icon flagIcon();
Icon chevronIcon(bool right);
Icon plusMinusIcon(bool plus);

// Squares of `square` points in a chequer over `r`, every other one white at `alpha`.
void chequerStrip(Canvas& c, Rect r, float square, float alpha);

// ---------------------------------------------------------------------------------------
// Buttons

// The body shared by every menu button: a soft shadow, a glossy gradient face and a light
// rim over the whole canvas. Returns the face.
Rect drawButtonBody(Canvas& c, Color base, float radius);

// How a button's label is set.
struct ButtonText {
    float size = 0;     // 0: from the face's height
    float gap = 6;      // between the icon and the label
    float margin = 14;  // of the face's width kept free of icon and label together
};

// A button with a label and an optional icon left of it; the pair is centred together. With an
// empty label the icon stands alone in the middle.
Canvas labelButton(float w, float h, std::string_view label, Color base, const Icon& icon = {},
                   ButtonText text = {});
// A square button with an icon, `iconShare` of the face's height, over a small caption.
Canvas iconTile(float w, float h, std::string_view caption, Color base, const Icon& icon, float iconShare);
// The flat-faced buttons of the race's pause panel, also used by the options panel.
Canvas panelButton(float w, float h, Color tint, std::string_view label, float size);

// ---------------------------------------------------------------------------------------
// Panels, badges and labels

struct CardLook {
    Color top = rgb(0x2c3548), bottom = rgb(0x121720);
    float radius = 14;
    float shadowDrop = 2, shadowBlur = 3;
    Color shadow = rgb(0, 0.6f);
    Color rim = withAlpha(kWhite, 0.35f);
    float rimWidth = 1.2f;
    float chequerHeight = 0;  // a chequered strip across the top; 0: none
    float chequerSquare = 5, chequerAlpha = 0.1f;
};
// A dark card with a drop shadow and a light rim.
void drawCard(Canvas& c, Rect card, const CardLook& look = {});

struct BadgeLook {
    float shadowDrop = 1.5f, shadowBlur = 2;
    float rimWidth = 1.2f, rimAlpha = 0.7f;
};
// A glossy disc in `base` with a shadow and a white rim, for numbers and icons.
void drawRoundBadge(Canvas& c, Vec2 centre, float radius, Color base, const BadgeLook& look = {});

// Three tones of a polished metal, light to dark.
struct Metal {
    Color light, mid, dark;
};
// Left to right: a highlight, the body colour and a shaded edge, as on polished metal.
Paint polished(const Metal& m, float left, float right);
// The 50 x 50 silver-rimmed round badge of the places from 4th on.
Canvas placeBadge(int place);

// An accent line under a title, fading out at both ends; centred on `centreX`.
void underline(Canvas& c, float centreX, float y, float w, float thickness);
// Where a title's letters and underline sit, and how much of the width its letters leave free.
struct TitleLayout {
    float textY, lineY, margin;
};
// Big white letters over an underline: a screen's title.
Canvas titlePicture(int w, int h, std::string_view text, const TitleLayout& layout);
// The menus' 240 x 48 title.
Canvas menuTitle(std::string_view text);
// Dark letters on a transparent ground, for the light panels.
Canvas darkLabel(int w, int h, std::string_view text, float size, Align align = Align::Centre);

}  // namespace ct2assets
