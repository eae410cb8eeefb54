#include "service/database_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace service {

namespace {

constexpr std::string_view kSqlite = "sqlite:";

// The file of a "sqlite:PATH" address; empty for anything else and for an in-memory database.
std::string sqlitePath(const std::string& address) {
    if (!address.starts_with(kSqlite)) return {};
    std::string path = address.substr(kSqlite.size());
    return path == ":memory:" ? std::string() : path;
}

}  // namespace

bool sqliteFileMissing(const std::string& address) {
    const std::string path = sqlitePath(address);
    std::error_code error;
    return !path.empty() && !std::filesystem::exists(path, error);
}

void claimSqliteFile(const std::string& address) {
    const std::string path = sqlitePath(address);
    if (path.empty()) return;
    // An flock, which SQLite's own record locks do not see. The descriptor stays open until the
    // process ends: closing any descriptor of the file would also drop SQLite's record locks.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            throw std::runtime_error("another ct2-service is already serving " + path +
                                     "; a SQLite file takes one service process (use PostgreSQL for several)");
        throw std::runtime_error("cannot lock " + path + ": " + std::strerror(why));
    }
}

}  // namespace service
