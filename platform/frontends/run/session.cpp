// Scripted keys, the time limit and recordings, for both front ends.
#include "frontends/run/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "frontends/recording/file_beside.h"
#include "frontends/recording/png_file.h"
#include "frontends/run/host_message.h"

namespace {

// Seven digits: the names sort in frame order for a day of emulated time at
// 60 frames a second (5,184,000 frames).
std::string pngName(const std::string& directory, size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%07zu.png", number);
    return directory + name;
}

// One frame as a PNG file, whole or not at all; empty, or what went wrong.
std::string writeFramePng(const std::string& path, const pc::Screen& screen) {
    pc::FileBeside file(path);
    if (!file.error().empty()) return file.error();
    std::FILE* stream = ::fdopen(file.fd(), "wb");
    if (!stream) return "cannot write " + path + ": " + std::strerror(errno);
    file.releaseFd();
    std::string error;
    errno = 0;
    bool written = pc::writeScreenPng(stream, screen, error);
    if (!written && errno != 0) error = std::strerror(errno);
    if (std::fclose(stream) != 0 && written) {
        written = false;
        error = std::strerror(errno);
    }
    if (!written) return "cannot write " + path + (error.empty() ? "" : ": " + error);
    return file.putInPlace() ? "" : file.error();
}

// frame_0000000.png and on: the names this recording gives its frames, and
// the shorter ones of earlier releases.
bool isFrameName(const std::string& name) {
    constexpr std::string_view prefix = "frame_", suffix = ".png";
    constexpr size_t fewestDigits = 5;
    if (name.size() < prefix.size() + fewestDigits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view digits =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string withReason(const std::string& what, const std::error_code& error) {
    return what + ": " + error.message();
}

}  // namespace

namespace pc {

Session::Session(SessionOptions options) : options_(std::move(options)), keys_(options_) {
    if (!options_.pngDirectory.empty()) preparePngDirectory();
    if (!options_.gifPath.empty()) {
        gif_ = std::make_unique<GifRecorder>(options_.gifPath);
        recordingError_ = gif_->error();
    }
}

// Frames of an earlier recording would mix with this one's, so they go; the
// folder's other files stay.
void Session::preparePngDirectory() {
    namespace fs = std::filesystem;
    const fs::path folder = options_.pngDirectory;
    // Only the folder itself is made: a missing parent is more likely a slip
    // than a wish for a chain of new folders.
    std::error_code error;
    fs::create_directory(folder, error);
    if (error) {
        recordingError_ = withReason("cannot make the folder " + folder.string(), error);
        return;
    }
    if (!fs::is_directory(folder, error)) {
        recordingError_ = folder.string() + " is not a folder";
        return;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        recordingError_ = withReason("cannot write in " + folder.string(),
                                     std::error_code(errno, std::generic_category()));
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || !isFrameName(entry.path().filename().string())) continue;
        if (!fs::remove(entry.path(), error)) break;
    }
    if (error)
        recordingError_ =
            withReason("cannot remove the earlier frames in " + folder.string(), error);
}

void Session::record(const Frame& frame) {
    if (!recordingError_.empty()) return;
    if (!options_.pngDirectory.empty())
        recordingError_ =
            writeFramePng(pngName(options_.pngDirectory, pngFrames_++), *frame.screen);
    if (gif_) {
        gif_->add(frame);
        recordingError_ = gif_->error();
    }
}

bool Session::finish() {
    if (!gif_) return recordingError_.empty();
    if (!gif_->finish() && recordingError_.empty()) recordingError_ = gif_->error();
    if (const int frames = gif_->approximatedFrames(); frames > 0 && recordingError_.empty())
        tellUser("VGAPC_RECORD: " + std::to_string(frames) + " frame" + (frames > 1 ? "s" : "") +
                 " of " + options_.gifPath +
                 " had more than 256 colours, more than a GIF frame "
                 "holds: the 256 most used are exact, the others the nearest of them; a PNG "
                 "recording (VGAPC_RECORD=FOLDER/) is exact");
    gif_.reset();
    return recordingError_.empty();
}

}  // namespace pc
