// An output file written so that a failure loses nothing: a new file, or a
// regular file it replaces, is written under a temporary name beside it
// (unfinished.h) and renamed into place once complete, so that it appears
// whole or not at all and an earlier file stays as it was until then. A
// path that is a symbolic link is written where the link points; one that
// is no regular file (a device, a pipe) is written in place.
#pragma once

#include <string>

#include "files/unfinished.h"

namespace pc {

class FileBeside {
public:
    // Creates the temporary file beside `path` (what earlier runs left
    // there removed first), or opens a path that is not a regular file in
    // place. error() says why if neither can be.
    explicit FileBeside(std::string path);
    // Removes the temporary file unless it was put in place.
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // The open descriptor, -1 once released or if the file could not be made.
    int fd() const { return fd_; }
    // Hands the descriptor to a writer that closes it (giflib, stdio).
    int releaseFd();
    // The complete file, its descriptor closed, renamed over the path (which
    // keeps the mode it had); false with the reason in error().
    bool putInPlace();
    // Whether a file was at the path when writing began.
    bool replacesAFile() const { return replaces_; }
    // "cannot create PATH: reason" and the like; its parts, the path left
    // out: what could not be done ("cannot create") and the reason.
    std::string error() const;
    const std::string& problem() const { return problem_; }
    const std::string& reason() const { return reason_; }

private:
    void fail(const char* problem, const std::string& reason);
    void discard();

    std::string path_;
    std::string temporary_;  // empty when written in place
    Unfinished held_;
    int fd_ = -1;
    bool replaces_ = false;
    std::string problem_, reason_;
};

}  // namespace pc
