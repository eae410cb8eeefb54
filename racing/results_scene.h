#pragma once
#include <optional>

#include "game/game_scene.h"
#include "engine/focus_ring.h"
#include "racing/payout_screen_parts.h"
#include "racing/payouts.h"

namespace racing {

// `results`: the single race's classification and payout. The whole payout is stored as the
// scene opens; the shown balance then counts it in. The video icon offers a rewarded video worth
// 3000 coins, paid at most once per visit. Back (button or key) leads to `menu`.
// Traces "payout stored <coins>" and "reward paid <coins>".
class ResultsScene : public game::GameScene {
public:
    explicit ResultsScene(game::Game& game);

private:
    void showClassificationOf(const std::vector<std::string>& classification, int classIndex);
    void goBack();

    SinglePayout payout_;
    bool leaving_ = false;
    std::optional<ResultsHeading> heading_;
    std::optional<EarningsCountUp> earnings_;
    engine::FocusRing focus_;
};

}  // namespace racing
