/*
 * Draws the gap as coloured text on a translucent card, both in one group that is moved and hidden
 * as a unit. show() replaces the reading and reveals the group; setPaused() can hide it and bring
 * it back, but not before a first reading has set shown_.
 */
#include "ghost/gap_readout.h"

namespace ghost {

namespace {

constexpr float kX = 240, kY = 58;
constexpr float kFinalY = 128;  // below the finish flag, which covers the place above
constexpr engine::Color kAhead{0.35f, 1, 0.45f, 1};
constexpr engine::Color kBehind{1, 0.38f, 0.32f, 1};
constexpr engine::Color kLevel{1, 1, 1, 1};

}  // namespace

GapReadout::GapReadout(engine::Group& parent) {
    group_ = parent.make<engine::Group>();
    group_->x = kX;
    group_->y = kY;
    group_->isVisible = false;
    card_ = group_->make<engine::Rect>(96, 24, engine::Color{0, 0, 0, 0.55f});
    text_ = group_->make<engine::Text>("", 16, kLevel, true);
}

void GapReadout::show(const GapReading& reading) {
    text_->setText((reading.finish ? "Final " : "") + gapText(reading.ticks));
    text_->setColor(reading.ticks < 0 ? kAhead : reading.ticks > 0 ? kBehind : kLevel);
    // Sized after setText, because the width depends on the new text.
    card_->w = text_->width() + 18;
    group_->y = reading.finish ? kFinalY : kY;
    shown_ = true;
    group_->isVisible = true;
}

void GapReadout::setPaused(bool paused) { group_->isVisible = shown_ && !paused; }

}  // namespace ghost
