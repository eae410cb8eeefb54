// The browser's HTTP: the same client as the desktop's over the page's own fetch machinery.
// Answers arrive while the page has the control between two frames and are handed to the game,
// as on the desktop, inside poll().
#include <strings.h>
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/http_client.h"

namespace engine {

// One request from send() to its callback. The running fetch holds pointers into this object
// (userData, the body, the header strings), so it lives on the heap at a fixed address and must
// outlast the fetch.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    // Set while the fetch is open; onEnd() and release() null it once they have dealt with the
    // handle, so it isn't closed twice.
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;  // name, value, name, value, ...
    std::vector<const char*> headerPointers;
    double startedAt = 0;
    std::chrono::milliseconds timeout{0};
    // Set when the response is final; poll() hands over only such transfers.
    bool ended = false;

    // Serves both success and error, because emscripten also reports answers such as 404 through
    // onerror; take() tells the cases apart by the status.
    static void onEnd(emscripten_fetch_t* fetch) {
        auto* self = static_cast<Transfer*>(fetch->userData);
        if (!self) return;  // cancelled
        self->take(*fetch);
        self->fetch = nullptr;
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
    }

    // Turns the finished fetch into the response. It copies what it needs, since onEnd() closes
    // the fetch right afterwards, and leaves the callback to poll().
    void take(const emscripten_fetch_t& fetch) {
        ended = true;
        const size_t headerLength = emscripten_fetch_get_response_headers_length(const_cast<emscripten_fetch_t*>(&fetch));
        if (fetch.status == 0) {
            const double elapsed = emscripten_get_now() - startedAt;
            // Status 0 doesn't say why the fetch failed, so the elapsed time decides: with a
            // timeout of 15000 ms, an end after 13500 ms or more counts as a time-out, an earlier
            // one as unreachable.
            const bool timedOut = elapsed >= 0.9 * static_cast<double>(timeout.count());
            response.error = timedOut ? "no answer within " + std::to_string(timeout.count()) + " ms"
                                      : "could not connect to " + request.url;
            response.unreachable = !timedOut;
            return;
        }
        if (fetch.numBytes > request.maxBytes || headerLength > request.maxHeaderBytes) {
            response.error = "answer larger than allowed (" + std::to_string(request.maxBytes) + " bytes of body, " +
                             std::to_string(request.maxHeaderBytes) + " of headers)";
            return;
        }
        response.status = fetch.status;
        // One char more than the text, for the terminating zero that the call writes; the resize
        // below cuts it off again.
        std::string headers(headerLength + 1, '\0');
        emscripten_fetch_get_response_headers(const_cast<emscripten_fetch_t*>(&fetch), headers.data(), headers.size());
        headers.resize(std::strlen(headers.c_str()));
        size_t start = 0;
        while (start < headers.size()) {
            size_t end = headers.find('\n', start);
            // The last line may lack its newline; it then runs to the end of the text.
            if (end == std::string::npos) end = headers.size();
            response.addHeaderLine(headers.substr(start, end - start));
            start = end + 1;
        }
        const std::string body(fetch.data ? fetch.data : "", fetch.data ? static_cast<size_t>(fetch.numBytes) : 0);
        if (request.saveTo.empty()) {
            response.body = body;
            return;
        }
        // A refused download, say a 404, writes no file and drops the body, but keeps its status
        // and headers for the callback.
        if (!response.success()) return;
        std::filesystem::path part = request.saveTo;
        part += ".part";
        std::error_code ignored;
        {
            std::ofstream file(part, std::ios::binary | std::ios::trunc);
            file.write(body.data(), static_cast<std::streamsize>(body.size()));
            // Closing flushes what is still buffered, so good() also covers a failure of the last
            // write.
            file.close();
            if (file.good()) {
                std::filesystem::rename(part, request.saveTo, ignored);
                return;
            }
        }
        std::filesystem::remove(part, ignored);
        response.error = "cannot write " + part.string();
        // Back to 0, as for other errors, although the server did answer.
        response.status = 0;
    }
};

