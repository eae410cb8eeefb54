/*
 * Builds the request bodies for the race service and reads its answers to a sign-up and a
 * publication. The body functions join their fields as plain text and send player names through
 * formEncode. The parsers take the answer as it came: parseSignup gives a complete result or none,
 * while parsePublished gives a result in either case and leaves the race id out when it cannot
 * read one. Nothing is kept between calls, so they can be used in any order.
 */
#include "network/race_service_wire.h"

#include <charconv>
#include <cstdint>

#include "network/base64.h"
#include "network/clean_name.h"
#include "game/player_name.h"
#include "network/race_list.h"

namespace network {

namespace {

// A token goes back in a request header: visible ASCII only, so it can never break the header.
// A service that knows no tokens sends none.
bool plausibleToken(const std::string& token) {
    if (token.size() > 256) return false;
    // Bytes outside ASCII fail whether char is signed or not: they are negative in the one case
    // and above 0x7e in the other.
    for (char c : token)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

std::string orderField(ListOrder order) {
    // The empty string for newest first lets the body builders append this field without a test of
    // their own.
    return order == ListOrder::Fastest ? "&order=" + std::string(race::listOrderName(order)) : "";
}

}  // namespace

std::string signupBody(int64_t userId) { return "userid=" + std::to_string(userId) + "&game=User"; }

std::string updateNameBody(int64_t userId, const std::string& cleanName) {
    return "userid=" + std::to_string(userId) + "&game=User&username=" + formEncode(cleanName);
}

std::string getRacesBody(int carType, int track, int64_t page, ListOrder order) {
    return "CarType=" + std::to_string(carType) + "&CurrentTrack=" + std::to_string(track) +
           "&NumLaps=" + std::to_string(kPublishedLaps) + "&Page=" + std::to_string(page) + orderField(order);
}

std::string searchRacesBody(const std::string& cleanName, int64_t page, SearchForm form, ListOrder order) {
    const std::string name = "UserName=" + formEncode(cleanName);
    // The two forms differ only in NumLaps, which a new search leaves out; both ask for a refresh.
    if (form == SearchForm::NewSearch) return name + "&Page=" + std::to_string(page) + "&refresh=true" + orderField(order);
    return name + "&NumLaps=" + std::to_string(kPublishedLaps) + "&Page=" + std::to_string(page) + "&refresh=true" +
           orderField(order);
}

namespace {

// The upgrades a run had, as the service's `upgrades` field names them.
std::string upgradesText(int engineUpgrade, int tyreUpgrade) {
    // Any amount above 0 counts as fitted, and the amount itself is not sent: 10 and 0 give
    // "engine".
    if (engineUpgrade > 0 && tyreUpgrade > 0) return "engine,tyres";
    if (engineUpgrade > 0) return "engine";
    if (tyreUpgrade > 0) return "tyres";
    return "none";
}

}  // namespace

std::string createBody(const PublishRequest& race) {
    // Base64 travels unescaped: "+", "/" and "=" are taken literally by the service.
    return "image_file=" + encodeBase64(race.recording) + "&image_filename=data.txt&game=Race" +
           "&userid=" + std::to_string(race.userId) + "&track=" + std::to_string(race.track) +
           "&numlaps=" + std::to_string(kPublishedLaps) + "&kart=" + std::to_string(race.kart) +
           "&timer=" + raceTimeText(race.finalTime) + "&startside=" + std::to_string(startSideFor(race.sideId)) +
           "&cartype=" + std::to_string(race.carType) + "&carnumber=" + std::to_string(race.carNumber) +
           "&upgrades=" + upgradesText(race.engineUpgrade, race.tyreUpgrade);
}

std::string raceTimeText(double seconds) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room. It writes no closing zero, which is why the string is built from both ends.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
    return std::string(text, end);
}

int startSideFor(int sideId) { return race::otherGridSpot(sideId); }

std::optional<SignupResult> parseSignup(const std::string& body, const std::string& token) {
    const size_t comma = body.find(',');
    // Exactly one comma is accepted: "12,Ann" splits into 12 and "Ann", while "12" and "12,Ann,x"
    // are refused.
    if (comma == std::string::npos || body.find(',', comma + 1) != std::string::npos || !plausibleToken(token))
        return std::nullopt;
    SignupResult result;
    if (!parseWhole(body.substr(0, comma), 1, kLargestUserId, result.userId)) return std::nullopt;
    result.name = body.substr(comma + 1);
    if (!game::isPlayerName(result.name)) return std::nullopt;
    result.token = token;
    return result;
}

Published parsePublished(const std::string& body) {
    int64_t raceId = 0;
    // The starting 0 never leaves this function: a body that does not parse returns a Published
    // without an id.
    if (!parseWhole(body, 1, INT64_MAX / 10, raceId)) return {};
    return Published{raceId};
}

}  // namespace network
