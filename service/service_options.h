#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/option_parser.h"
#include "service/rate_limits.h"

namespace service {

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8642;
    std::string database = "sqlite:ct2-service.db";
    std::optional<std::filesystem::path> moreGames;
    std::optional<std::string> publicUrl;
    std::optional<std::filesystem::path> webFolder;  // the game's web build, served under /play/
    std::vector<std::string> allowedOrigins;         // other origins whose pages may call the service
    int threads = 64;
    int connections = 0;  // 0: one per thread for SQLite, 16 for PostgreSQL
    int maxConnections = 20000;
    int maxConnectionsPerAddress = 256;
    int headTimeoutMs = 5000;   // a request's head, from its first byte
    int idleTimeoutMs = 10000;  // quiet on a kept-alive connection
    int drainSeconds = 10;      // a stop's wait for requests in flight
    RateLimitSettings limits;
    bool allowTokenless = false;
    // Reverse proxies whose X-Forwarded-For names the client (IP addresses).
    std::vector<std::string> trustedProxies;
    bool help = false;
    bool version = false;
    // Instead of serving: check the recordings of the stored races, and remove the refused ones.
    bool checkRaces = false;
    bool deleteRefused = false;
};

using UsageError = cli::UsageError;

// The command line without the program name; throws UsageError on anything it does not accept.
ServiceOptions parseServiceOptions(const std::vector<std::string>& arguments);
std::string serviceUsage();

}  // namespace service
