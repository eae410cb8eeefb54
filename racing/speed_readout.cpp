/*
 * Shows the player's speed in km/h on a dark panel; the constructor calls update() itself, so the
 * text is filled before the first tick.
 */
#include "racing/speed_readout.h"

#include <cmath>
#include <string>

namespace racing {

namespace {

constexpr double kPicturePointsPerMetre = 42.0 / 5.0;
constexpr float kCentreY = 306;

}  // namespace

int SpeedReadout::kmh(double pointsPerSecond) {
    // For example, 84 points a second are 84 / 8.4 = 10 metres a second, shown as 36.
    return static_cast<int>(std::lround(pointsPerSecond / kPicturePointsPerMetre * 3.6));
}

SpeedReadout::SpeedReadout(engine::Group& parent, const race::Race& race) {
    auto panel = parent.make<engine::Rect>(56, 18, engine::Color{0, 0, 0, 1});
    panel->x = 240;
    panel->y = kCentreY;
    panel->alpha = 0.45f;
    text_ = parent.make<engine::Text>("", 11, engine::Color{1, 1, 1, 1}, true);
    text_->x = 240;
    text_->y = kCentreY;
    update(race);
}

void SpeedReadout::update(const race::Race& race) {
    race::Vec2 v = race.player().velocity();
    // The length of the velocity has no sign, so reversing also shows a positive speed.
    text_->setText(std::to_string(kmh(std::hypot(v.x, v.y))) + " km/h");
}

}  // namespace racing
