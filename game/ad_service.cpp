/*
 * Turns an ad kind into its shared name constant.
 */
#include "game/ad_service.h"

namespace game {

std::string kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return kBanner;
        case AdKind::Interstitial: return kInterstitial;
        case AdKind::RewardedVideo: return kRewardedVideo;
    }
    // A value outside the enumerators reads as banner.
    return kBanner;
}

}  // namespace game
