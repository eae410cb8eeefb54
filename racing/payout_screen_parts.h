#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/coin_header.h"
#include "game/game.h"
#include "engine/display.h"
#include "engine/focus_ring.h"
#include "racing/payouts.h"
#include "racing/rewarded_video.h"

// The pieces the result screens (single race, online race, championship heat and A-Main) are
// built from. Each piece draws straight into the scene's view, in the order it is made.
namespace racing {

constexpr int kCupPlaces = 10;  // cups exist for places 1 to 10

std::string cupPicture(int place);  // "images/cup<place>.png"

// The top row: backdrop, the screen's title, the cup of the player's place, the coin header and
// the rewarded-video offer. The header starts at `shownCoins`, the balance before this screen's
// payout; a paid reward is added to it at once.
class ResultsHeading {
public:
    // `owner` is the scene: the offer's timers and listeners end with it.
    ResultsHeading(game::Game& game, engine::Group& view, engine::Owner owner, const std::string& titlePicture,
                   int cupPlace, double shownCoins);
    ResultsHeading(const ResultsHeading&) = delete;
    ResultsHeading& operator=(const ResultsHeading&) = delete;

    RewardedVideoOffer& video() { return *video_; }
    void addShownCoins(double coins);

private:
    double shownCoins_;
    std::optional<game::CoinHeader> header_;
    std::optional<RewardedVideoOffer> video_;
};

// Where the earnings panel puts its lines and in what colour.
struct EarningsLayout {
    float firstTop;    // y of the first caption
    float rowSpacing;  // from one caption to the next
    float amountDrop;  // the amount and its coin stand this far below their caption
    engine::Color ink;
};

// The earnings panel: for each stage of the payout (place, fastest lap, difficulty; as many as
// there are captions) its caption, its amount and a coin. The payout is in the stored balance
// already; every frame counts it on into the heading's shown balance, with the beep looping
// until it is all in.
class EarningsCountUp {
public:
    EarningsCountUp(game::Game& game, engine::Group& view, engine::Owner owner, const SinglePayout& payout,
                    const std::vector<std::string>& captions, const EarningsLayout& layout, ResultsHeading& heading);
    EarningsCountUp(const EarningsCountUp&) = delete;
    EarningsCountUp& operator=(const EarningsCountUp&) = delete;

    void stop();  // the screen is being left: the counting and the beep end

private:
    void everyFrame();

    game::Game& game_;
    ResultsHeading& heading_;
    PayoutCountUp countUp_;
    std::vector<std::shared_ptr<engine::Text>> amountTexts_;
    engine::ListenerId frameListener_ = 0;
};

// One place of the classification: the car that finished there (none when the record names no
// car the game knows) and whether it is the player's.
struct ClassificationRow {
    std::optional<std::string> carPicture;
    bool player = false;
    std::string name;  // shown beside the car when not empty (the online results)
};

// The classification panel: the first ten places as cup and car (and name), five to a column. Five places
// or fewer stand in one column, its cups at `singleColumnCupX`.
void showClassification(engine::Group& view, const std::vector<ClassificationRow>& rows, float singleColumnCupX);

// The player's race time and best lap of the race just run, on two lines centred at x, the first
// at y; "--" stands for a time the race did not give.
void showRaceTimes(engine::Group& view, const game::SessionGlobals& g, float x, float y);
// Where the times stand: right of the button at the bottom left (back, or the wider continue).
constexpr float kRaceTimesBesideBackX = 182, kRaceTimesBesideContinueX = 206, kRaceTimesY = 285;

// A picture button centred at (x, y): a tap, or Enter while the focus ring is on it, runs `action`.
std::shared_ptr<engine::Image> focusButton(engine::Group& view, engine::FocusRing& focus, const std::string& picture,
                                           float w, float h, float x, float y, const std::function<void()>& action);

}  // namespace racing
