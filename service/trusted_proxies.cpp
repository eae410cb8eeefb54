/*
 * Finds the client address behind a chain of listed proxies. clientOf() cuts one of the two
 * headers into nodes and walks them from the last to the first; nodeAddress() strips each to a
 * bare address, and trusts() tells whether that is one of the proxies. clientOf() never sees the
 * connection's own peer, so the caller has to ask trusts() about it first. The proxy list is
 * filled by the constructor and only read afterwards.
 */
#include "service/trusted_proxies.h"

#include <algorithm>
#include <stdexcept>

namespace service {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Empty parts are kept, so "a,,b" gives three parts and an empty text gives one. The parts are
// views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(trimmed(text.substr(start, end - start)));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A node of either header: 192.0.2.1, 192.0.2.1:4711, 2001:db8::1, [2001:db8::1]:4711, or the
// same in quotes.
std::optional<boost::asio::ip::address> nodeAddress(std::string_view node) {
    // Quotes go first, because a quoted node may have its bracket right behind the quote.
    if (node.size() >= 2 && node.front() == '"' && node.back() == '"') node = node.substr(1, node.size() - 2);
    if (node.starts_with('[')) {
        const size_t close = node.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        return parseAddress(node.substr(1, close - 1));
    }
    if (std::count(node.begin(), node.end(), ':') == 1) node = node.substr(0, node.find(':'));
    return parseAddress(node);
}

// The for= node of each element of a Forwarded header, in order.
std::vector<std::string_view> forwardedFor(std::string_view forwarded) {
    std::vector<std::string_view> nodes;
    for (std::string_view element : split(forwarded, ','))
        for (std::string_view pair : split(element, ';'))
            if (pair.size() > 4 && (pair.starts_with("for=") || pair.starts_with("For=") || pair.starts_with("FOR=")))
                nodes.push_back(pair.substr(4));
    return nodes;
}

}  // namespace

std::optional<boost::asio::ip::address> parseAddress(std::string_view text) {
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(std::string(text), error);
    if (error) return std::nullopt;
    return address;
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& addresses) {
    for (const std::string& text : addresses) {
        const auto address = parseAddress(text);
        // One bad entry stops construction, so a mistyped proxy is not silently dropped.
        if (!address) throw std::invalid_argument("not an IP address: " + text);
        proxies_.push_back(*address);
    }
}

bool TrustedProxies::trusts(const boost::asio::ip::address& peer) const {
    const auto plain = [](const boost::asio::ip::address& a) {
        if (a.is_v6() && a.to_v6().is_v4_mapped())
            return boost::asio::ip::address(boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a.to_v6()));
        return a;
    };
    return std::any_of(proxies_.begin(), proxies_.end(), [&](const auto& proxy) { return plain(proxy) == plain(peer); });
}

std::optional<boost::asio::ip::address> TrustedProxies::clientOf(std::string_view xForwardedFor,
                                                                 std::string_view forwarded) const {
    const std::vector<std::string_view> chain = !trimmed(xForwardedFor).empty() ? split(xForwardedFor, ',') : forwardedFor(forwarded);
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        const auto address = nodeAddress(*node);
        if (!address) return std::nullopt;  // an unknown or obfuscated node hides who is behind it
        if (!trusts(*address)) return address;
    }
    return std::nullopt;
}

}  // namespace service
