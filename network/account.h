#pragma once
#include <cstdint>
#include <string>

#include "engine/storage_box.h"
#include "network/race_service_wire.h"

namespace network {

// The player's account on the race service as the storage box keeps it.
struct Account {
    int64_t userId = 0;  // `UserID`, 0 while there is none
    std::string name;    // `UserName`
    std::string token;   // `AccountToken`
};

Account storedAccount(const engine::StorageBox& scores);

// Keeps a new account: `UserID`, `UserName` and `AccountToken` go to disk in one save, so the box
// never holds an id without the token that proves it.
void storeAccount(engine::StorageBox& scores, const SignupResult& account);

}  // namespace network
