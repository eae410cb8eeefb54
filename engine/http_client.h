#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpRequestId = uint64_t;

struct HttpResponse {
    long status = 0;   // the HTTP status; 0 when no answer arrived
    std::string body;  // empty for a download into a file
    std::map<std::string, std::string> headers;  // names in lower case
    std::string error;  // why no answer arrived (connection refused, time-out, ...); empty otherwise
    bool unreachable = false;  // no answer because nothing took the connection at the address

    bool answered() const { return error.empty(); }
    bool success() const { return answered() && status >= 200 && status < 300; }
    // The value of a header, whatever the case of `name`; empty when absent.
    std::string header(const std::string& name) const;
    // Keeps a "Name: value" line of the answer's head under its name in lower case; a line
    // without a colon (the status line, the blank end) is left out.
    void addHeaderLine(const std::string& line);
};

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;  // POST: sent as it is, as a form body unless a Content-Type header says otherwise
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds timeout{0};  // for the whole exchange; 0 = the client's default
    std::filesystem::path saveTo;  // when set, a successful answer's body is written to this file
    // A longer answer is an error: refused at once when its announced length is longer, otherwise
    // cut off as the bytes beyond arrive, so no more than this is ever held.
    size_t maxBytes = 16 * 1024 * 1024;
    size_t maxHeaderBytes = 64 * 1024;  // all header lines together, the same way
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Asynchronous HTTP over one libcurl multi handle, for the main thread only. Requests make progress
// and end only inside poll(), which the game calls once per frame; the callbacks of the requests
// that ended run there, in the order in which they ended. A callback may send or cancel requests.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // drops every outstanding request; no callback runs
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId send(HttpRequest request, HttpCallback done);
    HttpRequestId get(const std::string& url, HttpCallback done);
    HttpRequestId postForm(const std::string& url, std::string body, HttpCallback done,
                           std::vector<std::pair<std::string, std::string>> headers = {});
    // GET into a file. It is written under a temporary name and put in place only when the whole
    // answer arrived with a 2xx status; otherwise no file is left behind.
    HttpRequestId download(const std::string& url, const std::filesystem::path& file, HttpCallback done);
    // The request ends without its callback; unknown or finished ids are ignored.
    void cancel(HttpRequestId id);

    void poll();
    // Sleeps until some request has news or `longest` has passed, then polls. For tools and tests
    // that have no frame loop; returns at once when nothing is outstanding.
    void wait(std::chrono::milliseconds longest);
    size_t pending() const;

    void setDefaultTimeout(std::chrono::milliseconds timeout) { defaultTimeout_ = timeout; }
    std::chrono::milliseconds defaultTimeout() const { return defaultTimeout_; }

private:
    struct Transfer;
    void finish(Transfer& transfer, int result);
    void release(Transfer& transfer);

    void* multi_;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    HttpRequestId nextId_ = 1;
    std::chrono::milliseconds defaultTimeout_{15000};
};

}  // namespace engine
