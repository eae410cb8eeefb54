/*
 * Requests the account from the constructor and handles the answer in two layers: the outer one
 * stores it, the guarded one updates the screen.
 */
#include "online/signup_scene.h"

#include "game/network/account.h"

namespace online {

SignupScene::SignupScene(game::Game& game) : NameScreen(game) {
    auto back = [this] { leaveWithoutField("menu"); };
    backButton(back);
    setBack(back);

    auto shown = guarded<SignupResult>([this](const Outcome<SignupResult>& outcome) {
        if (!outcome.ok()) {
            networkError("Error trying to connect. Please check your connection and try again.");
            return leave("menu");
        }
        showNameField(outcome.value->name);
    });
    service().signup(storedAccount(game_.scores).userId,
                     [&game = game_, shown](const Outcome<SignupResult>& outcome) {
                         // This layer captures the game and not the screen, so it can still store
                         // the account once the screen is gone.
                         if (outcome.ok()) {
                             storeAccount(game.scores, *outcome.value);
                             game::saveProgress(game);
                         }
                         shown(outcome);
                     });
}

}  // namespace online
