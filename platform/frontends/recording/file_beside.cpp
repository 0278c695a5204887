// Files written beside themselves and renamed into place.
#include "frontends/recording/file_beside.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t newFileMode = 0666;  // before the umask, as fopen creates files
constexpr int namesToTry = 100;       // a name left by an earlier process of the same id is skipped

// The temporary files being written, for a signal handler to remove: a path
// is copied into its slot before the slot is marked used.
struct Unfinished {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
constexpr int unfinishedSlots = 4;  // a GIF and a PNG frame at a time, with room to spare
Unfinished unfinished[unfinishedSlots];
unsigned temporaryCount = 0;

// The slot that holds `path`, or -1 if there is none free (the file is then
// not removed by a signal) or the path is too long.
int holdUnfinished(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < unfinishedSlots; ++i) {
        if (unfinished[i].used) continue;
        std::memcpy(unfinished[i].path, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_release);
        unfinished[i].used = 1;
        return i;
    }
    return -1;
}

void releaseUnfinished(int slot) {
    if (slot >= 0) unfinished[slot].used = 0;
}

std::string reason() { return std::strerror(errno); }

// ".NAME.PID-N" in the folder of `path`, appended piece by piece: GCC 12 at
// -O3 takes "." + a string for an overlapping copy (-Wrestrict) that it is not.
std::string temporaryName(const std::filesystem::path& path) {
    std::string name = ".";
    name += path.filename().string();
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(++temporaryCount);
    return (path.parent_path() / name).string();
}

}  // namespace

namespace pc {

FileBeside::FileBeside(std::string path) : path_(std::move(path)) {
    // Through a symbolic link to the file it names, which it goes on naming.
    std::error_code ignored;
    if (std::filesystem::is_symlink(path_, ignored) && std::filesystem::exists(path_, ignored))
        path_ = std::filesystem::canonical(path_, ignored).string();
    struct stat status {};
    replaces_ = ::stat(path_.c_str(), &status) == 0;
    if (!replaces_ && errno != ENOENT) {
        error_ = "cannot write " + path_ + ": " + reason();
        return;
    }
    if (replaces_ && S_ISDIR(status.st_mode)) {
        error_ = "cannot write " + path_ + ": it is a folder";
        return;
    }
    if (replaces_ && !S_ISREG(status.st_mode)) {  // a device or a pipe, not to be replaced
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) error_ = "cannot write " + path_ + ": " + reason();
        return;
    }
    const mode_t mode = replaces_ ? status.st_mode & 07777 : newFileMode;
    for (int attempt = 0; attempt < namesToTry && fd_ < 0; ++attempt) {
        temporary_ = temporaryName(path_);
        slot_ = holdUnfinished(temporary_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) break;
        const int error = errno;
        releaseUnfinished(slot_);
        slot_ = -1;
        temporary_.clear();
        if (error != EEXIST) {
            errno = error;
            break;
        }
    }
    if (fd_ < 0) {
        error_ = "cannot create " + path_ + ": " + reason();
        return;
    }
    // The replaced file's mode whole, which the umask took bits off.
    if (replaces_ && ::fchmod(fd_, mode) != 0) error_ = "cannot write " + path_ + ": " + reason();
}

FileBeside::~FileBeside() {
    if (fd_ >= 0) ::close(fd_);
    discard();
}

int FileBeside::releaseFd() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool FileBeside::putInPlace() {
    if (fd_ >= 0 && ::close(releaseFd()) != 0 && error_.empty())
        error_ = "cannot write " + path_ + ": " + reason();
    if (!error_.empty()) {
        discard();
        return false;
    }
    if (temporary_.empty()) return true;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error_ = "cannot put " + path_ + " in place: " + reason();
        discard();
        return false;
    }
    releaseUnfinished(slot_);
    slot_ = -1;
    temporary_.clear();
    return true;
}

void FileBeside::discard() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    releaseUnfinished(slot_);
    slot_ = -1;
    temporary_.clear();
}

void removeUnfinishedFiles() {
    for (Unfinished& file : unfinished)
        if (file.used) ::unlink(file.path);
}

}  // namespace pc
