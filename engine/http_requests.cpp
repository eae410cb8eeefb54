// The three kinds of request the game makes, each one request of the client's platform.
#include "engine/http_client.h"

namespace engine {

HttpRequestId HttpClient::get(const std::string& url, HttpCallback done) {
    HttpRequest request;
    request.url = url;
    return send(std::move(request), std::move(done));
}

HttpRequestId HttpClient::postForm(const std::string& url, std::string body, HttpCallback done,
                                   std::vector<std::pair<std::string, std::string>> headers) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    request.headers = std::move(headers);
    return send(std::move(request), std::move(done));
}

HttpRequestId HttpClient::download(const std::string& url, const std::filesystem::path& file, HttpCallback done) {
    HttpRequest request;
    request.url = url;
    request.saveTo = file;
    return send(std::move(request), std::move(done));
}

}  // namespace engine
