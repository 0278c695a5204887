// Files written beside themselves and renamed into place.
#include "files/file_beside.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t newFileMode = 0666;  // before the umask, as fopen creates files
constexpr int namesToTry = 100;       // a name left by an earlier process of the same id is skipped

std::string systemReason() { return std::strerror(errno); }

}  // namespace

namespace pc {

FileBeside::FileBeside(std::string path) : path_(followLinks(path)) {
    struct stat status {};
    replaces_ = ::stat(path_.c_str(), &status) == 0;
    if (!replaces_ && errno != ENOENT) {
        fail("cannot write", systemReason());
        return;
    }
    if (replaces_ && S_ISDIR(status.st_mode)) {
        fail("cannot write", "it is a folder");
        return;
    }
    if (replaces_ && !S_ISREG(status.st_mode)) {  // a device or a pipe, not to be replaced
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) fail("cannot write", systemReason());
        return;
    }
    removeLeftovers(std::filesystem::path(path_).parent_path().string());
    const mode_t mode = replaces_ ? status.st_mode & 07777 : newFileMode;
    for (int attempt = 0; attempt < namesToTry && fd_ < 0; ++attempt) {
        temporary_ = unfinishedName(path_);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) break;
        const int error = errno;
        temporary_.clear();
        if (error != EEXIST) {
            errno = error;
            break;
        }
    }
    if (fd_ < 0) {
        fail("cannot create", systemReason());
        return;
    }
    if (!held_.hold(temporary_, false)) {
        fail("cannot create", systemReason());
        return;
    }
    // The replaced file's mode whole, which the umask took bits off.
    if (replaces_ && ::fchmod(fd_, mode) != 0) fail("cannot write", systemReason());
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

std::string FileBeside::error() const {
    return problem_.empty() ? "" : problem_ + " " + path_ + ": " + reason_;
}

void FileBeside::fail(const char* problem, const std::string& why) {
    if (!problem_.empty()) return;
    problem_ = problem;
    reason_ = why;
}

bool FileBeside::putInPlace() {
    if (fd_ >= 0 && ::close(releaseFd()) != 0) fail("cannot write", systemReason());
    if (!problem_.empty()) {
        discard();
        return false;
    }
    if (temporary_.empty()) return true;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail("cannot put in place", systemReason());
        discard();
        return false;
    }
    held_.release();
    temporary_.clear();
    return true;
}

void FileBeside::discard() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    held_.release();
    temporary_.clear();
}

}  // namespace pc
