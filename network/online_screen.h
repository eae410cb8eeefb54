#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/menu_screen.h"
#include "network/race_service_client.h"

namespace network {

// What every screen that talks to the race service shares: the client, the busy indicator while
// any of the screen's requests is outstanding, and a way out that cancels those requests, so that
// an answer arriving after the player left changes nothing on screen.
class OnlineScreen : public game::MenuScreen {
protected:
    explicit OnlineScreen(game::Game& game);
    ~OnlineScreen() override;

    RaceServiceClient& service() { return service_; }

    // Wraps the handler of a request about to be sent: the busy indicator is shown until the
    // answer, and `handle` runs only while the screen is shown and not on its way out.
    template <class T>
    Reply<T> guarded(Reply<T> handle) {
        requestStarted();
        return [this, alive = std::weak_ptr<bool>(alive_), handle = std::move(handle)](const Outcome<T>& outcome) {
            if (alive.expired() || left_) return;
            requestEnded();
            lastFailureUnreachable_ = !outcome.ok() && outcome.unreachable;
            if (!outcome.ok()) game_.rt.trace("network error " + outcome.error);
            handle(outcome);
        };
    }
    // A request that leaving the screen cancels.
    void cancelOnLeave(engine::HttpRequestId id) { cancelOnLeave_.push_back(id); }

    // Cancels the screen's requests, takes the busy indicator away and changes scene. When this
    // build has no such scene an alert says so and the screen stays as it is.
    void leave(const std::string& scene, const std::function<void()>& prepare = {});
    bool leaving() const { return left_; }

    // The "Network Error" alert. When the last failed request found nothing listening and the
    // service's address is on this computer, it adds that the local race service is not running
    // and how to start it.
    void networkError(const std::string& message);
    // The service refused the stored account: says so and offers a new account. "Sign Up" opens
    // the sign-up, whose new account then replaces the old one in one save; "Not Now" runs
    // `notNow`. `beforeSignup` runs just before the sign-up opens.
    void accountNotKnown(const std::function<void()>& notNow, const std::function<void()>& beforeSignup = {});

private:
    void requestStarted();
    void requestEnded();
    void dropRequests();

    RaceServiceClient service_;
    std::vector<engine::HttpRequestId> cancelOnLeave_;
    int outstanding_ = 0;
    bool lastFailureUnreachable_ = false;
    bool left_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace network
