// Scripted keys, the time limit and recordings, for both front ends.
#include "frontends/run/session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "files/file_beside.h"
#include "frontends/inspector/inspector_view.h"
#include "frontends/recording/png_file.h"
#include "frontends/recording/png_folder.h"
#include "frontends/run/host_message.h"
#include "inspect/snapshot_json.h"

namespace {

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
        writePngInto(file, path, screen.width, screen.height, screen.rgb.data());
    if (!error.empty()) return error;
    return file.putInPlace() ? "" : file.error();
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
    if (!options_.pngDirectory.empty()) {
        pngs_ = std::make_unique<PngFolderRecorder>(options_.pngDirectory);
        recordingError_ = pngs_->error();
    }
    if (!options_.stillPath.empty()) recordingError_ = folderRefusal(options_.stillPath);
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

void Session::record(const Frame& frame) {
    if (!recordingError_.empty()) return;
    if (pngs_) {
        pngs_->add(*frame.screen);
        recordingError_ = pngs_->error();
    }
    if (gif_) {
        gif_->add(frame);
        recordingError_ = gif_->error();
    }
    if (!options_.stillPath.empty() && !stillWritten_) keepStill(frame);
}

// A frame presented after the still's time settles which frame it shows.
void Session::keepStill(const Frame& frame) {
    const bool past = options_.stillAtNs && frame.ns > *options_.stillAtNs;
    if (!past || !still_) {
        if (!still_) still_ = std::make_unique<Screen>();
        *still_ = *frame.screen;
        stillNs_ = frame.ns;
    }
    if (past) writeStill();
}

void Session::writeStill() {
    stillWritten_ = true;
    if (!still_) {
        recordingError_ = "no frame was presented for " + options_.stillPath;
        return;
    }
    recordingError_ = writeFramePng(options_.stillPath, *still_);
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
    if (!options_.stillPath.empty() && !stillWritten_ && recordingError_.empty()) {
        writeStill();
        if (options_.stillAtNs && still_ && recordingError_.empty())
            tellUser("VGAPC_RECORD: the program ended before " + seconds(*options_.stillAtNs) +
                     " of emulated time: " + options_.stillPath + " holds its last frame, of " +
                     seconds(stillNs_));
    }
    if (pngs_ && !pngs_->finish() && recordingError_.empty()) recordingError_ = pngs_->error();
    pngs_.reset();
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
