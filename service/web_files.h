#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "service/race_endpoints.h"

namespace service {

constexpr const char* kWebFolder = "/play/";

// The game's web build, served from a folder under /play/ so that the page reaches the race
// service from its own origin. Only plain file names of the folder itself are served; the folder
// is read at each request, so a rebuild shows without a restart. A file with a compressed copy
// beside it (NAME.gz) is sent as that copy to browsers that take gzip.
class WebFiles {
public:
    explicit WebFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The answer for a path under /play/ ("/play/" itself is the game's page); acceptEncoding is
    // the request's Accept-Encoding header.
    Reply answer(std::string_view path, std::string_view acceptEncoding = {}) const;

private:
    std::filesystem::path folder_;
};

// Whether an Accept-Encoding header takes gzip (named, or "*", and not with q=0).
bool acceptsGzip(std::string_view acceptEncoding);

// The Content-Type of a file served by name; application/octet-stream when not known.
std::string webContentType(std::string_view fileName);

}  // namespace service
