// Presented frames as numbered PNG files in a folder, the folder written as
// a whole: the frames go into a new folder beside it (unfinished.h), which
// is put in its place once the recording is complete, so that an earlier
// recording in the folder stays whole until then and nothing cut short is
// ever left under its name.
#pragma once

#include <cstddef>
#include <string>

#include "files/unfinished.h"
#include "vga/scanout.h"

namespace pc {

class PngFolderRecorder {
public:
    // For the folder `path`, new (in a folder that exists) or holding
    // nothing but the frames of a recording; error() says why not.
    explicit PngFolderRecorder(const std::string& path);
    // Removes the unfinished folder unless it was put in place.
    ~PngFolderRecorder();
    PngFolderRecorder(const PngFolderRecorder&) = delete;
    PngFolderRecorder& operator=(const PngFolderRecorder&) = delete;

    // The screen as the next frame, frame_0000000.png first.
    void add(const Screen& screen);
    // Puts the folder in place of the path, an earlier one's frames
    // removed; false if anything failed, and then the path is as it was.
    bool finish();
    // Why the recording could not be made or written; empty while all is well.
    const std::string& error() const { return error_; }

private:
    void failed(const std::string& what, int reason);
    void discard();

    std::string path_;        // the folder as the user named it, without a final '/'
    std::string folder_;      // where it is, its links followed
    std::string unfinished_;  // the folder the frames go into; empty once put in place
    Unfinished held_;
    size_t frames_ = 0;
    bool replaces_ = false;  // a folder was at the path when recording began
    std::string error_;
};

}  // namespace pc
