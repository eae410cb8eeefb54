#pragma once
#include <functional>
#include <optional>
#include <string>

namespace game {

// The three kinds of ad the game asks for.
enum class AdKind { Banner, Interstitial, RewardedVideo };

// Kind names as scenes pass them to `showAd`, and as trace lines print them.
inline constexpr const char* kBanner = "banner";
inline constexpr const char* kInterstitial = "interstitial";
inline constexpr const char* kRewardedVideo = "rewardedVideo";

std::string kindName(AdKind kind);

// What the service reports. Init and reward events carry no kind.
enum class AdPhase { Init, Loaded, Failed, Closed, Reward };

struct AdEvent {
    AdPhase phase = AdPhase::Init;
    std::optional<AdKind> kind;
};

using AdListener = std::function<void(const AdEvent&)>;

// The advertising service as the game needs it. Every answer comes as an event to the listener
// given to init(), on the main thread, never from inside the call that caused it.
class AdService {
public:
    virtual ~AdService() = default;

    // An init event follows when the service is ready.
    virtual void init(const std::string& appId, bool testMode, AdListener listener) = 0;
    // A loaded or failed event of that kind follows.
    virtual void load(AdKind kind, const std::string& adUnitId) = 0;
    // Shows a loaded ad (the banner at the top of the screen); an ad that is not loaded is not
    // shown and nothing is reported. An interstitial or a rewarded video reports closed when the
    // player closes it; a rewarded video watched to the end reports a reward first.
    virtual void show(AdKind kind) = 0;
    virtual void hideBanner() = 0;
    virtual bool isLoaded(AdKind kind) const = 0;
};

}  // namespace game
