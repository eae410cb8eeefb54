/*
 * Gives tests two ways to make a disk refuse data. One stands between SQLite and its default file
 * layer: a file opened through it pairs a wrapper with the real file, and the wrapper passes calls
 * on unless the owner's flag tells it to refuse. The other mounts a small tmpfs that a test fills
 * up or remounts read-only. Both undo their work in the destructor, so connections opened through
 * the wrapper must be closed before it goes.
 */
#pragma once
#include <sqlite3.h>
#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// A disk that fills up on demand, for tests of saves that the disk refuses. While it is installed
// every SQLite file of the process is opened through it; while `full` is set each write and each
// growth of a file fails as a full disk fails (SQLITE_FULL), and reads go on as before.
class FullDiskShim {
public:
    // The default VFS is copied, so the methods not replaced here stay the real ones. Registering
    // the copy as the default makes a plain sqlite3_open use it without naming it.
    FullDiskShim() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "ct2-full-disk";
        // SQLite allocates this many bytes for a file, and wrapper and real file share the block:
        // with 200 bytes for File and 120 for the real one it would be 320.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        // SQLite keeps this address, which is why the object can be neither copied nor assigned.
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDiskShim::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskShim() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskShim(const FullDiskShim&) = delete;
    FullDiskShim& operator=(const FullDiskShim&) = delete;

    // Read at the moment of a call, so setting or clearing it also affects files that are already
    // open.
    bool full = false;

private:
    // `base` must stay the first member: SQLite knows only a sqlite3_file pointer, and of() casts
    // that same address back to File.
    struct File {
        sqlite3_file base;
        FullDiskShim* disk;
        sqlite3_io_methods methods;
        // The real file's storage starts right behind this struct, in the same allocation.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<FullDiskShim*>(vfs->pAppData);
        File& shim = of(file);
        // Leaves base.pMethods null until the end, so after a failed open SQLite sees a file that
        // it need not close.
        std::memset(&shim, 0, sizeof shim);
        const int rc = disk->real_->xOpen(disk->real_, name, shim.real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        shim.disk = disk;
        // Copying the table also copies iVersion, which SQLite looks at before it uses the
        // shared-memory and fetch methods.
        shim.methods = *shim.real()->pMethods;
        // The lambdas capture nothing, as they must to become C function pointers; they find the
        // real file and the flag through `f`.
        shim.methods.xClose = [](sqlite3_file* f) { return of(f).real()->pMethods->xClose(of(f).real()); };
        shim.methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return of(f).real()->pMethods->xRead(of(f).real(), data, amount, offset);
        };
        shim.methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            // Refused before the real file is touched, so no part of the block gets written.
            if (of(f).disk->full) return SQLITE_FULL;
            return of(f).real()->pMethods->xWrite(of(f).real(), data, amount, offset);
        };
        // Not tied to `full`: cutting a file short still works on a full disk.
        shim.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return of(f).real()->pMethods->xTruncate(of(f).real(), size);
        };
        shim.methods.xSync = [](sqlite3_file* f, int flags) { return of(f).real()->pMethods->xSync(of(f).real(), flags); };
        shim.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return of(f).real()->pMethods->xFileSize(of(f).real(), size);
        };
        shim.methods.xLock = [](sqlite3_file* f, int level) { return of(f).real()->pMethods->xLock(of(f).real(), level); };
        shim.methods.xUnlock = [](sqlite3_file* f, int level) {
            return of(f).real()->pMethods->xUnlock(of(f).real(), level);
        };
        shim.methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return of(f).real()->pMethods->xCheckReservedLock(of(f).real(), out);
        };
        shim.methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            // Growing a file ahead of writing is a write too.
            if (op == SQLITE_FCNTL_SIZE_HINT && of(f).disk->full) return SQLITE_FULL;
            return of(f).real()->pMethods->xFileControl(of(f).real(), op, arg);
        };
        shim.methods.xSectorSize = [](sqlite3_file* f) { return of(f).real()->pMethods->xSectorSize(of(f).real()); };
        shim.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return of(f).real()->pMethods->xDeviceCharacteristics(of(f).real());
        };
        shim.methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return of(f).real()->pMethods->xShmMap(of(f).real(), page, size, extend, out);
        };
        shim.methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return of(f).real()->pMethods->xShmLock(of(f).real(), offset, n, flags);
        };
        shim.methods.xShmBarrier = [](sqlite3_file* f) { of(f).real()->pMethods->xShmBarrier(of(f).real()); };
        shim.methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return of(f).real()->pMethods->xShmUnmap(of(f).real(), deleteFlag);
        };
        shim.methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return of(f).real()->pMethods->xFetch(of(f).real(), offset, amount, out);
        };
        shim.methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            return of(f).real()->pMethods->xUnfetch(of(f).real(), offset, page);
        };
        shim.base.pMethods = &shim.methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
};

// A small tmpfs mounted for one test, when the test may mount (root with the right to); filling it
// makes a real full disk, remounting it read-only a real read-only folder.
class SmallMount {
public:
    // A failed mount is no error here. The folder is then an ordinary one on the surrounding disk,
    // so ask mounted() before calling fill().
    explicit SmallMount(const std::filesystem::path& where, const char* size = "size=2m") : where_(where) {
        std::filesystem::create_directories(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallMount() {
        // MNT_DETACH takes the mount out of the tree at once, even if a file on it is still open.
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return where_; }
    // The kernel refuses this while a file on the mount is open for writing, so close such files
    // first and check the result.
    bool makeReadOnly() { return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    bool makeWritable() { return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0; }
    // Fills what is left of the disk with one file; removing it gives the space back.
    void fill() {
        std::ofstream ballast(where_ / "ballast", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        // The failing write is what ends the loop.
        while (ballast.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        ballast.close();
        // A second file, fed byte by byte, goes after space too small for a whole block.
        std::ofstream more(where_ / "ballast2", std::ios::binary);
        while (more.put('x')) {
        }
    }
    void freeSpace() {
        // The error code overload keeps a failed removal from throwing.
        std::error_code ignored;
        std::filesystem::remove(where_ / "ballast", ignored);
        std::filesystem::remove(where_ / "ballast2", ignored);
    }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
};
