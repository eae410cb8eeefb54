/*
 * Answers the game's requests: sign-up, renaming, race lists, downloads and publishing. Each
 * handler runs inside answer, reads the form, and checks its fields by throwing BadRequest, which
 * answer turns into a 4xx reply. Only then does it draw on the limits and call the store, so a
 * malformed request uses up no budget. Renaming and publishing also go through authorizedAccount,
 * while lists and downloads ask for no token. Replies are plain text that the game splits at
 * commas and slashes.
 */
#include "service/race_endpoints.h"

#include <cstdlib>

#include "race/car_classes.h"
#include "service/account_token.h"
#include "service/bad_request.h"
#include "service/base64.h"
#include "service/log.h"
#include "service/player_name.h"
#include "service/race_list_queries.h"
#include "service/request_fields.h"
#include "service/trusted_recording.h"

namespace service {

namespace {

constexpr int64_t kMaxAccountId = 999'999'999'999;
constexpr int64_t kMaxPage = 1'000'000;
using race::kTrackCount, race::kCarsPerClass, race::kClassCount, race::kMostPublishedLaps;
using race::kLowestRaceNumber, race::kHighestRaceNumber;
constexpr double kLongestRaceSeconds = 300;

RequestFields fieldsOf(std::string_view body) { return RequestFields(parseForm(body)); }

Reply refused(int status, std::string reason) { return Reply{status, std::move(reason), {}}; }

// Every endpoint runs through here: validation failures become their 4xx answer, a storage out of
// reach a 503, any other storage failure a 500 (with the details on stderr only).
template <class Handler>
Reply answer(const char* endpoint, Handler handler) {
    // The handler runs inside the try, so the helpers it calls can refuse a request by throwing
    // from any depth. Exceptions of other kinds pass on to the endpoint's caller.
    try {
        return handler();
    } catch (const BadRequest& bad) {
        return refused(bad.status, bad.what());
    } catch (const StoreUnavailable&) {
        // Logged by the storage, once per outage.
        return Reply{503, "race storage unavailable, try again shortly", {{"Retry-After", "2"}}};
    } catch (const StoreError& failure) {
        logLine(Severity::Error, std::string(endpoint) + ": storage failure: " + failure.what());
        return refused(500, "storage failure");
    }
}

Reply tooMany(const LimitHit& hit) {
    return Reply{429, std::string("too many ") + hit.limit + ", try again later", {{"Retry-After", std::to_string(hit.waitSeconds)}}};
}

// The race time as published: decimal digits with an optional fraction, above 0 and at most 300.
std::string checkedRaceTime(const std::string& text) {
    // "83.25" splits into "83" and "25". Without a point, the whole text is the first part and the
    // fraction stays empty.
    const size_t point = text.find('.');
    const std::string_view whole = std::string_view(text).substr(0, point);
    const std::string_view fraction = point == std::string::npos ? std::string_view() : std::string_view(text).substr(point + 1);
    // An empty part passes this test, which is why the condition below asks for non-empty parts
    // itself: ".5" and "5." are both refused.
    auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const bool wellFormed = !whole.empty() && whole.size() <= 3 && digits(whole) &&
                            (point == std::string::npos || (!fraction.empty() && fraction.size() <= 17 && digits(fraction)));
    if (!wellFormed) throw BadRequest(400, "timer must be a decimal number");
    // The form check comes first because strtod alone would also take signs, exponents, "inf" and
    // trailing text. "300.00" passes the range, "300.01" and "0.0" do not. The number serves only
    // this check; the text is returned as sent, so no digit is lost to rounding.
    const double seconds = std::strtod(text.c_str(), nullptr);
    if (!(seconds > 0 && seconds <= kLongestRaceSeconds)) throw BadRequest(400, "timer out of range");
    return text;
}

// The recording: Base64 of a race recording file, which holds only numbers, commas and the end
// marker "/". Anything else could not be replayed by another player.
std::string checkedRecording(const std::string& base64) {
    // Base64 turns every 3 bytes, or a last incomplete group, into 4 characters. A limit of 10
    // bytes would allow (10 + 2) / 3 * 4 = 16 characters. Checking this first avoids decoding a
    // text that is too long anyway.
    if (base64.size() > (kMaxRecordingBytes + 2) / 3 * 4) throw BadRequest(413, "recording too large");
    auto bytes = decodeBase64(base64);
    if (!bytes) throw BadRequest(400, "image_file is not Base64");
    // The bound above is rounded up to whole groups: 16 characters can hold 12 bytes where 10 are
    // allowed, so the decoded size is checked too.
    if (bytes->size() > kMaxRecordingBytes) throw BadRequest(413, "recording too large");
    // The empty case has to be tested first, as back() on an empty string is undefined.
    if (bytes->empty() || bytes->back() != '/') throw BadRequest(400, "recording does not end with /");
    if (bytes->find_first_not_of("0123456789.,-/") != std::string::npos)
        throw BadRequest(400, "recording holds characters other than numbers, commas and /");
    // `*bytes` is only a part of a local variable, so without the move it would be copied.
    return std::move(*bytes);
}

int64_t pageOf(const RequestFields& fields) { return fields.whole("Page", 1, kMaxPage); }

// Lists come newest first unless the request asks for the fastest first.
ListOrder orderOf(const RequestFields& fields) {
    if (!fields.has("order")) return ListOrder::Newest;
    const std::string& order = fields.text("order");
    if (order == race::kFastestFirst) return ListOrder::Fastest;
    if (order == race::kNewestFirst) return ListOrder::Newest;
    throw BadRequest(400, "order must be newest or fastest");
}

}  // namespace

// The account named by `userid`, when the request carries that account's token, or, where
// allowed, no token at all for an account that has none; otherwise 403.
int64_t RaceEndpoints::authorizedAccount(const RequestFields& fields, std::string_view token) {
    int64_t accountId = 0;
    if (!parseWhole(fields.text("userid"), 1, kMaxAccountId, accountId)) throw BadRequest(400, "bad userid");
    // Three cases follow from this: no value means there is no such account, an empty hash means
    // an account without a token, and anything else is the hash to compare with.
    const auto stored = store_.tokenHash(accountId);
    if (token.empty()) {
        if (!stored) throw BadRequest(403, "no such account");
        if (allowTokenless_ && stored->empty()) return accountId;
        throw BadRequest(403, "account token missing");
    }
    if (!looksLikeAccountToken(token)) throw BadRequest(403, "account token wrong");
    // An account without a token refuses any token sent for it. An unknown account gets the same
    // answer here as a wrong token.
    if (!stored || stored->empty() || !sameHash(*stored, accountTokenHash(token))) throw BadRequest(403, "account token wrong");
    return accountId;
}

// Newest-first pages are found by place whatever their depth; fastest-first pages are not.
std::optional<LimitHit> RaceEndpoints::overPageBudget(int64_t page, ListOrder order, const Caller& caller) {
    // Other requests return here without being counted; a deep fastest-first page is charged to
    // the caller's address.
    if (order != ListOrder::Fastest || depthOf(page) != PageDepth::Deep) return std::nullopt;
    return limits_.takeDeepPage(std::string(caller.address));
}

// Each row has eleven fields, for example "7,3,83.25,2,4,race7,1,Ann,120,2,15", where 120 is the
// total repeated in each row. Slashes stand between rows, none after the last. Nothing is escaped,
// so stored names must be free of commas and slashes, which checkPlayerName sees to.
std::string raceListBody(const RacePage& page) {
    if (page.rows.empty()) return "NAN";
    std::string body;
    for (const auto& row : page.rows) {
        if (!body.empty()) body += '/';
        body += std::to_string(row.id) + ',' + std::to_string(row.track) + ',' + row.timer + ',' +
                std::to_string(row.numLaps) + ',' + std::to_string(row.kart) + ",race" + std::to_string(row.id) + ',' +
                std::to_string(row.startSide) + ',' + row.playerName + ',' + std::to_string(page.total) + ',' +
                std::to_string(row.carType) + ',' + std::to_string(row.carNumber);
    }
    return body;
}

Reply RaceEndpoints::signup(std::string_view body, const Caller& caller) {
    return answer("signup", [&] {
        const auto fields = fieldsOf(body);
        // Only the range is checked; the value is not used, as the store gives out the id.
        fields.whole("userid", 0, kMaxAccountId);
        fields.expect("game", "User");
        const std::string address(caller.address);
        if (const auto hit = limits_.takeSignup(address)) return tooMany(*hit);
        // A caller that does not ask for a token gets none only while tokenless accounts are
        // allowed. The empty hash then stored is what authorizedAccount later takes as "has no
        // token".
        const bool withToken = !allowTokenless_ || caller.token == kTokenWanted;
        const std::string token = withToken ? newAccountToken() : std::string();
        try {
            // The store receives only the hash. The token itself leaves in the reply header and is
            // not kept here, so it cannot be looked up again.
            const NewAccount account = store_.createAccount(withToken ? accountTokenHash(token) : std::string());
            Reply reply{200, std::to_string(account.id) + ',' + account.name, {}};
            if (withToken) reply.headers.emplace_back(kAccountTokenHeader, token);
            return reply;
        } catch (...) {
            // No account came of it, so the sign-up taken above is given back before the error
            // goes on to answer.
            limits_.returnSignup(address);
            throw;
        }
    });
}

Reply RaceEndpoints::updateName(std::string_view body, const Caller& caller) {
    return answer("updatename", [&] {
        const auto fields = fieldsOf(body);
        fields.expect("game", "User");
        // The name is checked before the account, so an unacceptable one is refused without asking
        // the store.
        std::string name = acceptedPlayerName(fields.text("username"));
        const int64_t accountId = authorizedAccount(fields, caller.token);
        // An empty name asks for the default one: account 23 becomes "Player123".
        if (name.empty()) name = defaultPlayerName(accountId);
        // A name reserved for another account is not even offered to the store. The player's own
        // default name is not reserved against them. Name and key are passed together because
        // uniqueness is judged by the key. The body "0" means renamed, "1" means not.
        const bool renamed = !reservedForAnotherAccount(name, accountId) && store_.rename(accountId, name, playerNameKey(name));
        return Reply{200, renamed ? "0" : "1", {}};
    });
}

Reply RaceEndpoints::getRaces(std::string_view body, const Caller& caller) {
    return answer("getraces", [&] {
        const auto fields = fieldsOf(body);
        const auto carType = static_cast<int>(fields.whole("CarType", 1, kAllClasses));
        const auto track = static_cast<int>(fields.whole("CurrentTrack", 1, kTrackCount));
        const auto laps = static_cast<int>(fields.whole("NumLaps", 1, kMostPublishedLaps));
        const int64_t page = pageOf(fields);
        const ListOrder order = orderOf(fields);
        // Taken after the last field check and before the query, so a refused page costs the store
        // nothing.
        if (const auto hit = overPageBudget(page, order, caller)) return tooMany(*hit);
        return Reply{200, raceListBody(store_.racesOfTrack(track, laps, carType, page, order)), {}};
    });
}

Reply RaceEndpoints::searchRaces(std::string_view body, const Caller& caller) {
    return answer("searchraces", [&] {
        const auto fields = fieldsOf(body);
        const std::string& name = fields.text("UserName");
        checkPlayerName(name);
        // 0 stands for a request without NumLaps; it cannot be sent, since the accepted range
        // starts at 1.
        const auto laps = fields.has("NumLaps") ? static_cast<int>(fields.whole("NumLaps", 1, kMostPublishedLaps)) : 0;
        const int64_t page = pageOf(fields);
        const ListOrder order = orderOf(fields);
        if (fields.has("refresh")) fields.expect("refresh", "true");
        // Gives the same body as an empty list, without using the page budget or querying the
        // store.
        if (name.empty()) return Reply{200, "NAN", {}};
        if (const auto hit = overPageBudget(page, order, caller)) return tooMany(*hit);
        // The search goes by key, so "A1ice" finds the races of "alice".
        return Reply{200, raceListBody(store_.racesOfPlayer(playerNameKey(name), laps, page, order)), {}};
    });
}

Reply RaceEndpoints::download(std::string_view query) {
    return answer("download", [&] {
        // A query string has the same name=value form as a posted body, so the same parser reads
        // it.
        const auto fields = fieldsOf(query);
        const auto recording = store_.recording(fields.whole("RaceID", 1, INT64_MAX / 10));
        if (!recording) return refused(404, "no such race");
        return Reply{200, *recording, {}};
    });
}

namespace {

// The optional `upgrades` field of create.php names the upgrades the run had: "none", "engine",
// "tyres" or "engine,tyres". A run published without it is judged as having both.
void upgradesFrom(const std::string& text, NewRace& race) {
    // Only these exact texts pass; "tyres,engine" is refused. That is what lets the plain searches
    // below decide: "engine" sets the engine to the best upgrade and the tyres to 0, "none" sets
    // both to 0.
    if (text != "none" && text != "engine" && text != "tyres" && text != "engine,tyres")
        throw BadRequest(400, "upgrades is not one of none, engine, tyres, engine,tyres");
    race.engineUpgrade = text.find("engine") != std::string::npos ? race::kBestUpgrade : 0;
    race.tyreUpgrade = text.find("tyres") != std::string::npos ? race::kBestUpgrade : 0;
}

}  // namespace

Reply RaceEndpoints::create(std::string_view body, const Caller& caller) {
    return answer("create", [&] {
        const auto fields = fieldsOf(body);
        NewRace race;
        race.recording = checkedRecording(fields.text("image_file"));
        fields.expect("image_filename", "data.txt");
        fields.expect("game", "Race");
        race.track = static_cast<int>(fields.whole("track", 1, kTrackCount));
        race.numLaps = static_cast<int>(fields.whole("numlaps", 1, kMostPublishedLaps));
        race.kart = static_cast<int>(fields.whole("kart", 1, kCarsPerClass));
        race.timer = checkedRaceTime(fields.text("timer"));
        race.startSide = static_cast<int>(fields.whole("startside", 1, 2));
        race.carType = static_cast<int>(fields.whole("cartype", 1, kClassCount));
        race.carNumber = static_cast<int>(fields.whole("carnumber", kLowestRaceNumber, kHighestRaceNumber));
        // Without the field, the race keeps the upgrade values NewRace starts with.
        if (fields.has("upgrades")) upgradesFrom(fields.text("upgrades"), race);
        // This is the first step that asks the store, so it comes after the checks that need only
        // the request.
        race.accountId = authorizedAccount(fields, caller.token);
        // The limits come before the recording's check, the dearest work of the service, and a
        // refused recording counts as a publication: otherwise forgeries would cost a check each
        // without ever reaching a limit.
        const std::string address(caller.address);
        const auto bytes = static_cast<int64_t>(race.recording.size());
        if (const auto hit = limits_.takeCreate(race.accountId, address, bytes)) return tooMany(*hit);
        // Stands outside the try on purpose: an exception from here must not reach the
        // returnCreate below, or a refused recording would cost nothing.
        checkRecordingOf(race);
        try {
            return Reply{200, std::to_string(store_.publish(race)), {}};
        } catch (...) {
            // The recording had passed and only the storing failed, so the same account, address
            // and byte count are given back, and trying again is not charged twice.
            limits_.returnCreate(race.accountId, address, bytes);
            throw;
        }
    });
}

}  // namespace service
