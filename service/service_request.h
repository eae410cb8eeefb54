#pragma once
#include <string>

namespace service {

// What the endpoints need to know of one HTTP request, whatever server read it.
struct ServiceRequest {
    bool post = false;           // POST; otherwise GET
    std::string target;          // path with its query, as sent
    std::string body;
    std::string token;           // the account token header, empty when absent
    bool tokenSent = false;      // the request carries the account token header at all
    std::string clientAddress;   // the peer's IP address, for per-address limits
    bool multipartForm = false;  // a multipart/form-data body, which the endpoints do not read
    std::string acceptEncoding;  // the Accept-Encoding header, for the web build's files
};

}  // namespace service
