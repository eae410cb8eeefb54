#pragma once
#include <httplib.h>
#include <signal.h>

#include <cctype>
#include <string>

// Raw requests to a running race service, as any HTTP client could send them.
struct WireAnswer {
    int status = 0;  // 0: no answer
    std::string body;
    std::string token;       // the X-Account-Token header
    std::string retryAfter;  // the Retry-After header
};

class Wire {
public:
    explicit Wire(int port) : http_("127.0.0.1", port) {
        // A service that refuses a long body may close before all of it is sent.
        signal(SIGPIPE, SIG_IGN);
        http_.set_read_timeout(10, 0);
    }

    WireAnswer post(const std::string& endpoint, const std::string& body, const std::string& token = "",
                    httplib::Headers headers = {}) {
        if (!token.empty()) headers.emplace("X-Account-Token", token);
        return answerOf(http_.Post(("/cindertrack2/" + endpoint).c_str(), headers, body, "application/x-www-form-urlencoded"));
    }
    WireAnswer get(const std::string& path) { return answerOf(http_.Get(path.c_str())); }

private:
    static WireAnswer answerOf(const httplib::Result& result) {
        if (!result) return {};
        return {result->status, result->body, result->get_header_value("X-Account-Token"),
                result->get_header_value("Retry-After")};
    }
    httplib::Client http_;
};

// A form value as the game encodes it: every byte but letters, digits and - _ . ~ as %XX.
inline std::string formEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xf];
        }
    }
    return encoded;
}
