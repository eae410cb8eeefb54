/*
 * Keeps a name label above a moving car. follow() records the car's place once a tick and keeps
 * the last two; drawBetweenTicks() blends between them without changing either, so it can run any
 * number of times a tick.
 */
#include "ghost/name_tag.h"

namespace ghost {

namespace {

constexpr float kAboveCar = 30;  // screen points between the car's centre and the tag's
constexpr float kTextSize = 11;

}  // namespace

NameTag::NameTag(engine::Group& world, const std::string& name) {
    group_ = world.make<engine::Group>();
    group_->isVisible = false;  // until it knows where the car is
    text_ = std::make_shared<engine::Text>(name, kTextSize, engine::Color{1, 1, 1, 1}, true);
    auto card = group_->make<engine::Rect>(text_->width() + 10, kTextSize + 6, engine::Color{0, 0, 0, 0.5f});
    card->stroke = {1, 1, 1, 0.35f};
    card->strokeWidth = 1;
    group_->insert(text_);
}

void NameTag::follow(race::Vec2 car, float zoom, float alpha) {
    // Cancels the camera's scale: at zoom 0.5 the tag is scaled by 2 and its 30-point offset
    // becomes 60 world units.
    scale_ = zoom > 0 ? 1 / zoom : 1;
    group_->setScale(scale_);
    group_->alpha = alpha;
    group_->isVisible = true;
    // On the first call both places are the same, so the tag does not glide in from elsewhere.
    before_ = after_ ? after_ : car;
    after_ = car;
    place(car);
}

void NameTag::drawBetweenTicks(float blend) {
    if (before_ && after_) place(*before_ + (*after_ - *before_) * blend);
}

void NameTag::place(race::Vec2 car) {
    group_->x = static_cast<float>(car.x);
    group_->y = static_cast<float>(car.y) - kAboveCar * scale_;
}

}  // namespace ghost
