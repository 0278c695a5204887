// Scripted keys, the time limit and recordings, for both front ends.
#include "frontends/run/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "frontends/inspector/inspector_view.h"
#include "frontends/recording/file_beside.h"
#include "frontends/recording/png_file.h"
#include "frontends/run/host_message.h"
#include "inspect/snapshot_json.h"

namespace {

// Seven digits: the names sort in frame order for a day of emulated time at
// 60 frames a second (5,184,000 frames).
std::string pngName(const std::string& directory, size_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%07zu.png", number);
    return directory + name;
}

// A PNG of `width` x `height` 0x00RRGGBB words into the file beside `path`,
// not yet put in place: empty, or what went wrong.
std::string writePngInto(pc::FileBeside& file, const std::string& path, int width, int height,
                         const uint32_t* rgb) {
    std::FILE* stream = ::fdopen(file.fd(), "wb");
    if (!stream) return "cannot write " + path + ": " + std::strerror(errno);
    file.releaseFd();
    std::string error;
    errno = 0;
    bool written = pc::writeRgbPng(stream, width, height, rgb, error);
    if (!written && errno != 0) error = std::strerror(errno);
    if (std::fclose(stream) != 0 && written) {
        written = false;
        error = std::strerror(errno);
    }
    return written ? "" : "cannot write " + path + (error.empty() ? "" : ": " + error);
}

// One frame as a PNG file, whole or not at all; empty, or what went wrong.
std::string writeFramePng(const std::string& path, const pc::Screen& screen) {
    pc::FileBeside file(path);
    if (!file.error().empty()) return file.error();
    const std::string error =
        writePngInto(file, path, pc::screenWidth, pc::screenHeight, screen.rgb.data());
    if (!error.empty()) return error;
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

// The folder of `path` is there and can be written in: empty, or why not.
std::string folderRefusal(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "no folder " + folder.string() + " for " + path;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return withReason("cannot write in " + folder.string(),
                          std::error_code(errno, std::generic_category()));
    return "";
}

std::string seconds(uint64_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(ns) / 1e9);
    return text;
}

}  // namespace

namespace pc {

Session::Session(SessionOptions options) : options_(std::move(options)), keys_(options_) {
    if (!options_.pngDirectory.empty()) preparePngDirectory();
    if (!options_.gifPath.empty()) {
        gif_ = std::make_unique<GifRecorder>(options_.gifPath);
        recordingError_ = gif_->error();
    }
    for (const ScriptedSnapshot& due : options_.snapshots)
        if (snapshotError_.empty()) snapshotError_ = folderRefusal(due.path);
    if (!options_.snapshots.empty())
        inspector_.due(options_.snapshots.front().ns, options_.snapshots.front().picture);
}

bool Session::inspect() {
    if (!inspector_.poll()) return false;
    const Snapshot& snapshot = inspector_.snapshot();
    const std::vector<ScriptedSnapshot>& due = options_.snapshots;
    for (; nextSnapshot_ < due.size() && due[nextSnapshot_].ns <= snapshot.ns; ++nextSnapshot_)
        writeSnapshot(snapshot, due[nextSnapshot_]);
    if (nextSnapshot_ < due.size())
        inspector_.due(due[nextSnapshot_].ns, due[nextSnapshot_].picture);
    else inspector_.due(std::nullopt, false);
    return true;
}

// Whole or not at all, as a recording's files are.
void Session::writeSnapshot(const Snapshot& snapshot, const ScriptedSnapshot& due) {
    if (!snapshotError_.empty()) return;
    const std::string& path = due.path;
    FileBeside file(path);
    std::string error = file.error();
    if (error.empty() && due.picture) {
        Picture canvas;
        InspectorViewState view;
        drawInspector(canvas, snapshot, view);
        error = writePngInto(file, path, canvas.width, canvas.height, canvas.rgb.data());
    } else if (error.empty()) {
        const std::string text = snapshotJson(snapshot);
        if (::write(file.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            error = "cannot write " + path + ": " + std::strerror(errno);
    }
    if (error.empty() && !file.putInPlace()) error = file.error();
    snapshotError_ = error;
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
    const std::vector<ScriptedSnapshot>& due = options_.snapshots;
    if (nextSnapshot_ < due.size() && snapshotError_.empty()) {
        const bool pictures =
            std::any_of(due.begin() + static_cast<std::ptrdiff_t>(nextSnapshot_), due.end(),
                        [](const ScriptedSnapshot& d) { return d.picture; });
        inspector_.due(due[nextSnapshot_].ns, pictures);
        const Snapshot last = inspector_.snapshotNow();
        std::string files;
        for (; nextSnapshot_ < due.size(); ++nextSnapshot_) {
            writeSnapshot(last, due[nextSnapshot_]);
            files += (files.empty() ? "" : ", ") + due[nextSnapshot_].path;
        }
        if (snapshotError_.empty())
            tellUser("VGAPC_INSPECT: the program ended at " + seconds(last.ns) +
                     " of emulated time: " + files + " hold" +
                     (files.find(',') == std::string::npos ? "s" : "") + " the PC as it left it");
    }
    return finishRecording() && snapshotError_.empty();
}

bool Session::finishRecording() {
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
