/*
 * Wraps another RaceStore: each override forwards its arguments unchanged through counted, which
 * raises the database error count when a StoreError comes out and then passes the error on.
 * Callers therefore see the same results and exceptions as from the wrapped store. The wrapper
 * owns neither the store nor the metrics, so both must outlive it.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "service/metrics.h"
#include "service/race_store.h"

namespace service {

// A store that passes every call to another one and counts the calls that failed with StoreError
// as database errors. Every call of RaceStore must be passed on here.
class CountingRaceStore : public RaceStore {
public:
    CountingRaceStore(RaceStore& inner, Metrics& metrics) : inner_(inner), metrics_(metrics) {}

    NewAccount createAccount(const std::string& tokenHash) override {
        return counted([&] { return inner_.createAccount(tokenHash); });
    }
    std::optional<std::string> tokenHash(int64_t accountId) override {
        return counted([&] { return inner_.tokenHash(accountId); });
    }
    bool rename(int64_t accountId, const std::string& name, const std::string& nameKey) override {
        return counted([&] { return inner_.rename(accountId, name, nameKey); });
    }
    RacePage racesOfTrack(int track, int numLaps, int carType, int64_t page, ListOrder order) override {
        return counted([&] { return inner_.racesOfTrack(track, numLaps, carType, page, order); });
    }
    RacePage racesOfPlayer(const std::string& nameKey, int numLaps, int64_t page, ListOrder order) override {
        return counted([&] { return inner_.racesOfPlayer(nameKey, numLaps, page, order); });
    }
    std::optional<std::string> recording(int64_t raceId) override {
        return counted([&] { return inner_.recording(raceId); });
    }
    int64_t publish(const NewRace& race) override {
        return counted([&] { return inner_.publish(race); });
    }
    std::vector<StoredRace> racesAfter(int64_t afterId, int count) override {
        return counted([&] { return inner_.racesAfter(afterId, count); });
    }
    bool removeRace(int64_t raceId) override {
        return counted([&] { return inner_.removeRace(raceId); });
    }
    // A failed health check that pings through this wrapper raises the error count too.
    void ping() override {
        counted([&] {
            inner_.ping();
            // This 0 just gives counted a result to return; ping drops it.
            return 0;
        });
    }

private:
    // The return type follows from the callable, so one helper serves overrides with different
    // results.
    template <class Call>
    std::invoke_result_t<Call> counted(Call call) {
        try {
            return call();
        } catch (const StoreError&) {
            metrics_.databaseError();
            // A bare throw passes on the same exception object, so a type derived from StoreError
            // is kept. Other exceptions go by uncounted.
            throw;
        }
    }

    RaceStore& inner_;
    Metrics& metrics_;
};

}  // namespace service
