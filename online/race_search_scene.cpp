/*
 * Looks up published races by player name and lists them through the paging, saving and restoring
 * of RaceListScreen. A search cleans the typed name and keeps it in searchName_, which paging, the
 * order switch and the empty-list message read, so text typed later counts only once it is
 * searched. Leaving, by back or by choosing a race, first takes the text field down.
 */
#include "online/race_search_scene.h"

#include "engine/alert.h"
#include "network/clean_name.h"
#include "online/list_screen_parts.h"

namespace online {

RaceSearchScene::RaceSearchScene(game::Game& game) : RaceListScreen(game, FirstCell::TrackPicture) {
    engine::TextFieldStyle style;
    style.width = 220;
    style.height = 30;
    style.fontSize = 15;
    style.bold = true;
    style.placeholder = "Username";
    style.maxLength = 64;
    field_ = view_->make<engine::TextField>(game_.rt, style);
    field_->x = 140;
    field_->y = kListHeaderY;
    field_->onInput = [this](engine::TextFieldPhase phase) {
        if (phase == engine::TextFieldPhase::Submitted) field_->unfocus();  // the keyboard goes, nothing is searched
    };
    focus_.add(field_, [this] { field_->focus(); });
    button("images/butsearchuser.png", 110, 32, 320, kListHeaderY, [this] { search(); });
    showListHint(*view_, "Tap the race you want", "to download and race!");
    auto back = [this] {
        removeField();
        leave("multi");
    };
    button("images/butbacksmall.png", 60, 30, kSmallBackX, kSmallBackY, back);
    setBack(back);
}

// Both ways out call this. Resetting field_ turns a second call into a no-op and makes search()
// return early as well.
void RaceSearchScene::removeField() {
    if (!field_) return;
    field_->unfocus();
    field_->removeSelf();
    field_.reset();
}

// A new name is looked up from its first page.
void RaceSearchScene::search() {
    if (!field_) return;
    field_->unfocus();
    searchName_ = network::cleanName(field_->text());
    // Shows the player the name actually searched, since cleaning may have changed it.
    field_->setText(*searchName_);
    saveState();
    page_ = 1;
    requestList([this](network::Reply<network::RaceList> reply) {
        return service().searchRaces(*searchName_, page_, network::SearchForm::NewSearch, std::move(reply), order_);
    });
}

void RaceSearchScene::pageTo(int64_t page) {
    if (!searchName_) return;
    requestList([this, page](network::Reply<network::RaceList> reply) {
        return service().searchRaces(*searchName_, page, network::SearchForm::Paging, std::move(reply), order_);
    });
}

// The last search's races in the other order, from the first page; before any search there is
// nothing to list yet.
void RaceSearchScene::reorder() {
    if (!searchName_) return;
    // Must come before page_ and the arrows change: reordering from page 4 asks for page 1, and a
    // network error then leads back to page 4.
    saveState();
    page_ = 1;
    disableArrows();
    pageTo(page_);
}

void RaceSearchScene::noRacesFound() {
    engine::showAlert(game_.rt, "No Races Found", "No races found with that UserName, Please try again.", {"OK"});
}

std::string RaceSearchScene::emptyListMessage() const {
    // No search yet and a name left empty share the general text; after a search for Ann it reads
    // "No races by Ann yet."
    if (!searchName_ || searchName_->empty()) return "No races found.";
    return "No races by " + *searchName_ + " yet.";
}

void RaceSearchScene::choose(const network::RaceEntry& race) {
    removeField();
    leave("download", [this, &race] {
        chooseRace(race);
        game::store(game_.scores, game::settings::TrackID, race.track);
        game::saveProgress(game_, game::SaveKind::Setting);
        game_.g.challenge.backScene = "searchrace";
    });
}

}  // namespace online
