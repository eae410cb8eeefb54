#pragma once
#include <array>
#include <memory>
#include <optional>

#include "app/coin_header.h"
#include "app/game_scene.h"
#include "engine/focus_ring.h"
#include "race/payouts.h"

namespace race {

// `results`: the single race's classification and payout. The whole payout is stored as the
// scene opens; the shown balance then counts it in. The video icon offers a rewarded video worth
// 3000 coins, paid at most once per visit. Back (button or key) leads to `menu`.
// Traces "payout stored <coins>" and "reward paid <coins>".
class ResultsScene : public app::GameScene {
public:
    explicit ResultsScene(app::Game& game);

private:
    void buildHeading();
    void buildEarnings();
    void buildClassification(const std::vector<std::string>& classification, int classIndex);
    void buildButtons();
    void wiggleVideoIcon();
    void tapVideo();
    void everyFrame();
    void payReward();
    void goBack();

    SinglePayout payout_;
    PayoutCountUp countUp_;
    double shownCoins_ = 0;
    std::optional<app::CoinHeader> header_;
    std::array<std::shared_ptr<engine::Text>, 3> amountTexts_;
    std::shared_ptr<engine::Image> videoIcon_;
    bool videoRequested_ = false;
    bool leaving_ = false;
    engine::ListenerId frameListener_ = 0;
    engine::TimerId wiggleTimer_ = 0;
    engine::FocusRing focus_;
};

}  // namespace race
