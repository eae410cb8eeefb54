#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "race/race_rules.h"
#include <vector>

#include "service/race_store.h"
#include "service/rate_limits.h"

namespace service {

constexpr const char* kAccountTokenHeader = "X-Account-Token";
// A sign-up that carries this as its token header asks for an account with a token. Only a
// service started with --allow-tokenless needs it: it gives every other sign-up an account
// without a token.
constexpr const char* kTokenWanted = "new";
using race::kMaxRecordingBytes;

// What the service answers: a status, a text body and any extra headers.
struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class RequestFields;

// Who sent a request: the account token header (empty when absent) and the client's address.
struct Caller {
    std::string_view token;
    std::string_view address;
};

struct EndpointPolicy {
    // Sign-ups that do not ask for a token get accounts without one, and renames and publishing
    // without any token are taken for those accounts, as from clients that know no tokens.
    // Insecure for those accounts: anyone can act for them. An account with a token always needs
    // it, and a wrong token is refused all the same.
    bool allowTokenless = false;
    RateLimitSettings limits;
};

// The six endpoints of the race service, from decoded request fields to the answer. Refused
// requests get a 4xx status with a short reason and change nothing; requests over a rate limit get
// 429 with Retry-After; a storage failure gets 500, or 503 with Retry-After while it is unreachable.
class RaceEndpoints {
public:
    explicit RaceEndpoints(RaceStore& store, EndpointPolicy policy = {})
        : store_(store), allowTokenless_(policy.allowTokenless), limits_(policy.limits) {}

    Reply signup(std::string_view body, const Caller& caller);
    Reply updateName(std::string_view body, const Caller& caller);
    Reply getRaces(std::string_view body, const Caller& caller);
    Reply searchRaces(std::string_view body, const Caller& caller);
    Reply download(std::string_view query);
    Reply create(std::string_view body, const Caller& caller);

private:
    int64_t authorizedAccount(const RequestFields& fields, std::string_view token);
    // The limit passed when the page is one that costs the caller's budget and it is spent.
    std::optional<LimitHit> overPageBudget(int64_t page, ListOrder order, const Caller& caller);

    RaceStore& store_;
    const bool allowTokenless_;
    RateLimits limits_;
};

// The body of a race list: the rows as comma-separated fields, joined by "/"; "NAN" when empty.
std::string raceListBody(const RacePage& page);

}  // namespace service
