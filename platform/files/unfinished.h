// What an output written beside its path holds while it is unfinished: a
// temporary file or folder ".NAME.unfinished-PID-N" beside the path, locked
// (flock) for as long as its writer holds it, so that a later run tells
// what a killed one left, which it removes, from what another is writing.
#pragma once

#include <string>

namespace pc {

// `path` followed through its symbolic links, a chain of them or one that
// dangles, to the path they name: where an output through them goes, and
// the link goes on naming it.
std::string followLinks(const std::string& path);

// A temporary name beside `path`, new to this process.
std::string unfinishedName(const std::string& path);

// A temporary file or folder this process has made, held locked and listed
// for removeUnfinishedFiles until released.
class Unfinished {
public:
    Unfinished() = default;
    ~Unfinished() { release(); }
    Unfinished(const Unfinished&) = delete;
    Unfinished& operator=(const Unfinished&) = delete;

    // Takes hold of `path`, just made: false (with errno) when it cannot be
    // locked. A folder holds files only, which go with it.
    bool hold(const std::string& path, bool folder);
    // Takes it off the list a signal removes, the lock kept: for the moment
    // it is put in place.
    void unlist();
    // Gives up the hold, once the file is in place or removed.
    void release();

private:
    int lockFd_ = -1;
    int slot_ = -1;
};

// Removes from `folder` what earlier runs left there: temporary files and
// folders of the pattern above, this user's, older than this run, that no
// writer holds locked any more (a folder with the files in it). What cannot
// be removed stays.
void removeLeftovers(const std::string& folder);

// Removes the regular files in `folder`, then the folder if that empties it.
void removeFolderOfFiles(const std::string& folder);

// Removes every unfinished file and folder this process holds; only
// async-signal-safe calls, for a signal handler that ends the run at once.
void removeUnfinishedFiles();

}  // namespace pc
