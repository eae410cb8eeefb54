#pragma once
#include <memory>
#include <optional>

#include "game/coin_header.h"
#include "champ/champ_screen.h"

namespace champ {

// `champfinal`, the end of a completed championship: the player's final place, and the prize
// paid into `Coins` on the first showing only (the figure then counts into the shown balance).
// Every later showing gives the closing message instead. Traces "prize paid <coins>".
class ChampFinalScene : public ChampScreen {
public:
    explicit ChampFinalScene(game::Game& game);

private:
    void showPlace(const FinalOutcome& outcome);
    void showPrize(const FinalOutcome& outcome);
    void showClosingMessage(const FinalOutcome& outcome);
    void countPrize();
    void leave(const std::string& scene);

    int prize_ = 0;
    int prizeLeft_ = 0;
    double shownCoins_ = 0;
    std::optional<game::CoinHeader> header_;
    std::shared_ptr<engine::Text> prizeText_;
    engine::ListenerId frameListener_ = 0;
};

}  // namespace champ
