/*
 * Builds the CORS headers of an answer: none for an origin outside the list, three for a listed
 * one, and three more when the request is a preflight.
 */
#include "service/cross_origin.h"

#include <algorithm>

#include "service/race_endpoints.h"

namespace service {

std::vector<std::pair<std::string, std::string>> crossOriginHeaders(const std::vector<std::string>& allowed,
                                                                    std::string_view origin, bool preflight) {
    // The match is exact, so scheme, host and port must all agree with an entry.
    if (origin.empty() || std::find(allowed.begin(), allowed.end(), origin) == allowed.end()) return {};
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Access-Control-Allow-Origin", std::string(origin)},
        {"Vary", "Origin"},
        {"Access-Control-Expose-Headers", kAccountTokenHeader},
    };
    if (preflight) {
        headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
        headers.emplace_back("Access-Control-Allow-Headers", std::string(kAccountTokenHeader) + ", Content-Type");
        // Seconds: a browser may reuse the preflight's answer for ten minutes.
        headers.emplace_back("Access-Control-Max-Age", "600");
    }
    return headers;
}

}  // namespace service
