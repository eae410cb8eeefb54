#include "network/race_service_client.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "game/text_functions.h"
#include "network/clean_name.h"
#include "game/player_name.h"

namespace network {

namespace {

constexpr long kForbidden = 403;
constexpr long kUnprocessable = 422;
constexpr long kTooManyRequests = 429;
constexpr long kUnavailable = 503;
constexpr size_t kLongestRefusal = 200;

// Why a response is no answer of the endpoint, or nothing when it is one. A service written from
// the game's first protocol answers with a body alone, whatever its status, so only the statuses
// our service adds are read: 403 (account), 422 (refused), 429 (a limit), 503 (out of reach).
// A request that carries an account token goes to a service that handed one out, which is ours:
// there every status outside 2xx is a refusal.
std::optional<std::string> transportFailure(const engine::HttpResponse& response, bool withToken) {
    if (!response.answered()) return response.error;
    const long status = response.status;
    const bool refused = withToken ? !response.success()
                                   : status == kForbidden || status == kUnprocessable || status == kTooManyRequests ||
                                         status == kUnavailable;
    if (refused) return "HTTP status " + std::to_string(status) + ": " + response.body.substr(0, 200);
    return std::nullopt;
}

template <class T>
Outcome<T> failed(std::string why, bool unreachable = false, bool accountUnknown = false) {
    return Outcome<T>{std::nullopt, std::move(why), unreachable, accountUnknown};
}

// What a refused name's answer says, for an alert: the service's short reason, or a plain one when
// the answer is no short line of text.
std::string refusalText(const std::string& body) {
    constexpr const char* kPlainRefusal = "The race service does not take this name.";
    if (body.empty() || body.size() > kLongestRefusal) return kPlainRefusal;
    for (unsigned char c : body)
        if (c < 0x20 || c == 0x7f) return kPlainRefusal;
    return body;
}

// The account token goes along only when the service handed one out.
std::vector<std::pair<std::string, std::string>> tokenHeader(const std::string& token) {
    if (token.empty()) return {};
    return {{kAccountTokenHeader, token}};
}

}  // namespace

bool isOnThisComputer(const std::string& baseUrl) {
    std::string_view rest = baseUrl;
    if (auto scheme = rest.find("://"); scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto credentials = rest.rfind('@'); credentials != std::string_view::npos) rest.remove_prefix(credentials + 1);
    std::string_view host = rest;
    if (host.starts_with('[')) {
        host = host.substr(1, host.find(']') == std::string_view::npos ? host.size() : host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    std::string lower;
    for (char c : host) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool loopbackV4 = lower.starts_with("127.") && lower.find_first_not_of("0123456789.") == std::string::npos;
    return lower == "localhost" || loopbackV4 || lower == "::1";
}

RaceServiceClient::RaceServiceClient(engine::HttpClient& http, std::string baseUrl)
    : http_(http), baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

std::string RaceServiceClient::endpoint(const std::string& name) const { return baseUrl_ + "/cindertrack2/" + name; }

template <class T, class Parse>
engine::HttpRequestId RaceServiceClient::post(const std::string& name, std::string body,
                                              std::vector<std::pair<std::string, std::string>> headers,
                                              size_t longestAnswer, Parse parse, Reply<T> done, bool refusalsAnswer) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = endpoint(name);
    request.body = std::move(body);
    const bool withToken = std::any_of(headers.begin(), headers.end(), [](const auto& header) {
        return header.first == kAccountTokenHeader && header.second != kTokenWanted;
    });
    request.headers = std::move(headers);
    request.maxBytes = longestAnswer;
    return http_.send(std::move(request), [name, parse, done = std::move(done), refusalsAnswer, withToken](const engine::HttpResponse& response) {
        const bool refusal = refusalsAnswer && response.answered() && response.status == kUnprocessable;
        if (auto why = transportFailure(response, withToken); why && !refusal)
            return done(failed<T>(name + ": " + *why, response.unreachable, response.answered() && response.status == kForbidden));
        std::optional<T> value = parse(response);
        if (!value) return done(failed<T>(name + ": answer does not fit: " + response.body.substr(0, 200)));
        done(Outcome<T>{std::move(value), {}});
    });
}

engine::HttpRequestId RaceServiceClient::signup(int64_t userId, Reply<SignupResult> done) {
    // A service that lets clients without tokens in gives an account a token only when asked.
    return post<SignupResult>("signup.php", signupBody(userId), {{kAccountTokenHeader, kTokenWanted}}, kLongestSignupAnswer,
                              [](const engine::HttpResponse& response) {
                                  return parseSignup(response.body, response.header(kAccountTokenHeader));
                              },
                              std::move(done));
}

engine::HttpRequestId RaceServiceClient::updateName(int64_t userId, const std::string& token, const std::string& typedName,
                                                    Reply<RenameResult> done) {
    const std::string clean = cleanName(typedName);
    return post<RenameResult>(
        "updatename.php", updateNameBody(userId, clean), tokenHeader(token), kLongestRenameAnswer,
        [clean, userId](const engine::HttpResponse& response) -> std::optional<RenameResult> {
            if (response.status == kUnprocessable) return RenameResult{false, refusalText(response.body), clean, ""};
            // A service that takes on a name it would itself refuse is not believed.
            if (!game::isPlayerName(clean)) return std::nullopt;
            // Any text but exactly "0" means the name is taken.
            return RenameResult{response.body == "0", "", clean, storedPlayerName(clean, userId)};
        },
        std::move(done), true);
}

engine::HttpRequestId RaceServiceClient::getRaces(int carType, int track, int64_t page, Reply<RaceList> done,
                                                  ListOrder order) {
    return post<RaceList>("getraces.php", getRacesBody(carType, track, page, order), {}, kLongestRaceList,
                          [](const engine::HttpResponse& response) { return parseRaceList(response.body); },
                          std::move(done));
}

engine::HttpRequestId RaceServiceClient::searchRaces(const std::string& typedName, int64_t page, SearchForm form,
                                                     Reply<RaceList> done, ListOrder order) {
    return post<RaceList>("searchraces.php", searchRacesBody(cleanName(typedName), page, form, order), {},
                          kLongestRaceList,
                          [](const engine::HttpResponse& response) { return parseRaceList(response.body); },
                          std::move(done));
}

engine::HttpRequestId RaceServiceClient::download(const std::string& raceId, Reply<std::vector<std::string>> done) {
    engine::HttpRequest request;
    request.url = endpoint("download.php?RaceID=" + formEncode(raceId));
    request.maxBytes = kLongestRecording;
    return http_.send(std::move(request), [done = std::move(done)](const engine::HttpResponse& response) {
        using Values = std::vector<std::string>;
        if (auto why = transportFailure(response, false))
            return done(failed<Values>("download.php: " + *why, response.unreachable));
        done(Outcome<Values>{game::splitit(response.body, ','), {}});
    });
}

engine::HttpRequestId RaceServiceClient::publish(const PublishRequest& race, Reply<Published> done) {
    return post<Published>("create.php", createBody(race), tokenHeader(race.token), kLongestPublishAnswer,
                         [](const engine::HttpResponse& response) { return parsePublished(response.body); },
                         std::move(done));
}

}  // namespace network
