#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace service {

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8642;
    std::string database = "sqlite:ct2-service.db";
    std::optional<std::filesystem::path> moreGames;
    int threads = 64;
    int connections = 0;  // 0: one per thread for SQLite, 16 for PostgreSQL
    bool help = false;
    bool version = false;
};

struct UsageError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// The command line without the program name; throws UsageError on anything it does not accept.
ServiceOptions parseServiceOptions(const std::vector<std::string>& arguments);
std::string serviceUsage();

}  // namespace service
