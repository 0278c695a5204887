// Presented frames as one animated GIF, through giflib.
#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <unistd.h>

#include "frontends/recording/gif_palette.h"
#include "frontends/recording/gif_recorder.h"

namespace {

constexpr int colourResolutionBits = 8;
constexpr uint64_t nsPerCentisecond = 10'000'000;

// The Netscape application extension: loop for ever.
constexpr char netscapeId[] = "NETSCAPE2.0";
constexpr GifByteType loopForever[] = {1, 0, 0};

// A GIF colour table has a power of two of entries, 2 at least.
int tableSize(size_t colours) {
    int size = 2;
    while (static_cast<size_t>(size) < colours) size *= 2;
    return size;
}

}  // namespace

namespace pc {

GifRecorder::GifRecorder(std::string path) : path_(std::move(path)) {
    if (!open() && error_.empty()) failed("cannot write " + path_);
}

GifRecorder::~GifRecorder() { finish(); }

// What went wrong, with the system's reason when it gave one, and what
// became of the path: nothing is put there.
void GifRecorder::failed(const std::string& what) {
    if (!error_.empty()) return;
    const int reason = errno;
    error_ = what;
    if (reason != 0) error_ += std::string(": ") + std::strerror(reason);
    error_ += file_ && file_->replacesAFile() ? "; the earlier " + path_ + " is as it was"
                                              : "; nothing was recorded";
}

bool GifRecorder::open() {
    // Opened here rather than by giflib, which would make the file private to
    // its owner, and beside the path, so that only a finished GIF replaces it.
    file_ = std::make_unique<FileBeside>(path_);
    if (!file_->error().empty()) {
        error_ = file_->error();
        return false;
    }
    int error = 0;
    const int fd = file_->releaseFd();
    gif_ = EGifOpenFileHandle(fd, &error);
    if (!gif_) {
        ::close(fd);
        return false;
    }
    EGifSetGifVersion(gif_, true);
    errno = 0;
    return EGifPutScreenDesc(gif_, screenWidth, screenHeight, colourResolutionBits, 0, nullptr) ==
               GIF_OK &&
           EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif_, sizeof netscapeId - 1, netscapeId) == GIF_OK &&
           EGifPutExtensionBlock(gif_, sizeof loopForever, loopForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif_) == GIF_OK;
}

int GifRecorder::centisecondsAt(uint64_t ns) const {
    return static_cast<int>((ns - firstNs_ + nsPerCentisecond / 2) / nsPerCentisecond);
}

// The pending frame shows lines [firstLine, lastLine) of the recording's
// picture of `screen`: the screen itself at 640 x 480, else scaled to it.
void GifRecorder::takeLines(const Screen& screen, int firstLine, int lastLine) {
    pending_.firstLine = firstLine;
    pending_.lastLine = lastLine;
    pending_.rgb.resize(static_cast<size_t>(lastLine - firstLine) * screenWidth);
    uint32_t* out = pending_.rgb.data();
    for (int y = firstLine; y < lastLine; ++y) {
        const uint32_t* row =
            &screen.rgb[static_cast<size_t>(y * screen.height / screenHeight) * screen.width];
        if (screen.width == screenWidth) {
            out = std::copy_n(row, screenWidth, out);
            continue;
        }
        for (int x = 0; x < screenWidth; ++x) *out++ = row[x * screen.width / screenWidth];
    }
}

// The recording's rows that show the screen's rows [first, last).
GifRecorder::Rows GifRecorder::rowsShowing(const Screen& screen, int first, int last) {
    const auto row = [&screen](int screenRow) {
        return (screenRow * screenHeight + screen.height - 1) / screen.height;
    };
    return {row(first), row(last)};
}

void GifRecorder::add(const Frame& frame) {
    if (!gif_ || !error_.empty()) return;
    const Screen& screen = *frame.screen;
    const bool resized = screen.width != shownWidth_ || screen.height != shownHeight_;
    shownWidth_ = screen.width;
    shownHeight_ = screen.height;
    if (!havePending_) {  // the first frame paints the whole picture
        havePending_ = true;
        firstNs_ = pending_.ns = frame.ns;
        takeLines(screen, 0, screenHeight);
        return;
    }
    if (frame.firstDirtyLine >= frame.lastDirtyLine) return;  // nothing changed
    const Rows dirty = resized ? Rows{0, screenHeight}
                               : rowsShowing(screen, frame.firstDirtyLine, frame.lastDirtyLine);
    const int durationCs = centisecondsAt(frame.ns) - centisecondsAt(pending_.ns);
    if (durationCs < shortestFrameCs) {
        takeLines(screen, std::min(pending_.firstLine, dirty.first),
                  std::max(pending_.lastLine, dirty.last));
        return;
    }
    if (!write(pending_, durationCs)) failed("cannot write " + path_);
    pending_.ns = frame.ns;
    takeLines(screen, dirty.first, dirty.last);
}

bool GifRecorder::write(const Pending& frame, int durationCs) {
    errno = 0;
    // Each frame is drawn over the previous one, which stays in place.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = durationCs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t extensionBytes = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionBytes),
                         extension) != GIF_OK)
        return false;

    const GifPalette palette = gifPalette(frame.rgb.data(), frame.rgb.size());
    if (palette.approximated) ++approximatedFrames_;
    std::vector<GifColorType> table(static_cast<size_t>(tableSize(palette.colours.size())));
    for (size_t i = 0; i < palette.colours.size(); ++i) {
        table[i].Red = static_cast<GifByteType>(palette.colours[i] >> 16);
        table[i].Green = static_cast<GifByteType>(palette.colours[i] >> 8);
        table[i].Blue = static_cast<GifByteType>(palette.colours[i]);
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(table.size()), table.data());
    const int lines = frame.lastLine - frame.firstLine;
    bool ok =
        map && EGifPutImageDesc(gif_, 0, frame.firstLine, screenWidth, lines, false, map) == GIF_OK;
    GifFreeMapObject(map);
    std::vector<GifPixelType> line(screenWidth);
    for (int y = 0; ok && y < lines; ++y) {
        std::copy_n(palette.indexes.begin() + static_cast<ptrdiff_t>(y) * screenWidth, screenWidth,
                    line.begin());
        ok = EGifPutLine(gif_, line.data(), screenWidth) == GIF_OK;
    }
    return ok;
}

bool GifRecorder::finish() {
    if (!gif_) return error_.empty();
    if (havePending_ && error_.empty() && !write(pending_, lastFrameCs))
        failed("cannot write " + path_);
    havePending_ = false;
    int error = 0;
    errno = 0;
    if (EGifCloseFile(gif_, &error) != GIF_OK) failed("cannot write " + path_);
    gif_ = nullptr;
    if (error_.empty() && !file_->putInPlace()) {
        errno = 0;
        failed(file_->error());
    }
    file_.reset();  // a file not put in place goes
    return error_.empty();
}

}  // namespace pc
