#pragma once
#include <filesystem>
#include <memory>

namespace app {

// Holds the data folder for this copy of the game as long as it lives, so that a second copy
// started on the same folder cannot write the same storage box. The lock is taken on the folder
// itself, which works even where nothing can be written; the operating system drops it when the
// process ends however it ends.
class InstanceLock {
public:
    // The lock, or nothing when another copy of the game holds the folder.
    // Throws std::runtime_error when the folder cannot be opened at all.
    static std::unique_ptr<InstanceLock> take(const std::filesystem::path& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
