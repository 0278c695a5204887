#include "files/unfinished.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr std::string_view marker = ".unfinished-";
constexpr int linksToFollow = 40;  // as many as the system follows in one path

// When this run began: what is older and unlocked was left by another.
const timespec runStart = [] {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

unsigned namesMade = 0;

// The files and folders being written, for a signal handler to remove: a
// slot is filled before it is marked used.
struct Slot {
    volatile sig_atomic_t used = 0;
    bool folder = false;
    int fd = -1;  // the lock, and a folder's descriptor to remove its files through
    char path[PATH_MAX] = {};
};
constexpr int slotCount = 4;  // a recording, a snapshot and an output at a time, with room to spare
Slot slots[slotCount];

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".NAME.unfinished-PID-N".
bool isUnfinishedName(std::string_view name) {
    const size_t at = name.rfind(marker);
    if (!name.starts_with('.') || at == std::string_view::npos || at < 2) return false;
    const std::string_view numbers = name.substr(at + marker.size());
    const size_t dash = numbers.find('-');
    return dash != std::string_view::npos && allDigits(numbers.substr(0, dash)) &&
           allDigits(numbers.substr(dash + 1));
}

bool olderThanThisRun(const struct stat& st) {
    return st.st_mtim.tv_sec < runStart.tv_sec ||
           (st.st_mtim.tv_sec == runStart.tv_sec && st.st_mtim.tv_nsec < runStart.tv_nsec);
}

// Removes the regular files in the folder `fd`, then the folder `name` in
// `parent` if nothing else is in it.
void removeFilesAndFolder(int parent, const char* name, int fd) {
    const int listed = ::dup(fd);
    DIR* folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!folder) {
        if (listed >= 0) ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The leftover `name` in the folder `parent`, removed if it is one.
void removeIfLeft(int parent, const char* name) {
    const int fd = ::openat(parent, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {
    }, named{};
    const bool left = ::fstat(fd, &held) == 0 && held.st_uid == ::geteuid() &&
                      (S_ISREG(held.st_mode) || S_ISDIR(held.st_mode)) && olderThanThisRun(held) &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                      named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    if (left && S_ISREG(held.st_mode)) ::unlinkat(parent, name, 0);
    if (left && S_ISDIR(held.st_mode)) removeFilesAndFolder(parent, name, fd);
    ::close(fd);
}

// An entry as the getdents64 system call gives it.
struct DirectoryEntry {
    uint64_t inode;
    int64_t next;
    unsigned short size;
    unsigned char type;
    char name[1];
};

// Removes every entry of the folder `fd` that is no folder itself, read
// with the system call, the C library's readdir being no safe call in a
// signal handler.
void unlinkEntriesSafely(int fd) {
    alignas(8) char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0) return;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
            if (entry->type != DT_DIR) ::unlinkat(fd, entry->name, 0);
            at += entry->size;
        }
    }
}

}  // namespace

namespace pc {

std::string followLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    for (int hop = 0; hop < linksToFollow; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(p, error)) break;
        const fs::path target = fs::read_symlink(p, error);
        if (error) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p.string();
}

std::string unfinishedName(const std::string& path) {
    const std::filesystem::path p = path;
    // Appended piece by piece: GCC 12 at -O3 takes "." + a string for an
    // overlapping copy (-Wrestrict) that it is not.
    std::string name = ".";
    name += p.filename().string();
    name += marker;
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(++namesMade);
    return (p.parent_path() / name).string();
}

bool Unfinished::hold(const std::string& path, bool folder) {
    release();
    if (path.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    lockFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    struct stat st {};
    // Locked at once, since nobody else knows the new name but a remover of
    // leftovers, which gives it up or has taken it away (no links left).
    while (lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX) != 0)
        if (errno != EINTR) break;
    if (lockFd_ < 0 || ::fstat(lockFd_, &st) != 0 || st.st_nlink == 0) {
        const int error = lockFd_ >= 0 && st.st_nlink == 0 ? ENOENT : errno;
        release();
        errno = error;
        return false;
    }
    for (int i = 0; i < slotCount; ++i) {
        Slot& s = slots[i];
        if (s.used) continue;
        std::memcpy(s.path, path.c_str(), path.size() + 1);
        s.folder = folder;
        s.fd = lockFd_;
        std::atomic_signal_fence(std::memory_order_release);
        s.used = 1;
        slot_ = i;
        break;
    }
    return true;
}

void Unfinished::unlist() {
    if (slot_ >= 0) slots[slot_].used = 0;
    slot_ = -1;
}

void Unfinished::release() {
    unlist();
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void removeLeftovers(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d))
        if (isUnfinishedName(entry->d_name)) removeIfLeft(::dirfd(d), entry->d_name);
    ::closedir(d);
}

void removeFolderOfFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    removeFilesAndFolder(AT_FDCWD, folder.c_str(), fd);
    ::close(fd);
}

void removeUnfinishedFiles() {
    for (Slot& s : slots) {
        if (!s.used) continue;
        if (!s.folder) {
            ::unlink(s.path);
            continue;
        }
        unlinkEntriesSafely(s.fd);
        ::rmdir(s.path);
    }
}

}  // namespace pc
