/* A failing disk for one folder, preloaded into a program (LD_PRELOAD). Every write, pwrite,
 * fsync, fdatasync and rename on a file inside CT2_FAULT_DIR is counted; the call numbered
 * CT2_FAULT_AT fails with CT2_FAULT_ERRNO (EIO or ENOSPC), and with CT2_FAULT_STICKY=1 so does every
 * later one, as a disk that has gone bad or full stays so. CT2_FAULT_AT=0 fails nothing. When the
 * program ends the number of calls counted is written to CT2_FAULT_COUNT_FILE, if set. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static const char* folder;
static size_t folderLength;
static long failAt;
static int failWith = EIO;
static int sticky;
static long counted;

__attribute__((constructor)) static void readSettings(void) {
    folder = getenv("CT2_FAULT_DIR");
    folderLength = folder ? strlen(folder) : 0;
    const char* at = getenv("CT2_FAULT_AT");
    failAt = at ? atol(at) : 0;
    const char* with = getenv("CT2_FAULT_ERRNO");
    if (with && strcmp(with, "ENOSPC") == 0) failWith = ENOSPC;
    const char* stays = getenv("CT2_FAULT_STICKY");
    sticky = stays && strcmp(stays, "1") == 0;
}

__attribute__((destructor)) static void tellCount(void) {
    const char* file = getenv("CT2_FAULT_COUNT_FILE");
    if (!file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%ld\n", counted);
    fclose(out);
}

static int inFolder(const char* path) {
    return folderLength > 0 && path && strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == '\0');
}

static int fdInFolder(int fd) {
    if (folderLength == 0) return 0;
    char link[64], path[PATH_MAX + 1];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, PATH_MAX);
    if (length <= 0) return 0;
    path[length] = '\0';
    return inFolder(path);
}

/* Counts one call on the folder; true when it is to fail. */
static int failsNow(void) {
    ++counted;
    if (failAt <= 0) return 0;
    return counted == failAt || (sticky && counted > failAt);
}

#define REAL(name) static __typeof__(name)* real_##name; if (!real_##name) real_##name = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

ssize_t write(int fd, const void* data, size_t size) {
    REAL(write);
    if (fdInFolder(fd) && failsNow()) return errno = failWith, -1;
    return real_write(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    REAL(pwrite);
    if (fdInFolder(fd) && failsNow()) return errno = failWith, -1;
    return real_pwrite(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    REAL(pwrite64);
    if (fdInFolder(fd) && failsNow()) return errno = failWith, -1;
    return real_pwrite64(fd, data, size, offset);
}

int fsync(int fd) {
    REAL(fsync);
    if (fdInFolder(fd) && failsNow()) return errno = failWith, -1;
    return real_fsync(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    if (fdInFolder(fd) && failsNow()) return errno = failWith, -1;
    return real_fdatasync(fd);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    if ((inFolder(from) || inFolder(to)) && failsNow()) return errno = failWith, -1;
    return real_rename(from, to);
}

/* Renames relative to a folder's descriptor count when that folder is the failing one. */
static int atInFolder(int dirfd, const char* path) {
    if (path && path[0] == '/') return inFolder(path);
    return dirfd != AT_FDCWD && fdInFolder(dirfd);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat);
    if ((atInFolder(fromDir, from) || atInFolder(toDir, to)) && failsNow()) return errno = failWith, -1;
    return real_renameat(fromDir, from, toDir, to);
}
