#pragma once
#include <optional>
#include <string>

#include "champ/champ_screen.h"
#include "racing/payout_screen_parts.h"

namespace champ {

// `champresults`, after the A-Main: the coins for the player's place, the points of places 1 to
// 8 and the next event, all stored as the screen opens; the shown balance then counts the
// payout in. Continue and the back key move on. Traces "amain place <p> payout <coins>".
class ChampResultsScene : public ChampScreen {
public:
    explicit ChampResultsScene(game::Game& game);

private:
    void showEarnings(const AMainOutcome& aMain);
    void showOrder(const AMainOutcome& aMain);
    void moveOn();

    std::string nextScene_;
    std::optional<racing::ResultsHeading> heading_;
    std::optional<racing::EarningsCountUp> earnings_;
};

}  // namespace champ
