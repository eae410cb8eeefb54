/*
 * Draws the test ads as groups of rectangles and texts and hands them to the caller, which puts
 * them on screen and gives the close button its action. The banner and the interstitial are still
 * pictures. The rewarded video moves only when showVideoAt() is called with the time elapsed, from
 * which it works out the whole picture afresh; showRewardEarned() then sets the final state. Both
 * need the result of drawRewardedVideo(), as only that one fills in the status, progress and film
 * members.
 */
#include "promo/placeholder_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/focus_ring.h"

namespace promo {

namespace {

using engine::Color;
using engine::Group;
using engine::Rect;
using engine::Text;

constexpr Color kInk{0.12f, 0.13f, 0.16f, 1};
constexpr Color kGrey{0.42f, 0.44f, 0.48f, 1};
constexpr Color kPaper{0.97f, 0.96f, 0.92f, 1};
constexpr Color kBadge{0.98f, 0.78f, 0.22f, 1};
constexpr Color kAccent{0.94f, 0.35f, 0.16f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The left edge belongs to a picture centred at x 240: 240 - 400 / 2 = 40. Picture, bar and dashes
// all rely on this, so change them together.
constexpr float kVideoLeft = 40, kVideoWidth = 400;
constexpr int kRoadDashes = 8;
constexpr float kDashWidth = 24;

// (x, y) is the centre of the box unless the caller changes its anchor, as the progress bar does.
std::shared_ptr<Rect> box(Group& parent, float x, float y, float w, float h, Color fill) {
    auto r = parent.make<Rect>(w, h, fill);
    r->x = x;
    r->y = y;
    return r;
}

// With anchorX 0 the text starts at x; with the default 0.5 it is centred there.
std::shared_ptr<Text> label(Group& parent, const std::string& text, float x, float y, float size, Color color,
                            bool bold = false, float anchorX = 0.5f) {
    auto t = parent.make<Text>(text, size, color, bold);
    t->x = x;
    t->y = y;
    t->anchorX = anchorX;
    return t;
}

// The yellow "Ad" mark every placeholder carries, centred at (x, y).
void adBadge(Group& parent, float x, float y) {
    box(parent, x, y, 22, 14, kBadge);
    label(parent, "Ad", x, y, 9, kInk, true);
}

// Everything under it, hit or not, stops at a full-screen ad.
void swallowEverything(engine::DisplayObject& object) {
    object.onTouch = [](const engine::TouchEvent&) { return true; };
    object.onTap = [](const engine::TapEvent&) { return true; };
}

// A dark square with a white cross and the keyboard focus outline: the only control of the ad.
std::shared_ptr<Group> closeButton(Group& parent, float x, float y) {
    auto button = parent.make<Group>();
    button->name = kCloseButtonName;
    button->x = x;
    button->y = y;
    // The outline is 34 wide and the face 28, which leaves a ring of 3 points on each side for the
    // focus colour.
    auto outline = box(*button, 0, 0, 34, 34, {0, 0, 0, 0});
    outline->stroke = engine::kFocusColor;
    outline->strokeWidth = 2;
    auto face = box(*button, 0, 0, 28, 28, {0.1f, 0.1f, 0.12f, 0.92f});
    face->stroke = {1, 1, 1, 0.8f};
    face->strokeWidth = 1.5f;
    for (float angle : {45.0f, -45.0f}) box(*button, 0, 0, 15, 2.5f, kWhite)->rotation = angle;
    return button;
}

}  // namespace

std::string placeholderName(game::AdKind kind) { return "ad " + kindName(kind); }

std::shared_ptr<Group> drawBanner(const std::string& adUnit) {
    auto banner = std::make_shared<Group>();
    banner->name = placeholderName(game::AdKind::Banner);
    // The children use the group's own coordinates: the strip's centre at 160 lands at 240 on
    // screen, so it spans 80 to 400.
    banner->x = 80;
    auto strip = box(*banner, 160, 20, 320, 40, kPaper);
    strip->stroke = {0.55f, 0.55f, 0.58f, 1};
    strip->strokeWidth = 1;
    // Only the strip has handlers; the "OPEN" box is just part of the picture.
    swallowEverything(*strip);
    box(*banner, 3, 20, 4, 38, kAccent);
    adBadge(*banner, 22, 13);
    label(*banner, "Placeholder banner ad", 38, 14, 12, kInk, true, 0);
    label(*banner, "Test ad drawn by the game \u00b7 " + adUnit, 38, 29, 8, kGrey, false, 0);
    box(*banner, 287, 20, 50, 22, {0.2f, 0.45f, 0.85f, 1});
    label(*banner, "OPEN", 287, 20, 9, kWhite, true);
    return banner;
}

FullScreenPlaceholder drawInterstitial(const std::string& adUnit) {
    FullScreenPlaceholder ad;
    ad.view = std::make_shared<Group>();
    ad.view->name = placeholderName(game::AdKind::Interstitial);
    Group& view = *ad.view;
    // Made first so that it lies under everything else; the close button comes last and stays
    // within reach above it.
    swallowEverything(*box(view, 240, 160, 480, 320, {0, 0, 0, 0.88f}));
    auto panel = box(view, 240, 165, 400, 240, kPaper);
    panel->stroke = {1, 1, 1, 0.6f};
    panel->strokeWidth = 1;
    box(view, 240, 62, 400, 34, {0.16f, 0.2f, 0.3f, 1});
    adBadge(view, 64, 62);
    label(view, "PLACEHOLDER INTERSTITIAL", 82, 62, 12, kWhite, true, 0);
    label(view, "Your ad here", 240, 122, 26, kInk, true);
    label(view, "A full-screen test ad, drawn by the game itself.", 240, 160, 11, kGrey);
    label(view, "No network and no tracking. Close it to go on.", 240, 178, 11, kGrey);
    box(view, 240, 220, 140, 30, kAccent);
    label(view, "LEARN MORE", 240, 220, 12, kWhite, true);
    label(view, "ad unit " + adUnit, 240, 268, 8, kGrey);
    ad.closeButton = closeButton(view, 420, 62);
    return ad;
}

FullScreenPlaceholder drawRewardedVideo(const std::string& adUnit) {
    FullScreenPlaceholder ad;
    ad.view = std::make_shared<Group>();
    ad.view->name = placeholderName(game::AdKind::RewardedVideo);
    Group& view = *ad.view;
    swallowEverything(*box(view, 240, 160, 480, 320, {0.02f, 0.02f, 0.03f, 1}));
    adBadge(view, 22, 22);
    label(view, "PLACEHOLDER REWARDED VIDEO", 40, 22, 12, kWhite, true, 0);

    // The "video": a car holding its line while the road dashes run past it.
    box(view, 240, 150, kVideoWidth, 180, {0.1f, 0.13f, 0.21f, 1});
    label(view, "Watch to the end to earn your reward", 240, 92, 14, kWhite, true);
    box(view, 240, 185, kVideoWidth, 56, {0.2f, 0.21f, 0.23f, 1});
    // Holds nothing but the dashes, because showVideoAt() moves every child of this group. It is
    // made between road and car, so the dashes pass over the road and under the car.
    ad.film = view.make<Group>();
    // All dashes start at x 0, outside the picture; the first showVideoAt() spreads them out.
    for (int i = 0; i < kRoadDashes; ++i) box(*ad.film, 0, 185, kDashWidth, 3, {1, 1, 1, 0.7f});
    box(view, 240, 185, 52, 22, kAccent);
    box(view, 246, 185, 16, 14, {0.1f, 0.1f, 0.12f, 1});
    box(view, 216, 185, 4, 24, {0.1f, 0.1f, 0.12f, 1});

    ad.status = label(view, "", 240, 262, 14, kBadge, true);
    box(view, 240, 288, kVideoWidth, 4, {1, 1, 1, 0.2f});
    ad.progress = box(view, kVideoLeft, 288, 0, 4, kBadge);
    // Anchored at its left edge, the bar grows to the right as its width is set.
    ad.progress->anchorX = 0;
    label(view, "ad unit " + adUnit, 240, 306, 8, kGrey);
    ad.closeButton = closeButton(view, 452, 24);
    return ad;
}

// At 2500 of 10000 ms the share is 0.25, the bar 100 points wide and the countdown ceil(7.5) = 8
// s.
void showVideoAt(FullScreenPlaceholder& video, double elapsedMs, double lengthMs) {
    // A length of zero or less counts as finished, which also avoids dividing by zero.
    double share = lengthMs > 0 ? std::clamp(elapsedMs / lengthMs, 0.0, 1.0) : 1.0;
    int secondsLeft = static_cast<int>(std::ceil((lengthMs - elapsedMs) / 1000.0));
    // The countdown stops at 1 even at or past the end, until showRewardEarned() replaces the
    // text.
    video.status->setText("Reward in " + std::to_string(std::max(secondsLeft, 1)) + " s");
    video.progress->w = static_cast<float>(kVideoWidth * share);
    // The dashes run leftwards and come back in on the right, always inside the picture.
    const double span = kVideoWidth - kDashWidth;
    const auto& dashes = video.film->children();
    for (size_t i = 0; i < dashes.size(); ++i) {
        // Dashes are 376 / 8 = 47 points apart and move 250 points a second. fmod keeps the sign
        // of a negative value, so the span is added back: dash 1 at 400 ms is at 47 - 100 = -53,
        // then 323, and its centre is drawn at x 375.
        double at = std::fmod(static_cast<double>(i) * span / kRoadDashes - elapsedMs * 0.25, span);
        if (at < 0) at += span;
        dashes[i]->x = static_cast<float>(kVideoLeft + kDashWidth / 2 + at);
    }
}

// Fills the bar whatever the last frame showed. A later showVideoAt() would put the countdown
// back.
void showRewardEarned(FullScreenPlaceholder& video) {
    video.status->setText("Reward earned! You can close the video.");
    video.progress->w = kVideoWidth;
}

}  // namespace promo
