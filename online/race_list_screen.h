#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "network/online_screen.h"

namespace online {

// What the race browser and the race search share: five rows of published races, the four
// paging arrows, the Newest/Fastest switch (its choice kept in `RaceListOrder`), and a request
// whose network error puts the page and the arrows back as they were before it. A tap on a shown
// row chooses its race.
class RaceListScreen : public network::OnlineScreen {
protected:
    enum class FirstCell { RowNumber, TrackPicture };
    RaceListScreen(game::Game& game, FirstCell firstCell);

    using ListSender = std::function<engine::HttpRequestId(network::Reply<network::RaceList>)>;
    // Takes the saved state: call it before an action changes anything.
    virtual void saveState();
    // Shows the busy indicator and sends the list request.
    void requestList(const ListSender& send);
    // All four arrows disabled, as while a page is on its way.
    void disableArrows();

    // After a network error: the page and the arrows as saved.
    virtual void restoreState();
    virtual void noRacesFound() {}
    // What the list says in place of its rows when the answer holds no race.
    virtual std::string emptyListMessage() const = 0;
    virtual void pageTo(int64_t page) = 0;
    // The player tapped the row of `race`: the session globals it sets are common to both screens.
    virtual void choose(const network::RaceEntry& race) = 0;
    // Makes `race` the chosen challenge, in place of whatever was chosen before.
    void chooseRace(const network::RaceEntry& race);
    // The switch was tapped: `order_` holds the new order, already stored.
    virtual void reorder() = 0;

    int64_t page_ = 1;
    network::ListOrder order_;

private:
    struct Row {
        std::shared_ptr<engine::Group> group;
        std::shared_ptr<engine::Text> number, name, time;
        std::shared_ptr<engine::Image> track, car;
        network::RaceEntry race;
    };
    enum Arrow { Previous, First, Next, Last };

    void buildRow(size_t index, FirstCell firstCell);
    void buildArrows();
    void buildOrderSwitch();
    void switchOrder();
    void tapArrow(Arrow arrow);
    void setArrow(Arrow arrow, bool enabled);
    bool arrowEnabled(Arrow arrow) const;
    void showList(const network::RaceList& list);
    void showRow(Row& row, const network::RaceEntry& race, int64_t number);

    std::array<Row, network::kRacesPerPage> rows_;
    std::array<std::shared_ptr<engine::Image>, 4> arrows_;
    std::shared_ptr<engine::Image> orderSwitch_;
    std::shared_ptr<engine::Text> emptyList_;
    int64_t total_ = 0;
    struct Saved {
        int64_t page = 1;
        std::array<bool, 4> arrows{};
    } saved_;
};

}  // namespace online
