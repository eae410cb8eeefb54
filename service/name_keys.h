#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace service {

// An account's name as an earlier version of the service stored it.
struct StoredName {
    int64_t id = 0;
    std::string name;
    std::string key;
};

// Marks a database whose name keys are in playerNameKey's present form.
constexpr int kNameKeyForm = 2;

// Brings the name keys of existing accounts to playerNameKey's form. `setKey(id, key)` stores the
// key unless another account holds it already and says whether it did. Two old names that now
// share a key cannot both have it: the account that keeps the old key is reported on stderr, and
// still found by that name's old form.
void rekeyNames(const std::vector<StoredName>& accounts, const std::function<bool(int64_t, const std::string&)>& setKey);

}  // namespace service
