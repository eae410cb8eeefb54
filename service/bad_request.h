#pragma once
#include <stdexcept>
#include <string>

namespace service {

// A request the service refuses: the HTTP status (4xx) and a short reason sent as the body.
struct BadRequest : std::runtime_error {
    BadRequest(int status, const std::string& reason) : std::runtime_error(reason), status(status) {}
    int status;
};

}  // namespace service
