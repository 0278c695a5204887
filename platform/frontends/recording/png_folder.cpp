#include "frontends/recording/png_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "frontends/recording/frame_names.h"
#include "frontends/recording/png_file.h"

namespace {

namespace fs = std::filesystem;

constexpr mode_t newFolderMode = 0777;  // before the umask, as mkdir makes folders

// The first entry of `folder` that is no frame of a recording; empty if
// there is none (or the folder cannot be listed, which a later step says).
std::string firstStranger(const std::string& folder) {
    std::string stranger;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return stranger;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (!pc::isFrameName(name) ||
            ::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            stranger = name;
            break;
        }
    }
    ::closedir(d);
    return stranger;
}

// Swaps the two folders; where the file system cannot, the earlier one is
// moved aside first and `from` renamed into its place.
bool exchange(const std::string& from, const std::string& to, std::string& aside) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        aside = from;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    aside = pc::unfinishedName(to);
    if (std::rename(to.c_str(), aside.c_str()) != 0) return false;
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    const int error = errno;
    std::rename(aside.c_str(), to.c_str());
    errno = error;
    return false;
}

}  // namespace

namespace pc {

PngFolderRecorder::PngFolderRecorder(const std::string& path) : path_(path) {
    while (path_.size() > 1 && path_.ends_with('/')) path_.pop_back();
    folder_ = followLinks(path_);
    const fs::path name = fs::path(folder_).filename();
    if (name.empty() || name == "." || name == "..") {
        error_ = path + " names no folder of its own to record into";
        return;
    }
    fs::path parent = fs::path(folder_).parent_path();
    if (parent.empty()) parent = ".";
    struct stat st {};
    // Only the folder itself is made: a missing parent is more likely a slip
    // than a wish for a chain of new folders.
    if (::stat(parent.c_str(), &st) != 0) {
        error_ = "cannot make the folder " + path_ + ": " + std::strerror(errno);
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        error_ = "cannot make the folder " + path_ + ": " + parent.string() + " is not a folder";
        return;
    }
    replaces_ = ::stat(folder_.c_str(), &st) == 0;
    if (replaces_ && !S_ISDIR(st.st_mode)) {
        error_ = path_ + " is not a folder";
        return;
    }
    if (replaces_) {
        if (const std::string stranger = firstStranger(folder_); !stranger.empty()) {
            error_ = path_ + " holds " + stranger +
                     ", which is no frame of a recording: a recording takes the place of its "
                     "folder when it is complete, so it wants a new folder or one of frames";
            return;
        }
    }
    if (::access(parent.c_str(), W_OK | X_OK) != 0 ||
        (replaces_ && ::access(folder_.c_str(), W_OK | X_OK) != 0)) {
        failed("cannot write in " + (replaces_ ? path_ : parent.string()), errno);
        return;
    }
    removeLeftovers(parent.string());
    const mode_t mode = replaces_ ? st.st_mode & 07777 : newFolderMode;
    unfinished_ = unfinishedName(folder_);
    if (::mkdir(unfinished_.c_str(), mode) != 0) {
        const int reason = errno;
        unfinished_.clear();
        failed("cannot make a folder beside " + path_, reason);
        return;
    }
    // The earlier folder's mode whole, which the umask took bits off.
    if (!held_.hold(unfinished_, true) || (replaces_ && ::chmod(unfinished_.c_str(), mode) != 0))
        failed("cannot make a folder beside " + path_, errno);
}

PngFolderRecorder::~PngFolderRecorder() { discard(); }

// What went wrong, with the system's reason, and what became of the path:
// nothing is put there.
void PngFolderRecorder::failed(const std::string& what, int reason) {
    if (!error_.empty()) return;
    error_ = what;
    if (reason != 0) error_ += std::string(": ") + std::strerror(reason);
    error_ += replaces_ ? "; the earlier " + path_ + " is as it was" : "; nothing was recorded";
}

void PngFolderRecorder::add(const Screen& screen) {
    if (!error_.empty() || unfinished_.empty()) return;
    const std::string name = frameName(frames_);
    ++frames_;
    const std::string file = (fs::path(unfinished_) / name).string();
    const std::string named = (fs::path(path_) / name).string();
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) return failed("cannot write " + named, errno);
    std::string error;
    errno = 0;
    bool written = writeScreenPng(stream, screen, error);
    int reason = errno;
    if (std::fclose(stream) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (!written)
        failed("cannot write " + named + (reason == 0 && !error.empty() ? ": " + error : ""),
               reason);
}

bool PngFolderRecorder::finish() {
    if (!error_.empty() || unfinished_.empty()) {
        discard();
        return error_.empty();
    }
    struct stat st {};
    const bool there = ::stat(folder_.c_str(), &st) == 0;
    // Still locked, so that no other run takes it for a leftover, but no
    // longer for a signal to remove: from the exchange on it is the recording.
    held_.unlist();
    std::string aside;
    bool placed = false;
    if (!there) {
        placed = std::rename(unfinished_.c_str(), folder_.c_str()) == 0;
    } else if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
    } else if (const std::string stranger = firstStranger(folder_); !stranger.empty()) {
        errno = ENOTEMPTY;
    } else {
        placed = exchange(unfinished_, folder_, aside);
    }
    if (!placed) {
        failed("cannot put " + path_ + " in place", errno);
        discard();
        return false;
    }
    // The earlier recording's frames, now beside the new one, go.
    if (!aside.empty()) pc::removeFolderOfFiles(aside);
    held_.release();
    unfinished_.clear();
    return true;
}

void PngFolderRecorder::discard() {
    if (unfinished_.empty()) return;
    removeFolderOfFiles(unfinished_);
    held_.release();
    unfinished_.clear();
}

}  // namespace pc
