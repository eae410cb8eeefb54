/*
 * Maps an ad kind to its shared name constant; a value outside the enum gives the banner's.
 */
#include "game/ad_service.h"

namespace promo {

std::string kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return kBanner;
        case AdKind::Interstitial: return kInterstitial;
        case AdKind::RewardedVideo: return kRewardedVideo;
    }
    return kBanner;
}

}  // namespace promo
