#include "service/name_keys.h"

#include <string>

#include "service/log.h"
#include "service/player_name.h"

namespace service {

void rekeyNames(const std::vector<StoredName>& accounts, const std::function<bool(int64_t, const std::string&)>& setKey) {
    std::vector<std::pair<const StoredName*, std::string>> waiting;
    for (const StoredName& account : accounts) {
        std::string key = playerNameKey(account.name);
        if (key != account.key) waiting.emplace_back(&account, std::move(key));
    }
    // A key can be held by an account that is itself about to change: a second round takes it.
    for (int round = 0; round < 2 && !waiting.empty(); ++round) {
        std::vector<std::pair<const StoredName*, std::string>> refused;
        for (auto& [account, key] : waiting)
            if (!setKey(account->id, key)) refused.emplace_back(account, std::move(key));
        waiting = std::move(refused);
    }
    for (const auto& [account, key] : waiting)
        logLine(Severity::Notice, "account " + std::to_string(account->id) + " keeps its old name key: its name looks like another account's");
}

}  // namespace service
