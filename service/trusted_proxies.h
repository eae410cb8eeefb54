#pragma once
#include <boost/asio/ip/address.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// The reverse proxies in front of the service. Only a request that comes from one of them may
// say whose it is: the proxy names the client in X-Forwarded-For (or, without that header, in
// Forwarded), and the per-address limits then count that client instead of the proxy.
class TrustedProxies {
public:
    TrustedProxies() = default;
    explicit TrustedProxies(const std::vector<std::string>& addresses);

    bool empty() const { return proxies_.empty(); }
    bool trusts(const boost::asio::ip::address& peer) const;

    // The client behind a trusted proxy: the last address of the chain that is not itself a
    // trusted proxy (earlier ones the client may have written itself). Nothing when the headers
    // name no usable address.
    std::optional<boost::asio::ip::address> clientOf(std::string_view xForwardedFor, std::string_view forwarded) const;

private:
    std::vector<boost::asio::ip::address> proxies_;
};

// An IP address as the command line gives it, or nothing.
std::optional<boost::asio::ip::address> parseAddress(std::string_view text);

}  // namespace service
