/*
 * Turns the method and path of a request into a call on the race endpoints, the more-games list or
 * the web build, and wraps refusals as replies. One lookup, endpointAt, decides what a path names,
 * so the body limit, the closing rule, the 405 answer and the dispatch agree on it. bodyLimit and
 * refusesByClosing do not look at the body, while answer passes it on to the endpoint. The
 * more-games list and the web build are optional, and without them their paths end in a 404.
 */
#include "service/service_routes.h"

#include <array>

namespace service {

namespace {

enum class Endpoint { Signup, UpdateName, GetRaces, SearchRaces, Create, Download, None };

struct PostEndpoint {
    std::string_view name;
    Endpoint endpoint;
    size_t bodyLimit;
};

constexpr std::array<PostEndpoint, 5> kPostEndpoints = {{
    {"signup.php", Endpoint::Signup, kSmallBodyLimit},
    {"updatename.php", Endpoint::UpdateName, kSmallBodyLimit},
    {"getraces.php", Endpoint::GetRaces, kSmallBodyLimit},
    {"searchraces.php", Endpoint::SearchRaces, kSmallBodyLimit},
    {"create.php", Endpoint::Create, kCreateBodyLimit},
}};

// Without a '?', find gives npos and substr keeps the whole target. The result is a view into the
// target, so it must not outlive it.
std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

std::string_view queryOf(std::string_view target) {
    const size_t question = target.find('?');
    return question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
}

// The endpoint a path names under the endpoint folder, whatever the method.
Endpoint endpointAt(std::string_view path, size_t* bodyLimit = nullptr) {
    const std::string_view folder = kEndpointFolder;
    if (!path.starts_with(folder)) return Endpoint::None;
    const std::string_view name = path.substr(folder.size());
    if (name == "download.php") return Endpoint::Download;
    for (const auto& post : kPostEndpoints)
        if (post.name == name) {
            if (bodyLimit) *bodyLimit = post.bodyLimit;
            return post.endpoint;
        }
    return Endpoint::None;
}

Reply refused(int status, std::string reason) { return Reply{status, std::move(reason), {}}; }

}  // namespace

size_t ServiceRoutes::bodyLimit(bool post, std::string_view target) const {
    size_t limit = 0;
    // An unknown path leaves limit at 0, so a POST there may carry no body, just like a GET.
    if (post && endpointAt(pathOf(target), &limit) != Endpoint::Download) return limit;
    return 0;
}

bool ServiceRoutes::refusesByClosing(const ServiceRequest& request) const {
    if (!request.post || request.tokenSent) return false;
    const Endpoint endpoint = endpointAt(pathOf(request.target));
    return endpoint == Endpoint::Create || endpoint == Endpoint::UpdateName;
}

Reply ServiceRoutes::wrongMethod(std::string_view target) const {
    const Endpoint endpoint = endpointAt(pathOf(target));
    const bool post = endpoint != Endpoint::None && endpoint != Endpoint::Download;
    return Reply{405, "method not allowed", {{"Allow", post ? "POST" : "GET"}}};
}

Reply ServiceRoutes::answer(const ServiceRequest& request) const {
    const std::string_view path = pathOf(request.target);
    const Endpoint endpoint = endpointAt(path);
    const Caller caller{request.token, request.clientAddress};
    if (endpoint != Endpoint::None) {
        // Download alone takes GET: a GET for signup.php compares false with true and gets a 405
        // allowing POST.
        if (request.post != (endpoint != Endpoint::Download)) return wrongMethod(path);
        if (request.multipartForm) return refused(415, "send the fields as one form line");
    }
    switch (endpoint) {
        case Endpoint::Signup: return endpoints_.signup(request.body, caller);
        case Endpoint::UpdateName: return endpoints_.updateName(request.body, caller);
        case Endpoint::GetRaces: return endpoints_.getRaces(request.body, caller);
        case Endpoint::SearchRaces: return endpoints_.searchRaces(request.body, caller);
        case Endpoint::Create: return endpoints_.create(request.body, caller);
        case Endpoint::Download: return endpoints_.download(queryOf(request.target));
        case Endpoint::None: break;
    }
    // What follows is served for GET only.
    if (request.post) return refused(404, "not found");
    if (path == kMoreGamesList) {
        if (!moreGames_) return refused(404, "no more-games list here");
        // With no public URL set, the icon addresses start at "/moregames/icons/".
        return Reply{200, moreGames_->listBody(publicUrl_ + kMoreGamesIcons), {}};
    }
    if (webFiles_ && path.starts_with(kWebFolder)) return webFiles_->answer(path, request.acceptEncoding);
    if (webFiles_ && path == "/play") return Reply{301, "moved", {{"Location", kWebFolder}}};
    const std::string_view icons = kMoreGamesIcons;
    if (path.starts_with(icons)) {
        const std::string name(path.substr(icons.size()));
        // The name is checked before the lookup; a missing list, a refused name and an unknown
        // icon all give the same 404.
        const std::string* icon = moreGames_ && isIconFileName(name) ? moreGames_->icon(name) : nullptr;
        if (!icon) return refused(404, "no such icon");
        return Reply{200, *icon, {{"Content-Type", "image/png"}}};
    }
    return refused(404, "not found");
}

}  // namespace service
