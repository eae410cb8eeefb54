#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace app {

namespace {

constexpr const char* kLockFile = "instance.lock";

// An abstract socket address (no file is made, so it works in a read-only folder too), unique to
// the folder: its canonical path, hashed to fit the address.
sockaddr_un doorbellAddress(const std::filesystem::path& dataDir, socklen_t& length) {
    std::error_code ignored;
    // Resolving the path gives "data" and "./data" the same address; if that fails, the path is
    // used as given.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(dataDir, ignored);
    char name[64];
    const int written = std::snprintf(name, sizeof name, "cindertrack2-%016zx",
                                      std::hash<std::string>{}(canonical.empty() ? dataDir.string() : canonical.string()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name, static_cast<size_t>(written));  // sun_path[0] = 0: abstract
    // Every byte of an abstract name counts, so the length stops at the last character written and
    // leaves out the unused tail.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(written));
    return address;
}

int listenOnDoorbell(const std::filesystem::path& dataDir) {
    // Non-blocking, so that accept4 in rang() returns at once when nobody is waiting.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    socklen_t length = 0;
    const sockaddr_un address = doorbellAddress(dataDir, length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The lock file inside the folder, which only the folder's owner can make or open; in a folder
// the game cannot write, where it keeps no box to guard, the folder itself.
int openLockFile(const std::filesystem::path& dataDir, int folder) {
    const int fd = ::openat(folder, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    if (errno == ELOOP) {
        std::fprintf(stderr, "cindertrack: %s is a symbolic link; the game leaves it alone and locks the folder instead\n",
                     (dataDir / kLockFile).c_str());
    } else if (errno == EROFS || errno == EACCES || errno == EPERM) {
        const int existing = ::openat(folder, kLockFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (existing >= 0) return existing;
    }
    return ::dup(folder);
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::take(const std::filesystem::path& dataDir) {
    const int folder = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) throw std::runtime_error("cannot open the data folder '" + dataDir.string() + "': " + std::strerror(errno));
    const int fd = openLockFile(dataDir, folder);
    ::close(folder);
    if (fd < 0) throw std::runtime_error("cannot open the data folder '" + dataDir.string() + "': " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return nullptr;
        throw std::runtime_error("cannot lock the data folder '" + dataDir.string() + "': " + std::strerror(why));
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd, listenOnDoorbell(dataDir)));
}

bool InstanceLock::ringHolder(const std::filesystem::path& dataDir) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    socklen_t length = 0;
    const sockaddr_un address = doorbellAddress(dataDir, length);
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return answered;
}

bool InstanceLock::rang() {
    if (doorbell_ < 0) return false;
    // A few looks a second are plenty for a person starting the game again.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook_ < std::chrono::milliseconds(200)) return false;
    lastLook_ = now;
    bool rang = false;
    for (int caller; (caller = ::accept4(doorbell_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // The address can be reached by any user of the machine; only this user's own copies count.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(caller, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid()) rang = true;
        ::close(caller);
    }
    return rang;
}

InstanceLock::~InstanceLock() {
    if (doorbell_ >= 0) ::close(doorbell_);
    ::close(lock_);
}

}  // namespace app
