#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "race/race_rules.h"

namespace network {

// What the race service's six endpoints are sent and what their answers mean, without the HTTP.

constexpr int kPublishedLaps = race::kOnlineLaps;
using race::kAllClasses;
// The box keeps numbers as doubles: a larger account id would come back as another id.
constexpr int64_t kLargestUserId = 9'000'000'000'000'000;

// The most each answer may hold; a longer one is cut off while it arrives and is a network error.
constexpr size_t kLongestSignupAnswer = 256;       // "id,name"
constexpr size_t kLongestRenameAnswer = 64;        // "0", or why the name is taken
constexpr size_t kLongestRaceList = 16 * 1024;     // five entries of eleven fields
constexpr size_t kLongestRecording = race::kMaxRecordingBytes;
constexpr size_t kLongestPublishAnswer = 64;       // the new race's id, or any short text

struct SignupResult {
    int64_t userId = 0;
    std::string name;
    std::string token;  // proves later requests come from this account; kept as `AccountToken`
};

// Everything create.php is told about a finished race.
struct PublishRequest {
    std::string recording;  // all bytes of the race recording file "data.txt"
    int64_t userId = 0;     // `UserID`
    std::string token;      // `AccountToken`
    int track = 0;          // `TrackID`
    int kart = 0;           // `MultiCar`
    double finalTime = 0;   // `FinalTime`, seconds
    int sideId = 0;         // `SideID`: the grid spot the published run started from
    int carType = 0;        // `MultiCarType`
    int carNumber = 0;      // `CarNumber`
    int engineUpgrade = 0;  // `EngineUpgrade` and `TyreUpgrade` of the run, 0 or 10
    int tyreUpgrade = 0;
};

// A publication the service answered: it is stored, whatever the answer says.
struct Published {
    std::optional<int64_t> raceId;  // when the answer is a whole number, as from our service
};

enum class SearchForm { NewSearch, Paging };
// The order of a race list; newest first is the service's own order, and all it knows when the
// field is left out.
using race::ListOrder;

// Request bodies, field by field in the order the service expects.
std::string signupBody(int64_t userId);
std::string updateNameBody(int64_t userId, const std::string& cleanName);
// Newest first sends no order field, so that the body is the one every service understands.
std::string getRacesBody(int carType, int track, int64_t page, ListOrder order = ListOrder::Newest);
std::string searchRacesBody(const std::string& cleanName, int64_t page, SearchForm form,
                            ListOrder order = ListOrder::Newest);
std::string createBody(const PublishRequest& race);

// The race time in its shortest decimal form: 95.07, or 95 for a whole number.
std::string raceTimeText(double seconds);
// The grid spot a challenger of the published race takes: the other one than the run's own.
int startSideFor(int sideId);

// "id,name": a whole id from 1 to kLargestUserId and a name the service itself would take (see
// isPlayerName), and the token from the answer's header: empty from a service that hands out none
// (the game then sends none), otherwise visible ASCII.
std::optional<SignupResult> parseSignup(const std::string& body, const std::string& token);
// Any answer to a publication: its race id when the answer is one (our service's answer).
Published parsePublished(const std::string& body);

}  // namespace network
