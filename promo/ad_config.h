#pragma once
#include "game/config.h"

namespace promo {

// Fills the advertising part of the configuration at start-up. An "ads.json" in the data folder
// may give any of "appId", "banner", "interstitial", "rewardedVideo" (texts) and "failLoads"
// (true or false); what it leaves out keeps its built-in value. A file that cannot be read as such
// is reported on stderr and changes nothing. CT2_ADS=fail in the environment makes every load fail.
void readAdConfig(game::Config& config);

}  // namespace promo
