/*
 * Reads the player's account from the storage box and writes it back after a signup; absent texts
 * read as empty.
 */
#include "game/network/account.h"

#include <cmath>

#include "game/network/race_service_client.h"

namespace online {

Account storedAccount(const engine::StorageBox& scores) {
    Account account;
    double id = scores.number("UserID").value_or(0);
    // The id is read as a double, so the range ends below 2^53, up to which whole numbers are
    // exact. Anything outside it keeps Account's default id.
    if (std::isfinite(id) && id >= 1 && id < 9e15) account.userId = static_cast<int64_t>(id);
    account.name = scores.text("UserName").value_or("");
    account.token = scores.text(kAccountTokenKey).value_or("");
    return account;
}

void storeAccount(engine::StorageBox& scores, const SignupResult& account) {
    scores.store("UserID", account.userId);
    scores.store("UserName", account.name);
    scores.store(kAccountTokenKey, account.token);
    scores.save();
}

}  // namespace online
