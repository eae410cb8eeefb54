#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/http_client.h"
#include "network/race_list.h"
#include "network/race_service_wire.h"

namespace network {

constexpr const char* kAccountTokenHeader = "X-Account-Token";
// What a sign-up sends as its token header: it asks for an account with a token.
constexpr const char* kTokenWanted = "new";

// The end of one request: a value, or the reason it counts as a network error of its endpoint (no
// answer, a refusing status, or an answer that fits none of the endpoint's forms).
template <class T>
struct Outcome {
    std::optional<T> value;
    std::string error;
    bool unreachable = false;  // failed because nothing answered at the service's address
    // The service refused the stored account (403): its id or token is not known there, as after
    // the service's database was restored or the box was copied from another machine.
    bool accountUnknown = false;
    bool ok() const { return value.has_value(); }
};
template <class T>
using Reply = std::function<void(const Outcome<T>&)>;

struct RenameResult {
    bool accepted = false;   // the service answered "0"; otherwise the name is taken or refused
    std::string refusal;     // why the service refuses the name itself (422), for the player
    std::string cleanName;   // the name that was sent
    std::string storedName;  // what `UserName` becomes when accepted
};

// Whether a service address names this computer: localhost, 127.x.x.x or [::1].
bool isOnThisComputer(const std::string& baseUrl);

// The game's side of the race service: each call sends one request at once and hands its parsed
// answer to `done` inside HttpClient::poll(), on the main thread. Nothing is stored here; the
// screens store what the answers give them.
class RaceServiceClient {
public:
    // `baseUrl` is the service's address; the endpoints live under /cindertrack2/ below it.
    RaceServiceClient(engine::HttpClient& http, std::string baseUrl);

    engine::HttpRequestId signup(int64_t userId, Reply<SignupResult> done);
    // `typedName` is cleaned first.
    engine::HttpRequestId updateName(int64_t userId, const std::string& token, const std::string& typedName,
                                     Reply<RenameResult> done);
    // carType 1 to 4, or kAllClasses; pages from 1. Newest first unless asked for the fastest.
    engine::HttpRequestId getRaces(int carType, int track, int64_t page, Reply<RaceList> done,
                                   ListOrder order = ListOrder::Newest);
    engine::HttpRequestId searchRaces(const std::string& typedName, int64_t page, SearchForm form, Reply<RaceList> done,
                                      ListOrder order = ListOrder::Newest);
    // The recording split at every "," (as `splitit` does), to be read with race::parseRecording.
    // `raceId` as the race list gave it.
    engine::HttpRequestId download(const std::string& raceId, Reply<std::vector<std::string>> done);
    // Any answer is a publication.
    engine::HttpRequestId publish(const PublishRequest& race, Reply<Published> done);

private:
    std::string endpoint(const std::string& name) const;
    // Sends a POST and turns its answer into an Outcome with `parse`.
    // With `refusalsAnswer` a 422 answer goes to `parse` too, instead of counting as an error.
    template <class T, class Parse>
    engine::HttpRequestId post(const std::string& name, std::string body, std::vector<std::pair<std::string, std::string>> headers,
                               size_t longestAnswer, Parse parse, Reply<T> done, bool refusalsAnswer = false);

    engine::HttpClient& http_;
    std::string baseUrl_;
};

}  // namespace network
