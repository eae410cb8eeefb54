/*
 * Reads and writes the account as three settings in the storage box; storing ends with a save,
 * reading changes nothing.
 */
#include "network/account.h"

#include "network/race_service_client.h"
#include "game/stored_settings.h"

namespace network {

Account storedAccount(const engine::StorageBox& scores) {
    Account account;
    account.userId = game::wholeSetting(scores, game::settings::UserID);
    account.name = game::textSetting(scores, game::settings::UserName);
    // An empty token stands for none; the race service client then sends no token header.
    account.token = game::storedText(scores, game::settings::AccountToken).value_or("");
    return account;
}

void storeAccount(engine::StorageBox& scores, const SignupResult& account) {
    game::store(scores, game::settings::UserID, account.userId);
    game::store(scores, game::settings::UserName, account.name);
    game::store(scores, game::settings::AccountToken, account.token);
    scores.save();
}

}  // namespace network
