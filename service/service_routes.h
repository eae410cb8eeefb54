#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "service/more_games.h"
#include "service/race_endpoints.h"
#include "service/service_request.h"
#include "service/web_files.h"

namespace service {

constexpr const char* kEndpointFolder = "/cindertrack2/";
constexpr const char* kMoreGamesList = "/moregames/list";
constexpr const char* kMoreGamesIcons = "/moregames/icons/";

constexpr size_t kSmallBodyLimit = 4 * 1024;
// A Base64 recording of the largest size accepted, plus the other fields of create.php.
constexpr size_t kCreateBodyLimit = kMaxRecordingBytes / 3 * 4 + 8 * 1024;

// The addresses the service answers and what each does with a request, apart from any HTTP server.
class ServiceRoutes {
public:
    ServiceRoutes(RaceEndpoints& endpoints, std::optional<MoreGames> moreGames)
        : endpoints_(endpoints), moreGames_(std::move(moreGames)) {}

    // The address players reach this service at ("http://host:port", no trailing slash), for the
    // icon addresses of the more-games list; never taken from a request.
    void setPublicUrl(std::string url) { publicUrl_ = std::move(url); }
    // Serves the game's web build from this folder under /play/.
    void setWebFiles(WebFiles files) { webFiles_ = std::move(files); }

    // The largest body a request for this target may carry, known from its head alone.
    size_t bodyLimit(bool post, std::string_view target) const;
    // Whether a refusal of this request is answered by closing the connection without any answer.
    // A renaming or publishing client that sends no account token knows only the game's first
    // protocol, which takes any answer to a publication as success and any answer to a rename but
    // "0" as a taken name: only a network error keeps it from paying out for a race that was not
    // stored, so it gets one.
    bool refusesByClosing(const ServiceRequest& request) const;
    // The 405 answer to a method that `target` is not served for, naming the one it is.
    Reply wrongMethod(std::string_view target) const;
    // The whole answer; may block on the storage, so it runs off the network threads.
    Reply answer(const ServiceRequest& request) const;

private:
    RaceEndpoints& endpoints_;
    std::optional<MoreGames> moreGames_;
    std::string publicUrl_;
    std::optional<WebFiles> webFiles_;
};

}  // namespace service
