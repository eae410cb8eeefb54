#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "race/race_rules.h"

namespace service {

// The storage could not do what was asked (connection lost, disk full, ...).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The storage cannot be reached just now (down, stalled, overloaded); worth trying again shortly.
struct StoreUnavailable : StoreError {
    using StoreError::StoreError;
};

struct NewAccount {
    int64_t id = 0;
    std::string name;
};

// A published race as the lists show it.
struct RaceRow {
    int64_t id = 0;
    int track = 0;
    std::string timer;  // as it was published
    int numLaps = 0;
    int kart = 0;
    int startSide = 0;
    std::string playerName;  // the publishing account's name now
    int carType = 0;
    int carNumber = 0;
};

using race::ListOrder;

// One page of a list with the number of races matching the query.
struct RacePage {
    std::vector<RaceRow> rows;
    int64_t total = 0;
};

struct NewRace {
    int64_t accountId = 0;
    int track = 0;
    int numLaps = 0;
    int kart = 0;
    std::string timer;
    int startSide = 0;
    int carType = 0;
    int carNumber = 0;
    std::string recording;  // the bytes of the race recording file
    // The upgrades the run had (0 or 10 each), as the optional `upgrades` field names them; checked
    // with the recording only, not stored.
    int engineUpgrade = 10;
    int tyreUpgrade = 10;
};

// A stored race as the check of stored races reads it.
struct StoredRace {
    int64_t id = 0;
    int track = 0;
    int startSide = 0;
    int carType = 0;
    std::string timer;
    int kart = 0;
};

using race::kRacesPerPage, race::kAllClasses;

// Accounts, published races and their recordings. Safe to use from many threads at once; every
// method either completes or throws StoreError and changes nothing.
class RaceStore {
public:
    virtual ~RaceStore() = default;

    // A new account named defaultPlayerName(id), keeping only the hash of its token (empty for an
    // account without a token).
    virtual NewAccount createAccount(const std::string& tokenHash) = 0;
    // Empty for an account without a token; nothing for no such account.
    virtual std::optional<std::string> tokenHash(int64_t accountId) = 0;
    // False when another account already has a name with this key.
    virtual bool rename(int64_t accountId, const std::string& name, const std::string& nameKey) = 0;
    // carType kAllClasses means every class.
    virtual RacePage racesOfTrack(int track, int numLaps, int carType, int64_t page, ListOrder order) = 0;
    // numLaps 0 means any number of laps.
    virtual RacePage racesOfPlayer(const std::string& nameKey, int numLaps, int64_t page, ListOrder order) = 0;
    virtual std::optional<std::string> recording(int64_t raceId) = 0;
    virtual int64_t publish(const NewRace& race) = 0;  // the new race's id
    // Up to `count` races with ids above `afterId`, lowest id first.
    virtual std::vector<StoredRace> racesAfter(int64_t afterId, int count) = 0;
    // Removes a race and its recording; false when there is no such race.
    virtual bool removeRace(int64_t raceId) = 0;
    // Asks the storage one trivial question; throws StoreError when it does not answer (server
    // gone, database file removed or unreadable). By default: the recording of a race that
    // cannot exist.
    virtual void ping() { recording(0); }
};

// "sqlite:PATH" or a PostgreSQL connection address ("postgresql://..." or "postgres://...").
// Creates the tables, indexes and race counts when they are missing, also in a database made by an
// earlier version. Throws StoreError when it cannot open the storage.
std::unique_ptr<RaceStore> openRaceStore(const std::string& address, int connections);

}  // namespace service
