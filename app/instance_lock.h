#pragma once
#include <chrono>
#include <filesystem>
#include <memory>

namespace app {

// Holds the data folder for this copy of the game as long as it lives, so that a second copy
// started on the same folder cannot write the same storage box. The lock is taken on the file
// "instance.lock" inside the folder, which only the folder's owner can open (in a folder that cannot
// be written, on the folder itself); the operating system drops it when the process ends however
// it ends.
//
// The holder also listens on a doorbell, a local socket named after the folder, which a second
// copy of the same user rings before it exits so that the first one can bring its window to the
// front; rings from other users are ignored.
class InstanceLock {
public:
    // The lock, or nothing when another copy of the game holds the folder.
    // Throws std::runtime_error when the folder cannot be opened at all.
    static std::unique_ptr<InstanceLock> take(const std::filesystem::path& dataDir);
    // Rings the doorbell of the copy that holds `dataDir`; false when nobody answers.
    static bool ringHolder(const std::filesystem::path& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Whether a second copy rang; looks at most five times a second and never waits.
    bool rang();

private:
    InstanceLock(int lock, int doorbell) : lock_(lock), doorbell_(doorbell) {}
    int lock_;
    int doorbell_;  // -1 when the doorbell could not be set up: the lock holds all the same
    std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace app
