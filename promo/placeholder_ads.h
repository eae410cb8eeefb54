#pragma once
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ad_service.h"

namespace promo {

// The pictures of the built-in placeholder ads, drawn from plain shapes and texts and labelled
// as test ads, so nobody takes them for real advertising.

// Names of the placeholder groups in the overlay layer and of the close button, for tests.
std::string placeholderName(game::AdKind kind);
inline constexpr const char* kCloseButtonName = "ad close";

// A 320 by 40 strip centred across the top edge of the screen; it takes the taps that hit it.
std::shared_ptr<engine::Group> drawBanner(const std::string& adUnit);

// A full-screen ad: it swallows every touch and tap outside its close button.
struct FullScreenPlaceholder {
    std::shared_ptr<engine::Group> view;
    std::shared_ptr<engine::Group> closeButton;
    std::shared_ptr<engine::Text> status;      // the rewarded video's countdown line
    std::shared_ptr<engine::Rect> progress;    // the rewarded video's progress bar
    std::shared_ptr<engine::Group> film;       // the rewarded video's moving picture
};

FullScreenPlaceholder drawInterstitial(const std::string& adUnit);
FullScreenPlaceholder drawRewardedVideo(const std::string& adUnit);
// The video at `elapsedMs` of `lengthMs`: the countdown to the reward, the bar, the moving picture.
void showVideoAt(FullScreenPlaceholder& video, double elapsedMs, double lengthMs);
void showRewardEarned(FullScreenPlaceholder& video);

}  // namespace promo