HttpClient::HttpClient() : multi_(nullptr) {}

HttpClient::~HttpClient() {
    static_cast<void>(multi_);  // the desktop's transfer handle; the browser keeps its own
    for (auto& [id, transfer] : transfers_) release(*transfer);
}

HttpRequestId HttpClient::send(HttpRequest request, HttpCallback done) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = nextId_++;
    t.request = std::move(request);
    t.done = std::move(done);
    t.timeout = t.request.timeout.count() > 0 ? t.request.timeout : defaultTimeout_;
    for (const auto& [name, value] : t.request.headers) {
        t.headerText.push_back(name);
        t.headerText.push_back(value);
    }
    if (t.request.method == "POST" && std::none_of(t.request.headers.begin(), t.request.headers.end(), [](const auto& h) {
            return strcasecmp(h.first.c_str(), "content-type") == 0;
        })) {
        t.headerText.push_back("Content-Type");
        t.headerText.push_back("application/x-www-form-urlencoded");
    }
    // Pointers are taken only after the last push_back: a growing vector moves its strings, which
    // would leave earlier pointers dangling.
    for (const std::string& text : t.headerText) t.headerPointers.push_back(text.c_str());
    // The list has no count; a null pointer ends it.
    t.headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init call zeroed the struct, so copying at most size - 1 characters leaves the method
    // terminated.
    std::strncpy(attr.requestMethod, t.request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &Transfer::onEnd;
    attr.onerror = &Transfer::onEnd;
    attr.userData = &t;
    attr.timeoutMSecs = static_cast<unsigned long>(t.timeout.count());
    attr.requestHeaders = t.headerPointers.data();
    if (t.request.method == "POST") {
        attr.requestData = t.request.body.data();
        attr.requestDataSize = t.request.body.size();
    }
    t.startedAt = emscripten_get_now();
    t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
    // A fetch that couldn't start is reported like any other failure, by the next poll(), so the
    // callback never runs inside send().
    if (!t.fetch && !t.ended) {
        t.ended = true;
        t.response.error = "cannot start a request to " + t.request.url;
    }
    transfers_.emplace(t.id, std::move(transfer));
    return t.id;
}

void HttpClient::finish(Transfer&, int) {}

// Clears userData before closing, because closing a fetch in progress calls onerror; onEnd() then
// finds null and leaves the transfer alone.
void HttpClient::release(Transfer& t) {
    if (!t.fetch) return;
    t.fetch->userData = nullptr;
    emscripten_fetch_close(t.fetch);
    t.fetch = nullptr;
}

void HttpClient::cancel(HttpRequestId id) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    // Release comes before erase, as the open fetch still points into the transfer.
    release(*found->second);
    transfers_.erase(found);
}

void HttpClient::poll() {
    // Ids rather than iterators or pointers: a callback may erase entries of transfers_, and an id
    // can simply be looked up again.
    std::vector<HttpRequestId> ended;
    for (const auto& [id, transfer] : transfers_)
        if (transfer->ended) ended.push_back(id);
    // Callbacks last: each may send or cancel requests, including others that ended just now.
    for (HttpRequestId id : ended) {
        auto found = transfers_.find(id);
        // Cancelled by a callback that ran earlier in this loop.
        if (found == transfers_.end()) continue;
        // Taken out of the map before its callback runs, so the response stays alive throughout,
        // pending() no longer counts it, and cancelling its own id does nothing.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        if (!transfer->response.answered()) transfer->response.status = 0;
        if (transfer->done) transfer->done(transfer->response);
    }
}

// A page cannot wait: answers arrive only once the game has handed the control back to the
// browser, so this hands over what has arrived so far.
void HttpClient::wait(std::chrono::milliseconds) { poll(); }

// Includes requests that have ended but still wait for poll() to run their callback.
size_t HttpClient::pending() const { return transfers_.size(); }

}  // namespace engine
