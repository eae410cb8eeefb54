/*
 * Creates the race display once, in the constructor, and from then on only moves, fades, shows or
 * rewrites those objects. update() copies the lap, the position and the helmets' rows from the
 * race, while methods such as lapCompleted() and placeFilled() answer single events. Two flags
 * last across calls: finished_ freezes the clock text, and standingsHidden_ keeps later events
 * from showing the row flags again. Index 0 of helmets_ is the player, and computer car i is at i
 * + 1.
 */
#include "racing/race_hud.h"

#include <algorithm>

#include "engine/runtime.h"
#include "game/text_functions.h"

namespace racing {

namespace {

constexpr float kBarMiddle = 20;
constexpr float kOffScreen = -10000;
constexpr const char* kStartText = "0.0";

// Place 1 is at 120 and place 4 at 180, measured from the top of the group that holds the rows.
float rowY(int place) { return 120.0f + 20.0f * static_cast<float>(place - 1); }

}  // namespace

std::shared_ptr<engine::Text> RaceHud::barText(engine::Group& parent, const std::string& text, float y) {
    auto t = parent.make<engine::Text>(text, 11);
    t->y = y;
    return t;
}

// The text stays centred on a fixed point, so a longer value spreads to both sides of it.
void RaceHud::keepCentre(engine::Text& text, const std::string& value, float centre) {
    text.setText(value);
    text.x = centre;
}

RaceHud::RaceHud(engine::Group& hud, const race::Race& race, const engine::ScreenShape& screen) {
    // The standings and the left of the top bar keep to the screen's left edge, the race clock
    // to its right edge; the rest stays centred.
    auto atEdge = [&hud, &screen](float x) {
        // Children of this group use coordinates relative to it, so they must not add screen.top
        // again. Objects made directly in `hud` have to add it themselves.
        auto side = hud.make<engine::Group>();
        side->x = x;
        side->y = screen.top;
        return side;
    };
    standings_ = atEdge(screen.left);
    engine::Group& standings = *standings_;
    // A dark backing keeps the standings readable over kerbs and scenery.
    standingsBacking_ = standings.make<engine::Rect>(88, 20.0f * static_cast<float>(race.carCount()) + 6,
                                                  engine::Color{0.04f, 0.05f, 0.08f, 1});
    // With the anchor at the top left, the local point {0, 0} is the panel's corner.
    // fadeStandingsOver() relies on this when it adds w and h to that point.
    standingsBacking_->anchorX = standingsBacking_->anchorY = 0;
    standingsBacking_->x = 2;
    // The backing leaves 13 points beyond the outer rows' centres: with 8 cars it runs from 107 to
    // 107 + 166 = 273, and the last row is at 260.
    standingsBacking_->y = rowY(1) - 13;
    standingsBacking_->alpha = 0.55f;
    // Standings: one row per place, a helmet per car on the row of its place.
    for (int place = 1; place <= race.carCount(); ++place) {
        auto label = standings.make<engine::Text>(game::placeLabel(place) + ": ", 13);
        label->x = 30;
        label->y = rowY(place);
        rowLabels_.push_back(label);
        auto flag = standings.make<engine::Image>("images/flag.png", 20, 12);
        flag->x = 75;
        flag->y = rowY(place);
        flag->isVisible = false;
        rowFlags_.push_back(flag);
    }
    for (const auto& car : race.computers()) {
        auto helmet = standings.make<engine::Image>("images/helmet" + std::to_string(car->myColor()) + ".png", 10, 10);
        helmet->x = 50;
        helmets_.push_back(helmet);
    }
    // The player's helmet is larger and is made last, so it lies on top when two cars share a row.
    // It still goes to the front of helmets_, because the other methods expect it at index 0.
    auto mine = standings.make<engine::Image>("images/helmet" + std::to_string(race.player().carId()) + ".png", 15, 15);
    mine->x = 50;
    helmets_.insert(helmets_.begin(), mine);

    // The two start pictures and the big flag share one spot, and only this one begins visible.
    getReady_ = hud.make<engine::Image>("images/getready.png", 200, 50);
    getReady_->x = 240;
    getReady_->y = 90;
    go_ = hud.make<engine::Image>("images/go.png", 200, 50);
    go_->x = 240;
    go_->y = 90;
    go_->isVisible = false;
    bigFlag_ = hud.make<engine::Image>("images/flag.png", 80, 50);
    bigFlag_->x = 240;
    bigFlag_->y = 90;
    bigFlag_->isVisible = false;
    target_ = hud.make<engine::Image>("images/target.png", 70, 70);
    target_->x = 240;
    target_->y = 160;

    // At least 800 wide, and 20 wider than a broader screen: a screen of 900 gets a bar of 920.
    auto bar = hud.make<engine::Rect>(std::max(800.0f, screen.width() + 20), 40, engine::Color{0, 0, 0, 1});
    bar->x = 240;
    bar->y = screen.top + kBarMiddle;
    bar->alpha = 0.5f;
    // The right group is shifted by the screen's right edge less the content width, so x = 420 in
    // it stays equally far from that edge on any screen.
    auto barLeft = atEdge(screen.left), rightSide = atEdge(screen.right - engine::kContentWidth);
    pauseIcon_ = barLeft->make<engine::Image>("images/pause.png", 30, 30);
    pauseIcon_->x = 20;
    pauseIcon_->y = kBarMiddle;
    // Dimmed until clockStarted() sets it to full strength.
    pauseIcon_->alpha = 0.3f;

    // Until the clock and the laps have a time, the bar reads "0.0", without a unit.
    bestLap_ = barText(hud, std::string("Best Lap: ") + kStartText, screen.top + kBarMiddle - 10);
    bestLap_->x = 240;
    lastLap_ = barText(hud, std::string("Last Lap: ") + kStartText, screen.top + kBarMiddle + 10);
    lastLap_->x = 240;
    auto total = barText(*rightSide, "Total Time:", kBarMiddle - 9);
    total->anchorX = 1;
    total->x = 420;
    clock_ = barText(*rightSide, kStartText, kBarMiddle + 9);
    clock_->anchorX = 1;
    clock_->x = 420;
    lap_ = barText(*barLeft, "Lap: 0/" + std::to_string(race.laps()), kBarMiddle - 9);
    // The centre is measured from the first text, whose left edge thus stands at 60. Later values
    // keep this centre, not the left edge.
    lapCentre_ = 60 + lap_->width() / 2;
    lap_->x = lapCentre_;
    position_ = barText(*barLeft, "Position: " + std::to_string(race.playerSlot()), kBarMiddle + 9);
    positionCentre_ = 60 + position_->width() / 2;
    position_->x = positionCentre_;
    // Puts the helmets on their rows, as none has been given a y so far. It has to come last
    // because it uses the texts and helmets made above.
    update(race);
}

void RaceHud::update(const race::Race& race) {
    // Before the clock runs the start text stays, and after the finish the last time written
    // stays.
    if (race.clockRunning() && !finished_) clock_->setText(race.raceClock().text() + " s");
    // The lap counter can pass the number of laps: a value of 6 in a race of 5 laps still reads
    // "5/5".
    int lap = std::min(race.player().lap.Lap, race.laps());
    keepCentre(*lap_, "Lap: " + std::to_string(lap) + "/" + std::to_string(race.laps()), lapCentre_);
    keepCentre(*position_, "Position: " + std::to_string(race.player().lap.myPosition), positionCentre_);
    helmets_[0]->y = rowY(race.player().lap.myPosition);
    for (size_t i = 0; i < race.computers().size(); ++i) helmets_[i + 1]->y = rowY(race.computers()[i]->lap.myPosition);
}

// Moves the opacity by at most 0.1 a call, so it has to be called again and again: from 1 down to
// 0.2 takes eight calls.
void RaceHud::fadeStandingsOver(engine::Point car) {
    constexpr float kMargin = 24;                  // about a car's length round the panel
    constexpr float kFaded = 0.2f, kStep = 0.1f;   // a third of a second to fade either way
    // The corner is converted to content coordinates, so `car` must be given in them as well.
    const engine::Point corner = standingsBacking_->toContent({0, 0});
    const bool under = car.x > corner.x - kMargin && car.x < corner.x + standingsBacking_->w + kMargin &&
                       car.y > corner.y - kMargin && car.y < corner.y + standingsBacking_->h + kMargin;
    const float target = under ? kFaded : 1.0f;
    // The limits stop the fade exactly at its target: from 0.25 the next value is 0.2, not 0.15.
    standings_->alpha = target < standings_->alpha ? std::max(target, standings_->alpha - kStep)
                                                   : std::min(target, standings_->alpha + kStep);
}

void RaceHud::lapCompleted(const race::Race& race) {
    // The last lap may be absent and is read only when there is one; otherwise its text stays as
    // it was.
    if (race.lastLap()) lastLap_->setText("Last Lap: " + game::lapTimeText(*race.lastLap()));
    bestLap_->setText("Best Lap: " + game::lapTimeText(race.bestLap()));
}

void RaceHud::clockStarted() { pauseIcon_->alpha = 1; }

void RaceHud::placeFilled(int place) {
    if (standingsHidden_) return;
    // Places count from 1 and the flags from 0; a place without a row is ignored.
    if (place >= 1 && place <= static_cast<int>(rowFlags_.size())) rowFlags_[static_cast<size_t>(place - 1)]->isVisible = true;
}

void RaceHud::playerFinished(const race::Race& race) {
    // Set before the update() below, so that call refreshes the lap, position and helmets but
    // leaves the clock alone.
    finished_ = true;
    pauseIcon_->y = kOffScreen;
    bigFlag_->isVisible = true;
    if (!standingsHidden_)
        for (auto& flag : rowFlags_) flag->isVisible = true;
    update(race);
}

// `index` counts the computer cars alone, hence the + 1 past the player's helmet. An index outside
// the list does nothing.
void RaceHud::setComputerHelmetOpacity(int index, float alpha) {
    if (index >= 0 && static_cast<size_t>(index) + 1 < helmets_.size()) helmets_[static_cast<size_t>(index) + 1]->alpha = alpha;
}

// Nothing in this class undoes this. update() goes on moving the hidden helmets but does not touch
// their visibility, so they stay hidden.
void RaceHud::hideStandings() {
    standingsHidden_ = true;
    standingsBacking_->isVisible = false;
    for (auto& helmet : helmets_) helmet->isVisible = false;
    for (auto& label : rowLabels_) label->isVisible = false;
    for (auto& flag : rowFlags_) flag->isVisible = false;
    position_->isVisible = false;
}

}  // namespace racing
