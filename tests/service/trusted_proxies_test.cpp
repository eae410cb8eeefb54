// Behind a reverse proxy the per-address limits count the client the proxy names, and only a
// proxy that the operator trusts may name one.
#include <gtest/gtest.h>

#include "service/trusted_proxies.h"
#include "tests/app/temp_dir.h"
#include "tests/service/service_process.h"
#include "tests/service/wire.h"

namespace {

// Checks how the client's address is picked from the forwarding headers, first on TrustedProxies
// alone and then through the sign-up limit of running services. There the test itself plays the
// proxy, connecting from 127.0.0.1. One service trusts that address and counts each named client;
// the other does not, and counts the peer.
TEST(TrustedProxies, TheClientIsTheLastAddressOfTheChainThatIsNoTrustedProxy) {
    const service::TrustedProxies proxies({"127.0.0.1", "10.0.0.2", "::1"});
    struct Case {
        std::string xForwardedFor, forwarded, client;  // client "": none named
    };
    const Case cases[] = {
        {"203.0.113.7", "", "203.0.113.7"},
        {"198.51.100.1, 203.0.113.7", "", "203.0.113.7"},  // the first one the client wrote itself
        {"203.0.113.7, 10.0.0.2", "", "203.0.113.7"},      // two proxies in a row
        {"2001:db8::5", "", "2001:db8::5"},
        {"[2001:db8::5]:4711", "", "2001:db8::5"},
        {"203.0.113.7:5000", "", "203.0.113.7"},
        {"", "for=192.0.2.60;proto=https;by=10.0.0.2", "192.0.2.60"},
        {"", "for=198.51.100.1, for=\"[2001:db8::7]:80\"", "2001:db8::7"},
        {"203.0.113.7", "for=192.0.2.60", "203.0.113.7"},  // X-Forwarded-For first
        {"", "", ""},
        {"unknown", "", ""},
        {"203.0.113.7, _hidden", "", ""},
        {"10.0.0.2, 127.0.0.1", "", ""},
    };
    for (const Case& c : cases) {
        const auto client = proxies.clientOf(c.xForwardedFor, c.forwarded);
        EXPECT_EQ(client ? client->to_string() : "", c.client) << c.xForwardedFor << " | " << c.forwarded;
    }
    // A dual-stack socket reports an IPv4 peer in this mapped form, which has to match the plain
    // entry in the list.
    EXPECT_TRUE(proxies.trusts(boost::asio::ip::make_address("::ffff:127.0.0.1")));
    EXPECT_FALSE(proxies.trusts(boost::asio::ip::make_address("127.0.0.2")));
}

WireAnswer signupFrom(Wire& wire, const std::string& forwardedFor) {
    return wire.post("signup.php", "userid=0&game=User", "", {{"X-Forwarded-For", forwardedFor}});
}

TEST(TrustedProxies, SignUpsAreCountedPerForwardedClientOnlyFromATrustedProxy) {
    TempDir temp;
    ServiceProcess trusting("sqlite:" + (temp.path() / "a.db").string(), temp.path() / "a.log",
                            {"--trust-proxy", "10.9.9.9,127.0.0.1", "--signups-per-hour", "2"});
    Wire viaProxy(trusting.port());
    // Four sign-ups pass a limit of two because each counts for another client; counted by peer,
    // the third would get 429.
    for (int client = 1; client <= 4; ++client)
        EXPECT_EQ(signupFrom(viaProxy, "203.0.113." + std::to_string(client)).status, 200) << client;
    // The loop already used one of this client's two sign-ups. The left address changes between
    // the calls and must not matter.
    EXPECT_EQ(signupFrom(viaProxy, "198.51.100.9, 203.0.113.1").status, 200) << "second sign-up of 203.0.113.1";
    EXPECT_EQ(signupFrom(viaProxy, "198.51.100.7, 203.0.113.1").status, 429) << "third sign-up of 203.0.113.1";
    EXPECT_EQ(signupFrom(viaProxy, "203.0.113.2").status, 200);
    EXPECT_EQ(signupFrom(viaProxy, "203.0.113.2").status, 429);

    ServiceProcess untrusting("sqlite:" + (temp.path() / "b.db").string(), temp.path() / "b.log",
                              {"--trust-proxy=10.9.9.9", "--signups-per-hour=2"});
    Wire direct(untrusting.port());
    EXPECT_EQ(signupFrom(direct, "203.0.113.1").status, 200);
    EXPECT_EQ(signupFrom(direct, "203.0.113.2").status, 200);
    EXPECT_EQ(signupFrom(direct, "203.0.113.3").status, 429) << "an untrusted peer names no client";
}

}  // namespace
