#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/coin_header.h"
#include "champ/champ_screen.h"
#include "champ/rewarded_video.h"
#include "race/payouts.h"

namespace champ {

// `champresults`, after the A-Main: the coins for the player's place, the points of places 1 to
// 8 and the next event, all stored as the screen opens; the shown balance then counts the
// payout in. Continue and the back key move on. Traces "amain place <p> payout <coins>".
class ChampResultsScene : public ChampScreen {
public:
    explicit ChampResultsScene(app::Game& game);

private:
    void showHeading(const AMainOutcome& aMain);
    void showEarnings(const AMainOutcome& aMain);
    void showOrder(const AMainOutcome& aMain);
    void everyFrame();
    void moveOn();

    std::string nextScene_;
    std::optional<race::PayoutCountUp> countUp_;
    double shownCoins_ = 0;
    std::optional<app::CoinHeader> header_;
    std::array<std::shared_ptr<engine::Text>, 3> amountTexts_;
    std::optional<RewardedVideoOffer> video_;
    engine::ListenerId frameListener_ = 0;
};

}  // namespace champ
