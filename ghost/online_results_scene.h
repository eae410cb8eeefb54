#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/game_scene.h"
#include "engine/focus_ring.h"
#include "racing/payout_screen_parts.h"
#include "racing/payouts.h"

namespace ghost {

// `multiresults`: the outcome of a challenge from the stored `multiresult`. The whole payout
// (2000 for first place, 2000 more for a new best lap) is stored as the scene opens, once; the
// shown balance then counts it in. The video icon offers a rewarded video worth 3000 coins,
// paid at most once per visit. A run faster than the time last published on the track
// (`TotalTime<TrackID>`) shows the new-best picture and the Upload button, which opens `upload`;
// Back (button or key) leads to the lobby `multi`.
// Traces "payout stored <coins>" and "reward paid <coins>".
class OnlineResultsScene : public game::GameScene {
public:
    explicit OnlineResultsScene(game::Game& game);

private:
    void showClassificationOf(const std::vector<std::string>& record);
    void leave(const std::string& scene);

    racing::SinglePayout payout_;
    bool leaving_ = false;
    std::optional<racing::ResultsHeading> heading_;
    std::optional<racing::EarningsCountUp> earnings_;
    engine::FocusRing focus_;
};

}  // namespace ghost
