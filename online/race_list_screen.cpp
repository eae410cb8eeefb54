/*
 * Lays out the rows, page arrows and order switch of a race list and fills them from the service's
 * answers. A subclass supplies the request: it passes requestList a sender, and the answer goes to
 * showList, or to restoreState when it failed. State must be saved before page_ or the arrows
 * change, because restoreState puts back what saveState last recorded. The rows are built once and
 * reused, so a new page only replaces their contents. An arrow's alpha doubles as its enabled
 * state.
 */
#include "online/race_list_screen.h"

#include <utility>

#include "online/fit_text.h"
#include "racing/car_pictures.h"
#include "game/progress_saving.h"
#include "game/stored_settings.h"

namespace online {

namespace {

constexpr float kRowsX = 210, kRowsTop = 100, kRowGap = 38;
constexpr float kRowWidth = 380, kRowHeight = 34;
constexpr float kArrowsX = 442;
constexpr float kOrderSwitchX = 420, kOrderSwitchY = 298;
constexpr engine::Color kRowFill{0.05f, 0.07f, 0.11f, 0.6f};
constexpr engine::Color kRowEdge{1, 1, 1, 0.18f};
constexpr engine::Color kTimeColor{1, 0.83f, 0.35f, 1};

std::string trackPicture(int track) { return "images/track" + std::to_string(track) + "/track.png"; }

// The switch shows the order the list is in.
std::string orderPicture(network::ListOrder order) {
    return order == network::ListOrder::Fastest ? "images/butfastest.png" : "images/butnewest.png";
}

}  // namespace

// Any stored text other than kFastestFirst, including an empty one, means newest first.
RaceListScreen::RaceListScreen(game::Game& game, FirstCell firstCell)
    : network::OnlineScreen(game),
      order_(game::textSetting(game.scores, game::settings::RaceListOrder) == race::kFastestFirst ? network::ListOrder::Fastest
                                                                                        : network::ListOrder::Newest) {
    background();
    for (size_t i = 0; i < rows_.size(); ++i) buildRow(i, firstCell);
    emptyList_ = view_->make<engine::Text>("", 14, engine::kWhite, true);
    emptyList_->x = kRowsX;
    emptyList_->y = kRowsTop + kRowGap * 1.5f;
    emptyList_->isVisible = false;
    buildArrows();
    buildOrderSwitch();
}

void RaceListScreen::buildOrderSwitch() {
    orderSwitch_ = button(orderPicture(order_), 96, 28, kOrderSwitchX, kOrderSwitchY, [this] { switchOrder(); });
}

// The choice is kept at once, whatever becomes of the list it asks for.
void RaceListScreen::switchOrder() {
    // order_ is not among the values saveState records, so a failed request leaves the switch on
    // the new choice.
    order_ = order_ == network::ListOrder::Fastest ? network::ListOrder::Newest : network::ListOrder::Fastest;
    orderSwitch_->path = orderPicture(order_);
    game::store(game_.scores, game::settings::RaceListOrder, std::string(race::listOrderName(order_)));
    game::saveProgress(game_, game::SaveKind::Setting);
    game_.rt.trace("list order " + std::string(race::listOrderName(order_)));
    reorder();
}

void RaceListScreen::buildRow(size_t index, FirstCell firstCell) {
    // The tap handler below keeps a reference to this row, so the elements of rows_ must stay
    // where they are.
    Row& row = rows_[index];
    row.group = view_->make<engine::Group>();
    // kRowsX and kRowsTop give centres while the group is placed by its top left corner: x is 210
    // - 190 = 20, and the third row has y = 100 + 76 - 17 = 159.
    row.group->x = kRowsX - kRowWidth / 2;
    row.group->y = kRowsTop + kRowGap * static_cast<float>(index) - kRowHeight / 2;
    row.group->isVisible = false;
    auto card = row.group->make<engine::Rect>(kRowWidth, kRowHeight, kRowFill);
    card->anchorX = card->anchorY = 0;
    card->stroke = kRowEdge;
    card->strokeWidth = 1;
    // The download screen takes race ids that fit a whole number of the session globals.
    auto tap = [this, &row] {
        // The race is read at the moment of the tap, so one handler serves whatever page the row
        // shows. A hidden row still holds its last race, hence the visibility test.
        if (row.group->isVisible && !leaving()) choose(row.race);
    };
    card->onTouch = [](const engine::TouchEvent&) { return true; };
    card->onTap = [tap](const engine::TapEvent&) {
        tap();
        return true;
    };
    focus_.add(card, tap);

    // Only one of number and track is made, and showRow tells the two layouts apart by which
    // pointer is set.
    if (firstCell == FirstCell::RowNumber) {
        row.number = row.group->make<engine::Text>("", 15, engine::kWhite, true);
        row.number->x = 26;
        row.number->y = kRowHeight / 2;
    } else {
        // The first track is a placeholder; showRow sets the real picture before the row becomes
        // of use.
        row.track = row.group->make<engine::Image>(trackPicture(1), 50, 29);
        row.track->x = 30;
        row.track->y = kRowHeight / 2;
    }
    row.name = row.group->make<engine::Text>("", 14, engine::kWhite, true);
    row.name->anchorX = 0;
    row.name->x = 62;
    row.name->y = kRowHeight / 2;
    row.time = row.group->make<engine::Text>("", 14, kTimeColor, true);
    row.time->x = 268;
    row.time->y = kRowHeight / 2;
    row.car = row.group->make<engine::Image>(racing::carPicture(1, 1), 40, 40);
    row.car->x = 345;
    row.car->y = kRowHeight / 2;
}

void RaceListScreen::buildArrows() {
    const struct {
        Arrow arrow;
        const char* picture;
        float y;
    } places[] = {{First, "images/butup2.png", 110},
                  {Previous, "images/butup1.png", 156},
                  {Next, "images/butdown1.png", 206},
                  {Last, "images/butdown2.png", 252}};
    for (const auto& place : places) {
        // The arrow is copied into the handler, since `place` is gone by the time of a tap.
        arrows_[place.arrow] = button(place.picture, 52, 38, kArrowsX, place.y, [this, arrow = place.arrow] { tapArrow(arrow); });
        // Until a first answer there is no page to go to. A state saved before then records dimmed
        // arrows, so a failed first load leaves them dimmed.
        setArrow(place.arrow, false);
    }
}

// No separate flag exists: changing an arrow's alpha for looks alone would also change whether it
// works.
void RaceListScreen::setArrow(Arrow arrow, bool enabled) { arrows_[arrow]->alpha = enabled ? 1.0f : game::kDimmed; }

bool RaceListScreen::arrowEnabled(Arrow arrow) const { return arrows_[arrow]->alpha > game::kDimmed; }

void RaceListScreen::disableArrows() {
    for (Arrow arrow : {Previous, First, Next, Last}) setArrow(arrow, false);
}

void RaceListScreen::tapArrow(Arrow arrow) {
    // Dimming does not stop the button from calling this, so the test has to be here.
    if (!arrowEnabled(arrow)) return;
    // This has to come before the page changes and the arrows dim, or a failed request would
    // restore the wrong page with dead arrows.
    saveState();
    switch (arrow) {
    case Previous: page_ -= 1; break;
    case First: page_ = 1; break;
    case Next: page_ += 1; break;
    // The lower bound keeps the page at 1 or above, whatever lastPage gives for a small or zero
    // total.
    case Last: page_ = std::max<int64_t>(1, network::lastPage(total_)); break;
    }
    // The arrows stay dimmed until showList or restoreState sets them, so a second tap cannot move
    // the page while a request is under way.
    disableArrows();
    pageTo(page_);
}

void RaceListScreen::saveState() {
    saved_.page = page_;
    for (Arrow arrow : {Previous, First, Next, Last}) saved_.arrows[arrow] = arrowEnabled(arrow);
}

void RaceListScreen::restoreState() {
    page_ = saved_.page;
    for (Arrow arrow : {Previous, First, Next, Last}) setArrow(arrow, saved_.arrows[arrow]);
}

void RaceListScreen::requestList(const ListSender& send) {
    // The sender gets the finished reply and returns the request's id, which cancelOnLeave needs
    // to end the request with the screen's visit.
    cancelOnLeave(send(guarded<network::RaceList>([this](const network::Outcome<network::RaceList>& outcome) {
        if (!outcome.ok()) {
            // The rows still show the previous answer, so the page and arrows go back to match
            // them.
            restoreState();
            return networkError("Error loading data, Please try again.");
        }
        showList(*outcome.value);
    })));
}

// "NAN" is a list without races: no rows, and no page after this one.
void RaceListScreen::showList(const network::RaceList& list) {
    // Kept beyond this call because the Last arrow works out its page from it.
    total_ = list.total;
    std::string traced = "races page " + std::to_string(page_) + " of " + std::to_string(total_) + ":";
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (i < list.entries.size()) {
            // Numbers run on across pages: with five races a page, the second row of page 3 is 1 +
            // 1 + 5 * 2 = 12.
            showRow(rows_[i], list.entries[i], static_cast<int64_t>(i) + 1 + network::kRacesPerPage * (page_ - 1));
            traced += " " + list.entries[i].playerName + " " + list.entries[i].time + ";";
        } else {
            // A short page hides the rows it does not fill: three entries leave the fourth and
            // fifth hidden, and their taps do nothing.
            rows_[i].group->isVisible = false;
        }
    }
    const bool more = network::hasPageAfter(total_, page_), earlier = page_ > 1;
    setArrow(Next, more);
    setArrow(Last, more);
    setArrow(Previous, earlier);
    setArrow(First, earlier);
    game_.rt.trace(traced);
    emptyList_->isVisible = list.entries.empty();
    if (list.entries.empty()) {
        emptyList_->setText(emptyListMessage());
        emptyList_->setWrapWidth(kRowWidth - 40, engine::TextAlign::Center);
        // Called last, when the rows, arrows and message are already in place.
        noRacesFound();
    }
}

