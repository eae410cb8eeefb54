/*
 * Counts a screen's requests and shows the busy indicator from the first one sent to the last one
 * answered. guarded raises the count when it wraps a handler and lowers it on the answer; leave
 * and the destructor cancel the registered requests and clear the indicator. left_ and alive_ make
 * late callbacks return without effect.
 */
#include "network/online_screen.h"

#include <cmath>

#include "engine/alert.h"
#include "engine/busy_indicator.h"

namespace network {

OnlineScreen::OnlineScreen(game::Game& game) : MenuScreen(game), service_(game.rt.http(), game.config.serviceUrl) {}

OnlineScreen::~OnlineScreen() {
    // Left some other way than leave() (the game is closing): the busy indicator is still ours.
    if (outstanding_ > 0) engine::setBusy(game_.rt, false);
    dropRequests();
}

void OnlineScreen::requestStarted() {
    if (outstanding_++ == 0) engine::setBusy(game_.rt, true);
}

void OnlineScreen::requestEnded() {
    if (outstanding_ > 0 && --outstanding_ == 0) engine::setBusy(game_.rt, false);
}

void OnlineScreen::dropRequests() {
    for (engine::HttpRequestId id : cancelOnLeave_) game_.rt.http().cancel(id);
    cancelOnLeave_.clear();
}

void OnlineScreen::leave(const std::string& scene, const std::function<void()>& prepare) {
    if (left_) return;
    if (game_.scenes.has(scene)) {
        // Set before the requests are cancelled, so that a guarded handler called from here on
        // returns at once instead of lowering the count.
        left_ = true;
        dropRequests();
        if (outstanding_ > 0) engine::setBusy(game_.rt, false);
        // A count left above zero would make the destructor clear the busy indicator again,
        // perhaps while the next screen is using it.
        outstanding_ = 0;
    }
    leaveTo(scene, prepare);
}

void OnlineScreen::networkError(const std::string& message) {
    const std::string& address = game_.config.serviceUrl;
    if (!lastFailureUnreachable_ || !isOnThisComputer(address))
        return engine::showAlert(game_.rt, "Network Error", message, {"OK"});
    engine::showAlert(game_.rt, "Network Error",
                      message + " The race service on this computer is not running (nothing answers at " +
                          address + "). Start it with: sudo systemctl start ct2-service. Playing from the source "
                          "folder, ./play.sh starts it for you.",
                      {"OK"});
}

void OnlineScreen::accountNotKnown(const std::function<void()>& notNow, const std::function<void()>& beforeSignup) {
    engine::showAlert(game_.rt, "Account Not Known",
                      "This device's account is not known to the race service. Sign up for a new account? "
                      "Your coins and cars stay as they are.",
                      {"Sign Up", "Not Now"},
                      [this, alive = std::weak_ptr<bool>(alive_), notNow, beforeSignup](int choice) {
                          // The alert may outlast the screen: once alive has expired, this must
                          // not be touched, so it is tested before left_.
                          if (alive.expired() || left_) return;
                          // Choices count from 1, so 1 is "Sign Up"; other values count as "Not
                          // Now".
                          if (choice != 1) {
                              if (notNow) notNow();
                              return;
                          }
                          if (beforeSignup) beforeSignup();
                          leave("signup");
                      });
}

}  // namespace network
