// What the desktop and web HTTP clients share: the answer's headers and the three kinds of
// request the game makes, each one request of the client's platform.
#include <algorithm>
#include <cctype>

#include "engine/http_client.h"

namespace engine {

namespace {

std::string lowerCase(std::string text) {
    // Taking unsigned char matters: tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Strips blanks and line ends from both sides, which also removes the "\r" that a header line
// split at "\n" keeps.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string HttpResponse::header(const std::string& name) const {
    auto found = headers.find(lowerCase(name));
    return found == headers.end() ? std::string() : found->second;
}

// Splits at the first colon only, so "Host: a:80" is stored as "host" with the value "a:80". A
// name that comes again replaces the earlier value.
void HttpResponse::addHeaderLine(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos) headers[lowerCase(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
}

HttpRequestId HttpClient::get(const std::string& url, HttpCallback done) {
    HttpRequest request;
    request.url = url;
    return send(std::move(request), std::move(done));
}

// Without a Content-Type among `headers`, send() declares the body a form.
HttpRequestId HttpClient::postForm(const std::string& url, std::string body, HttpCallback done,
                                   std::vector<std::pair<std::string, std::string>> headers) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    request.headers = std::move(headers);
    return send(std::move(request), std::move(done));
}

// Setting saveTo is all that makes this a download; the request's default maxBytes still limits
// the file's size.
HttpRequestId HttpClient::download(const std::string& url, const std::filesystem::path& file, HttpCallback done) {
    HttpRequest request;
    request.url = url;
    request.saveTo = file;
    return send(std::move(request), std::move(done));
}

}  // namespace engine
