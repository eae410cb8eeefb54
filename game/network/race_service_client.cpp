/*
 * Sends the game's requests to the race service and turns each response into an Outcome for the
 * caller's callback. The form posts share one path: a body builder, then post, which sorts out
 * transport failures and hands the rest to the endpoint's parser. download goes its own way with a
 * GET and a plain split at commas. Each response ends in one call of `done`, with a value or with
 * a reason that starts with the endpoint's name.
 */
#include "game/network/race_service_client.h"

#include "game/text_functions.h"
#include "game/network/clean_name.h"

namespace online {

namespace {

// Why a response is no answer of the endpoint, or nothing when it is one.
std::optional<std::string> transportFailure(const engine::HttpResponse& response) {
    // Comes first because without an answer there is no status to judge, only the client's error
    // text.
    if (!response.answered()) return response.error;
    if (!response.success()) return "HTTP status " + std::to_string(response.status) + ": " + response.body.substr(0, 200);
    return std::nullopt;
}

template <class T>
Outcome<T> failed(std::string why, bool accountUnknown = false) {
    return Outcome<T>{std::nullopt, std::move(why), accountUnknown};
}

constexpr long kForbidden = 403;
constexpr long kUnprocessable = 422;
constexpr size_t kLongestRefusal = 200;

// The account token goes along only when the service handed one out.
std::vector<std::pair<std::string, std::string>> tokenHeader(const std::string& token) {
    if (token.empty()) return {};
    return {{kAccountTokenHeader, token}};
}

}  // namespace

RaceServiceClient::RaceServiceClient(engine::HttpClient& http, std::string baseUrl)
    : http_(http), baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

// The constructor has stripped trailing slashes from the base, so the slash added here is the only
// one.
std::string RaceServiceClient::endpoint(const std::string& name) const { return baseUrl_ + "/cindertrack2/" + name; }

template <class T, class Parse>
engine::HttpRequestId RaceServiceClient::post(const std::string& name, std::string body,
                                              std::vector<std::pair<std::string, std::string>> headers, Parse parse,
                                              Reply<T> done, bool refusalsAnswer) {
    // The closure owns copies of all it needs, since the response may arrive after this call has
    // returned.
    return http_.postForm(
        endpoint(name), std::move(body),
        [name, parse, done = std::move(done), refusalsAnswer](const engine::HttpResponse& response) {
            // A 422 counts as an answer only for callers that ask for it. It then goes to `parse`
            // although it is no success, so that parser has to look at the status itself. For the
            // others it is a failure like any other.
            const bool refusal = refusalsAnswer && response.answered() && response.status == kUnprocessable;
            // Of these failures, only a 403 that really arrived marks the account as unknown.
            if (auto why = transportFailure(response); why && !refusal)
                return done(failed<T>(name + ": " + *why, response.answered() && response.status == kForbidden));
            // An empty result means that the body does not have the form the endpoint should send;
            // the reason then quotes its start.
            std::optional<T> value = parse(response);
            if (!value) return done(failed<T>(name + ": answer does not fit: " + response.body.substr(0, 200)));
            done(Outcome<T>{std::move(value), {}});
        },
        std::move(headers));
}

engine::HttpRequestId RaceServiceClient::signup(int64_t userId, Reply<SignupResult> done) {
    return post<SignupResult>("signup.php", signupBody(userId), {},
                              [](const engine::HttpResponse& response) {
                                  // The token comes in a response header, not in the body, so the
                                  // parser gets both.
                                  return parseSignup(response.body, response.header(kAccountTokenHeader));
                              },
                              std::move(done));
}

engine::HttpRequestId RaceServiceClient::updateName(int64_t userId, const std::string& token, const std::string& typedName,
                                                    Reply<RenameResult> done) {
    // The cleaned name is what is sent and what the result carries, so the caller may get back
    // something other than the player typed.
    const std::string clean = cleanName(typedName);
    return post<RenameResult>(
        "updatename.php", updateNameBody(userId, clean), tokenHeader(token),
        [clean, userId](const engine::HttpResponse& response) {
            // The service turned the name down. Its text, cut to 200 bytes, reaches the caller as
            // a value and not as a failure, with the first field false.
            if (response.status == kUnprocessable)
                return std::optional<RenameResult>(RenameResult{false, response.body.substr(0, kLongestRefusal), clean, ""});
            // Any text but exactly "0" means the name is taken.
            return std::optional<RenameResult>(RenameResult{response.body == "0", "", clean, storedPlayerName(clean, userId)});
        },
        std::move(done), true);
}

engine::HttpRequestId RaceServiceClient::getRaces(int carType, int track, int64_t page, Reply<RaceList> done) {
    return post<RaceList>("getraces.php", getRacesBody(carType, track, page), {},
                          [](const engine::HttpResponse& response) { return parseRaceList(response.body); },
                          std::move(done));
}

engine::HttpRequestId RaceServiceClient::searchRaces(const std::string& typedName, int64_t page, SearchForm form,
                                                     Reply<RaceList> done) {
    // Cleaned as for a rename, so a search looks for a name in the form in which updateName sends
    // it.
    return post<RaceList>("searchraces.php", searchRacesBody(cleanName(typedName), page, form), {},
                          [](const engine::HttpResponse& response) { return parseRaceList(response.body); },
                          std::move(done));
}

engine::HttpRequestId RaceServiceClient::download(int64_t raceId, Reply<std::vector<std::string>> done) {
    // The id travels in the query string. As post is not used here, a 403 is a plain failure that
    // leaves accountUnknown false.
    return http_.get(endpoint("download.php?RaceID=" + std::to_string(raceId)),
                     [done = std::move(done)](const engine::HttpResponse& response) {
                         using Values = std::vector<std::string>;
                         if (auto why = transportFailure(response)) return done(failed<Values>("download.php: " + *why));
                         // The fields are not checked here; their number and content are left to
                         // the caller.
                         done(Outcome<Values>{game::splitit(response.body, ','), {}});
                     });
}

engine::HttpRequestId RaceServiceClient::publish(const PublishRequest& race, Reply<int64_t> done) {
    return post<int64_t>("create.php", createBody(race), tokenHeader(race.token),
                         [](const engine::HttpResponse& response) { return parsePublished(response.body); },
                         std::move(done));
}

}  // namespace online
