// Presented frames as one animated GIF whose frames keep their emulated timing.
// A GIF has one size: 640 x 480, the 4:3 picture of the 640 x 480 mode; a
// picture of another size (720 x 400 in text mode) is scaled to it, each
// pixel the nearest of the screen's (text mode loses the ninth column of
// every cell, and every fifth row shows twice). The PNG recording keeps
// each mode's own pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/file_beside.h"
#include "machine/front_end.h"
#include "vga/scanout.h"

struct GifFileType;

namespace pc {

// An animated GIF, looping. Each frame holds the lines that changed, with a
// colour table of its own RGB colours, so that it shows exactly the picture
// presented (a frame of more than 256 colours is approximated: gifPalette).
// A frame is written when the next one arrives, since its duration is only
// known then; the last one lasts `lastFrameCs`. The file is written beside
// the path and put in place when finished, so a run that fails leaves an
// earlier file as it was.
//
// Delays are whole centiseconds, and viewers stretch one below 2 cs to 10, so
// a frame starts at its own time rounded to the centisecond, and one that
// would start less than `shortestFrameCs` after the frame before is merged
// into it, as a video encoder drops frames past its rate: the earlier frame
// shows the later picture. The delays add up to the elapsed time.
class GifRecorder {
public:
    static constexpr int lastFrameCs = 100;
    static constexpr int shortestFrameCs = 2;

    // Creates the file; error() says why if it cannot.
    explicit GifRecorder(std::string path);
    ~GifRecorder();
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;

    void add(const Frame& frame);
    // Writes the last frame and puts the file in place; false if anything
    // failed, and then the path is as it was.
    bool finish();
    // Why the file could not be created or written; empty while all is well.
    const std::string& error() const { return error_; }
    // How many frames had more than 256 colours, each approximated.
    int approximatedFrames() const { return approximatedFrames_; }

private:
    struct Pending {
        uint64_t ns = 0;  // when it starts
        int firstLine = 0, lastLine = 0;
        std::vector<uint32_t> rgb;  // the lines' pixels, 0x00RRGGBB
    };

    struct Rows {
        int first, last;
    };
    static Rows rowsShowing(const Screen& screen, int first, int last);
    bool open();
    bool write(const Pending& frame, int durationCs);
    void takeLines(const Screen& screen, int firstLine, int lastLine);
    int centisecondsAt(uint64_t ns) const;
    void failed(const std::string& what);

    std::string path_;
    std::unique_ptr<FileBeside> file_;
    GifFileType* gif_ = nullptr;
    std::string error_;
    bool havePending_ = false;
    uint64_t firstNs_ = 0;
    Pending pending_;
    int shownWidth_ = screenWidth, shownHeight_ = screenHeight;  // of the last frame
    int approximatedFrames_ = 0;
};

}  // namespace pc
