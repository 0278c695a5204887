// A recording's file written so that a failure loses nothing: a new file, or
// a regular file it replaces, is written under a temporary name beside it
// and renamed into place once complete, so that it appears whole or not at
// all and an earlier file stays as it was until then. A run cut short by a
// second signal removes the temporary files it holds (removeUnfinishedFiles).
#pragma once

#include <string>

namespace pc {

class FileBeside {
public:
    // Creates the temporary file, ".NAME.PID-N" in the folder of `path`; a
    // path that is not a regular file (a device such as /dev/null) is opened
    // in place instead. error() says why if neither can be.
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
    const std::string& error() const { return error_; }

private:
    void discard();

    std::string path_;
    std::string temporary_;  // empty when written in place
    int fd_ = -1;
    int slot_ = -1;  // in the table of unfinished files
    bool replaces_ = false;
    std::string error_;
};

// Removes every temporary file a FileBeside holds; only async-signal-safe
// calls, for a signal handler that ends the run at once.
void removeUnfinishedFiles();

}  // namespace pc
