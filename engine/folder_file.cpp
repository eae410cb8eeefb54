/*
 * Reads and replaces whole files by way of an open descriptor of their folder, so that the link
 * check, the open, the rename and the clean-up within one function all look names up in the same
 * directory. A write passes through openPartFile, writeAll and commitPartFile in that order, and
 * the target name keeps its old content until the final rename. Failures come back as an empty
 * optional, -1 or false, with the message in `error`.
 */
#include "engine/folder_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Holds the folder of a file open, so that its names are looked up there and nowhere else.
class Folder {
public:
    // A bare name such as "save.txt" has no parent path, so "." is opened instead. On failure fd_
    // stays negative, which callers must test before using it.
    explicit Folder(const std::filesystem::path& file)
        : fd_(::open((file.has_parent_path() ? file.parent_path() : std::filesystem::path(".")).c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string partName(const std::filesystem::path& file) { return file.filename().string() + ".part"; }

// True only when the name is a link. A missing name or a failed fstatat also gives false, so the
// open or rename that follows has to report that case itself.
bool refuseLink(int folder, const std::string& name, const std::filesystem::path& shown, std::string& error) {
    struct stat about {};
    if (::fstatat(folder, name.c_str(), &about, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(about.st_mode)) return false;
    error = shown.string() + " is a symbolic link";
    std::fprintf(stderr, "cindertrack: %s; the game neither reads nor writes through it and leaves it alone\n",
                 error.c_str());
    return true;
}

// Reads errno, so it must run before any other call that could change it.
std::string failure(const char* doing, const std::filesystem::path& file) {
    return std::string("cannot ") + doing + " " + file.string() + ": " + std::strerror(errno);
}

// One write may take only part of the text: with 10 bytes and 4 accepted, the next round offers
// the 6 from offset 4. A write interrupted by a signal is tried again.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> readFolderFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    const Folder folder(file);
    if (folder.fd() < 0) return error = failure("open the folder of", file), std::nullopt;
    const std::string name = file.filename().string();
    if (refuseLink(folder.fd(), name, file, error)) return std::nullopt;
    // O_NOFOLLOW covers a link put there after refuseLink looked. O_NONBLOCK keeps the open from
    // waiting for a writer when the name is a FIFO, which the regular-file test below then turns
    // away.
    const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return error = failure("read", file), std::nullopt;
    struct stat about {};
    std::optional<std::string> text;
    // Type and size are asked of the descriptor, not the name, so they describe the very file that
    // is read.
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) {
        error = file.string() + " is not a regular file";
    } else if (static_cast<std::size_t>(about.st_size) > maxBytes) {
        error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        std::string bytes(static_cast<std::size_t>(about.st_size), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // A file that ends before its measured size gives nothing rather than a truncated text. An
        // empty file is a success: an empty string, not nullopt.
        if (got == bytes.size()) text = std::move(bytes);
        else error = failure("read", file);
    }
    ::close(fd);
    return text;
}

int openPartFile(const std::filesystem::path& file, std::string& error) {
    const Folder folder(file);
    if (folder.fd() < 0) return error = failure("open the folder of", file), -1;
    const std::string part = partName(file);
    if (refuseLink(folder.fd(), part, file.string() + ".part", error)) return -1;
    // O_TRUNC empties a part file left by an interrupted write. The mode 0600 takes effect only
    // when the file is created here.
    const int fd = ::openat(folder.fd(), part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) error = failure("create", file.string() + ".part");
    return fd;
}

bool commitPartFile(int fd, const std::filesystem::path& file, std::string& error) {
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content. The descriptor is closed on success and failure alike, so the caller
    // must not use it afterwards.
    const bool durable = ::fsync(fd) == 0;
    // Kept because close may overwrite errno before the message is built.
    const int why = errno;
    ::close(fd);
    const Folder folder(file);
    const std::string part = partName(file);
    if (!durable || folder.fd() < 0) {
        errno = why;
        error = failure("write", file.string() + ".part");
        if (folder.fd() >= 0) ::unlinkat(folder.fd(), part.c_str(), 0);
        return false;
    }
    if (refuseLink(folder.fd(), file.filename().string(), file, error) ||
        ::renameat(folder.fd(), part.c_str(), folder.fd(), file.filename().c_str()) != 0) {
        if (error.empty()) error = failure("replace", file);
        ::unlinkat(folder.fd(), part.c_str(), 0);
        return false;
    }
    ::fsync(folder.fd());
    return true;
}

bool writeFolderFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const int fd = openPartFile(file, error);
    if (fd < 0) return false;
    if (!writeAll(fd, text)) {
        // The message is built before close, which could change errno.
        error = failure("write", file.string() + ".part");
        ::close(fd);
        const Folder folder(file);
        if (folder.fd() >= 0) ::unlinkat(folder.fd(), partName(file).c_str(), 0);
        return false;
    }
    return commitPartFile(fd, file, error);
}

}  // namespace engine
