/*
 * Runs HTTP transfers side by side on one libcurl multi handle without blocking the caller. send
 * sets a Transfer up and stores it in transfers_; poll drives them all, lets finish turn each
 * result into a response, and then releases the transfer and calls its callback. Callbacks run
 * only inside poll, or wait, which calls it. A cancelled request, or one still pending when the
 * client is destroyed, gets no callback.
 */
#include "engine/http_client.h"

#include <charconv>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

// libcurl holds raw pointers into this object (itself, the request body, the error buffer), so it
// must keep its address until release. That is why transfers_ stores it by unique_ptr.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::filesystem::path partFile;  // downloads are written here first
    std::ofstream file;
    size_t received = 0;
    size_t headerBytes = 0;
    // These flags let finish tell a stop by our own callbacks from other errors, since curl
    // reports both as a failed write.
    bool tooLarge = false;         // the body went past its limit
    bool headersTooLarge = false;  // the header lines did
    bool attached = false;  // still in the multi handle
    bool ended = false;     // its answer or error is in `response`
    char curlError[CURL_ERROR_SIZE] = {};

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const size_t length = size * count;
        transfer.received += length;
        // The sum is tested before storing: with a limit of 1000, a chunk of 600 is kept and a
        // following one of 401 stops the transfer. Returning anything but the given length makes
        // curl abort.
        if (transfer.received > transfer.request.maxBytes) {
            transfer.tooLarge = true;
            return 0;
        }
        if (transfer.file.is_open()) {
            transfer.file.write(data, static_cast<std::streamsize>(length));
            // A failed write to the disk aborts the transfer as well.
            return transfer.file ? length : 0;
        }
        transfer.response.body.append(data, length);
        return length;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        // Not reset when a new set of headers starts, so the limit covers all answers of a
        // redirect chain together.
        transfer.headerBytes += size * count;
        if (transfer.headerBytes > transfer.request.maxHeaderBytes) {
            transfer.headersTooLarge = true;
            return 0;
        }
        const std::string line(data, size * count);
        // A new status line (after a redirect or an interim answer) starts a new set of headers.
        if (line.rfind("HTTP/", 0) == 0) transfer.response.headers.clear();
        transfer.response.addHeaderLine(line);
        return size * count;
    }
};

HttpClient::HttpClient() {
    static std::once_flag initialised;
    // curl's global set-up must happen once per process, however many clients are made.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Easy handles have to leave the multi handle before it is cleaned up.
    for (auto& [id, transfer] : transfers_) release(*transfer);
    curl_multi_cleanup(multiOf(multi_));
}

