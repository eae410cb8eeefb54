/*
 * Builds the pieces of a result screen from pictures and texts and runs the coin count-up on it.
 * EarningsCountUp takes coins from its PayoutCountUp once a frame and hands them to
 * ResultsHeading::addShownCoins, which the rewarded video's callback also uses, so both sources
 * feed one running balance. The count-up keeps a reference to the heading, so the heading must
 * outlive it. The free functions keep no state and leave what they make in the view they are
 * given.
 */
#include "racing/payout_screen_parts.h"

#include <algorithm>

#include "game/sound_channels.h"
#include "game/backdrop.h"
#include "game/text_functions.h"

namespace racing {

namespace {

constexpr int kRowsPerColumn = 5;

std::shared_ptr<engine::Image> placePicture(engine::Group& view, const std::string& path, float w, float h, float x,
                                            float y) {
    auto image = view.make<engine::Image>(path, w, h);
    image->x = x;
    image->y = y;
    return image;
}

}  // namespace

std::string cupPicture(int place) { return "images/cup" + std::to_string(place) + ".png"; }

// header_ and video_ are optionals so that they can be built in the body, after the backdrop and
// the pictures. Built in the initializer list they would come first, and the backdrop would be
// drawn over them.
ResultsHeading::ResultsHeading(game::Game& game, engine::Group& view, engine::Owner owner,
                               const std::string& titlePicture, int cupPlace, double shownCoins)
    : shownCoins_(shownCoins) {
    game::addBackdrop(view, game.rt.screen());
    placePicture(view, titlePicture, 200, 40, 190, 72);
    placePicture(view, cupPicture(cupPlace), 50, 50, 62, 72);
    header_.emplace(view, shownCoins_);
    // The callback holds `this`, so the heading must stay at its address while the offer can still
    // pay; the deleted copy operations help to keep that so.
    video_.emplace(game, view, 335, 72, owner, [this](int coins) { addShownCoins(coins); });
}

// Changes only the balance on the screen; nothing is stored here.
void ResultsHeading::addShownCoins(double coins) {
    shownCoins_ += coins;
    header_->setCoins(shownCoins_);
}

EarningsCountUp::EarningsCountUp(game::Game& game, engine::Group& view, engine::Owner owner,
                                 const SinglePayout& payout, const std::vector<std::string>& captions,
                                 const EarningsLayout& layout, ResultsHeading& heading)
    : game_(game), heading_(heading), countUp_(payout) {
    placePicture(view, "images/carbg2.png", 244, 165, 126, 183);
    // The row number is also the stage number given to shownAmount(), which does not check it, so
    // there may be at most three captions.
    for (size_t stage = 0; stage < captions.size(); ++stage) {
        float top = layout.firstTop + layout.rowSpacing * static_cast<float>(stage);
        auto caption = view.make<engine::Text>(captions[stage], 14, layout.ink);
        caption->x = 126;
        caption->y = top;
        auto amount =
            view.make<engine::Text>(game::comma_value(countUp_.shownAmount(static_cast<int>(stage))), 17, layout.ink);
        // The amount is anchored at its right edge, so longer numbers grow to the left and never
        // reach the coin, whose left edge is at 156 - 10 = 146.
        amount->anchorX = 1;
        amount->x = 140;
        amount->y = top + layout.amountDrop;
        amountTexts_.push_back(amount);
        placePicture(view, "images/coin.png", 20, 20, 156, top + layout.amountDrop);
    }
    // A payout with no coins is done from the start. The beep must not begin then, because
    // everyFrame() would return before the line that stops it.
    if (game_.soundOn() && !countUp_.done()) game_.rt.audio().play(game_.sounds.BeepSound, game::kCountUpChannel, true);
    frameListener_ = game_.rt.onFrame([this] { everyFrame(); }, owner);
}

// step() comes before the texts are set, so they show what is left after this frame. The second
// done() test holds only in the frame that moves the last coins, as later frames return at the
// top.
void EarningsCountUp::everyFrame() {
    if (countUp_.done()) return;
    heading_.addShownCoins(countUp_.step());
    for (size_t stage = 0; stage < amountTexts_.size(); ++stage)
        amountTexts_[stage]->setText(game::comma_value(countUp_.shownAmount(static_cast<int>(stage))));
    if (countUp_.done()) game_.rt.audio().stop(game::kCountUpChannel);
}

// Works in the middle of the count as well as after it. Coins not yet counted are left out of the
// shown balance.
void EarningsCountUp::stop() {
    game_.rt.audio().stop(game::kCountUpChannel);
    game_.rt.removeListener(frameListener_);
}

void showRaceTimes(engine::Group& view, const game::SessionGlobals& g, float x, float y) {
    auto timeOrNone = [](const std::optional<double>& seconds) {
        return seconds ? game::lapTimeText(*seconds) : std::string(game::kNoTime);
    };
    const std::string lines[] = {"Time: " + timeOrNone(g.lastRace.raceTime), "Best Lap: " + timeOrNone(g.lastRace.bestLap)};
    for (size_t i = 0; i < std::size(lines); ++i) {
        auto text = view.make<engine::Text>(lines[i], 11, engine::Color{1, 1, 1, 1}, true);
        text->x = x;
        // The lines are 15 apart: with y = 285 they stand at 285 and 300.
        text->y = y + 15 * static_cast<float>(i);
    }
}

void showClassification(engine::Group& view, const std::vector<ClassificationRow>& rows, float singleColumnCupX) {
    placePicture(view, "images/resultbg.png", 214, 190, 371, 210);
    // The cap keeps cupPicture() to places that have a picture: twelve rows show ten places, and
    // no rows leave the bare panel.
    const int shown = std::min(static_cast<int>(rows.size()), kCupPlaces);
    for (int place = 1; place <= shown; ++place) {
        // Place 7 has index 6: column 6 / 5 = 1, row 6 % 5 = 1, so y = 140 + 35 = 175.
        const int column = (place - 1) / kRowsPerColumn;
        // From six places on, both columns have fixed positions and singleColumnCupX is ignored.
        const float cupX = shown < 6 ? singleColumnCupX : (column == 0 ? 290.0f : 410.0f);
        const float y = 140.0f + 35.0f * static_cast<float>((place - 1) % kRowsPerColumn);
        const ClassificationRow& row = rows[static_cast<size_t>(place - 1)];
        // The mark is made before the cup and the car so that it lies behind them. Centred at cupX
        // + 21 and 82 wide, it reaches from cupX - 20 to cupX + 62, past both pictures.
        if (row.player) {
            // The player's own row stands out, so the car is easy to find among the others.
            auto mark = view.make<engine::Rect>(82, 36, engine::Color{1, 0.85f, 0.3f, 0.35f});
            mark->x = cupX + 21;
            mark->y = y;
        }
        placePicture(view, cupPicture(place), 30, 30, cupX, y);
        if (row.carPicture) placePicture(view, *row.carPicture, 35, 35, cupX + 40, y);
        if (!row.name.empty()) {
            // Left-aligned after the car, shrunk to the room left on the panel.
            constexpr float kNameRoom = 60;
            auto name = view.make<engine::Text>(row.name, 13);
            name->anchorX = 0;
            name->x = cupX + 60;
            name->y = y;
            // Names are only ever shrunk: a width of 80 gives a scale of 60 / 80 = 0.75, while a
            // short name keeps its size.
            if (name->width() > kNameRoom) name->setScale(kNameRoom / name->width());
        }
    }
}

std::shared_ptr<engine::Image> focusButton(engine::Group& view, engine::FocusRing& focus, const std::string& picture,
                                           float w, float h, float x, float y, const std::function<void()>& action) {
    auto button = placePicture(view, picture, w, h, x, y);
    // The handler takes a copy of the action, since the reference passed in may be gone by the
    // time of the tap.
    button->onTap = [action](const engine::TapEvent&) {
        action();
        return true;
    };
    focus.add(button, action);
    return button;
}

}  // namespace racing
