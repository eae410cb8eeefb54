#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/race_store.h"

namespace service {

constexpr const char* kAccountTokenHeader = "X-Account-Token";
constexpr size_t kMaxRecordingBytes = 256 * 1024;

// What the service answers: a status, a text body and any extra headers.
struct Reply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The six endpoints of the race service, from decoded request fields to the answer. Refused
// requests get a 4xx status with a short reason and change nothing; a storage failure gets 500.
class RaceEndpoints {
public:
    explicit RaceEndpoints(RaceStore& store) : store_(store) {}

    Reply signup(std::string_view body);
    Reply updateName(std::string_view body, std::string_view token);
    Reply getRaces(std::string_view body);
    Reply searchRaces(std::string_view body);
    Reply download(std::string_view query);
    Reply create(std::string_view body, std::string_view token);

private:
    RaceStore& store_;
};

// The body of a race list: the rows as comma-separated fields, joined by "/"; "NAN" when empty.
std::string raceListBody(const RacePage& page);

}  // namespace service
