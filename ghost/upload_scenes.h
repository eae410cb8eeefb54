#pragma once
#include <array>
#include <memory>
#include <optional>

#include "game/coin_header.h"
#include "network/online_screen.h"
#include "racing/payouts.h"

namespace ghost {

// `upload`: publishes the last online race (the recording "data.txt" and the facts of the race)
// unless it took more than 300 seconds (`300rule`) or the player has no account yet (`signup`).
// Success leads to `uploadcomplete`, a failed request to `uploaderror`. The back key does nothing.
class UploadScene : public network::OnlineScreen {
public:
    explicit UploadScene(game::Game& game);

private:
    void publish();
};

// `uploadcomplete`: pays the publication (2,000 coins, and the new fastest lap bonus for a newly
// created race), counts it into the shown balance, and offers the challenge message by mail or
// on the clipboard; a run that became its track's personal ghost can be raced at once.
class UploadCompleteScene : public game::MenuScreen {
public:
    explicit UploadCompleteScene(game::Game& game);

private:
    void buildPayout();
    void everyFrame();
    void copyChallenge();
    void stopCounting();
    void goBack();

    racing::SinglePayout payout_;
    racing::PayoutCountUp countUp_;
    double shownCoins_;
    std::optional<game::CoinHeader> header_;
    std::array<std::shared_ptr<engine::Text>, 2> amounts_;
    engine::ListenerId frameListener_ = 0;
};

// `uploaderror`: the race could not be published; Try again runs the publishing flow once more.
class UploadErrorScene : public game::MenuScreen {
public:
    explicit UploadErrorScene(game::Game& game);
};

// `300rule`: races over 300 seconds are not published.
class RaceTooLongScene : public game::MenuScreen {
public:
    explicit RaceTooLongScene(game::Game& game);
};

}  // namespace ghost