HttpRequestId HttpClient::send(HttpRequest request, HttpCallback done) {
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = nextId_++;
    t.request = std::move(request);
    t.done = std::move(done);
    t.easy = curl_easy_init();

    // A timeout of zero or less stands for the client's default.
    const auto timeout = t.request.timeout.count() > 0 ? t.request.timeout : defaultTimeout_;
    curl_easy_setopt(t.easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Lets curl refuse a body whose announced length is over the limit before it arrives; onBody
    // catches those that announce none.
    curl_easy_setopt(t.easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBytes));
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.curlError);
    curl_easy_setopt(t.easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(t.easy, CURLOPT_USERAGENT, "Cindertrack2");
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    if (t.request.method == "POST") {
        curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
        // curl does not copy the body, so t.request.body must stay unchanged while the transfer
        // lives.
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.request.body.c_str());
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
        // Send the body at once instead of waiting for "100 Continue".
        t.headerList = curl_slist_append(t.headerList, "Expect:");
    } else {
        // Redirects are followed only on this branch, at most five; the answer to a POST is handed
        // back as it came.
        curl_easy_setopt(t.easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(t.easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(t.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    for (const auto& [name, value] : t.request.headers)
        t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headerList);

    if (!t.request.saveTo.empty()) {
        t.partFile = t.request.saveTo;
        t.partFile += ".part";
        t.file.open(t.partFile, std::ios::binary | std::ios::trunc);
    }
    // The failure is only noted here. The next poll delivers it, so the callback never runs inside
    // send.
    if (!t.request.saveTo.empty() && !t.file.is_open()) {
        t.response.error = "cannot write " + t.partFile.string();
        t.ended = true;
    } else {
        curl_multi_add_handle(multiOf(multi_), t.easy);
        t.attached = true;
    }
    transfers_.emplace(t.id, std::move(transfer));
    // `t` is still valid: the move above handed over the pointer, not the object.
    return t.id;
}

void HttpClient::finish(Transfer& t, int result) {
    const auto code = static_cast<CURLcode>(result);
    curl_multi_remove_handle(multiOf(multi_), t.easy);
    t.attached = false;
    t.ended = true;
    // Stays -1 when the header is absent or does not start with a number.
    long long announced = -1;  // the body's length as the answer's header gave it
    if (const auto length = t.response.headers.find("content-length"); length != t.response.headers.end())
        std::from_chars(length->second.data(), length->second.data() + length->second.size(), announced);
    const std::string bodyLimit = " (" + std::to_string(t.request.maxBytes) + " bytes)";
    const std::string headerLimit = " (" + std::to_string(t.request.maxHeaderBytes) + " bytes)";
    // The order matters: our own flags and the specific curl codes come before the general
    // message. With a limit of 1000 and an announced length of 5000, the second case names both
    // numbers.
    if (t.headersTooLarge) {
        t.response.error = "answer headers larger than allowed" + headerLimit;
    } else if (code == CURLE_FILESIZE_EXCEEDED && announced > static_cast<long long>(t.request.maxBytes)) {
        t.response.error = "answer announced a body of " + std::to_string(announced) + " bytes, larger than allowed" + bodyLimit;
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        t.response.error = "answer body larger than allowed" + bodyLimit;
    } else if (code == CURLE_OUT_OF_MEMORY && t.received == 0) {
        // What curl reports for a single header line beyond its own limit.
        t.response.error = "answer header line larger than allowed" + headerLimit;
    } else if (code == CURLE_PARTIAL_FILE && announced >= 0) {
        t.response.error = "answer ended after " + std::to_string(t.response.body.size()) + " of the " +
                           std::to_string(announced) + " bytes it announced";
    } else if (code != CURLE_OK) {
        t.response.error = t.curlError[0] ? t.curlError : curl_easy_strerror(code);
        // Set for a refused or failed connection only, not for a timeout or a name that does not
        // resolve.
        t.response.unreachable = code == CURLE_COULDNT_CONNECT;
    } else {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    }
    if (t.file.is_open()) {
        // Closing flushes the last bytes, so good() is asked afterwards to include an error in
        // that flush. Only a successful answer, fully written, is renamed to saveTo.
        t.file.close();
        std::error_code ignored;
        if (t.response.success() && t.file.good())
            std::filesystem::rename(t.partFile, t.request.saveTo, ignored);
        else
            std::filesystem::remove(t.partFile, ignored);
    }
    if (!t.response.answered()) t.response.status = 0;
}

void HttpClient::release(Transfer& t) {
    if (t.attached) curl_multi_remove_handle(multiOf(multi_), t.easy);
    // The easy handle goes first, because it refers to the header list until then.
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headerList);
    // Still open only when finish has not run, as in a cancel midway; the incomplete part file is
    // removed.
    if (t.file.is_open()) {
        t.file.close();
        std::error_code ignored;
        std::filesystem::remove(t.partFile, ignored);
    }
}

void HttpClient::cancel(HttpRequestId id) {
    auto found = transfers_.find(id);
    // An unknown id, or one whose callback has already started, is ignored.
    if (found == transfers_.end()) return;
    release(*found->second);
    transfers_.erase(found);
}

void HttpClient::poll() {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);

    std::vector<HttpRequestId> ended;
    // Gathered before finish marks others as ended, so no id enters the list twice.
    for (const auto& [id, transfer] : transfers_)
        if (transfer->ended) ended.push_back(id);  // failed before they started
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // finish takes the result by value, since removing the handle from the multi handle
        // invalidates `message`.
        finish(*transfer, message->data.result);
        ended.push_back(transfer->id);
    }

    // Callbacks last: each may send or cancel requests, including others that ended just now.
    for (HttpRequestId id : ended) {
        auto found = transfers_.find(id);
        // A callback earlier in this loop has cancelled it.
        if (found == transfers_.end()) continue;
        // Taken out of the map before the callback runs, so that a callback cancelling its own id
        // cannot destroy the response it is reading.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        release(*transfer);
        if (transfer->done) transfer->done(transfer->response);
    }
}

void HttpClient::wait(std::chrono::milliseconds longest) {
    if (transfers_.empty()) return;
    int ready = 0;
    // Returns early when a connection has something to do, otherwise after `longest`.
    curl_multi_poll(multiOf(multi_), nullptr, 0, static_cast<int>(longest.count()), &ready);
    poll();
}

// Includes transfers that have ended but whose callback has not run yet.
size_t HttpClient::pending() const { return transfers_.size(); }

}  // namespace engine