void RaceListScreen::showRow(Row& row, const network::RaceEntry& race, int64_t number) {
    // The row keeps the entry because a later tap passes it to choose.
    row.race = race;
    row.group->isVisible = true;
    if (row.number) {
        row.number->setText(std::to_string(number));
        fitText(*row.number, 40);
    }
    if (row.track) row.track->path = trackPicture(race.track);
    row.name->setText(race.playerName);
    fitText(*row.name, 160);
    row.time->setText(race.time);
    fitText(*row.time, 96);
    row.car->path = racing::carPicture(race.carClass, race.carId);
}

// Replaces the whole challenge, so nothing of an earlier one survives, backScene included. A
// caller must therefore set backScene afterwards, as RaceBrowserScene::choose does; without it the
// settings screen goes back to "multi".
void RaceListScreen::chooseRace(const network::RaceEntry& race) {
    game::ChosenChallenge chosen;
    chosen.raceId = race.raceId;
    chosen.carId = race.carId;
    // Taken as it is: createBody already published the spot opposite the recorded run's own, so
    // swapping again would put both cars on one spot.
    chosen.playerSpot = race.startSide;
    // A class index the game does not know falls back to Sprint instead of stopping the choice.
    chosen.carClass = race::classFromIndex(race.carClass).value_or(race::CarClass::Sprint);
    chosen.carNumber = race.carNumber;
    chosen.ghostName = race.playerName;
    game_.g.challenge = std::move(chosen);
}

}  // namespace online
