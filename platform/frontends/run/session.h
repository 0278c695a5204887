// What either front end does besides showing the screen: keys typed by a
// script at emulated times, a time limit, a recording of the presented
// frames as numbered PNG files, as one animated GIF or as one still, and
// the inspector, with the snapshots a script asks for written as JSON files
// or as the inspector's pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/recording/gif_recorder.h"
#include "frontends/recording/png_folder.h"
#include "frontends/run/session_options.h"
#include "frontends/scripts/scripted_keys.h"
#include "inspect/inspector.h"
#include "machine/front_end.h"

namespace pc {

class Session {
public:
    // Opens the recording: the PNG folder or the GIF file begun beside its
    // path, which it takes the place of when complete.
    explicit Session(SessionOptions options);

    // Why the recording could not be opened or written; empty while it is fine.
    const std::string& recordingError() const { return recordingError_; }
    // Why a snapshot's file cannot be or could not be written; empty while all is well.
    const std::string& snapshotError() const { return snapshotError_; }

    void record(const Frame& frame);
    // Types the keys that are due at emulated time `now`; throws
    // ProgramStopped once the time limit's second of grace has passed.
    void typeDueKeys(uint64_t now) { keys_.typeDue(now); }
    // At every poll of input, first: the inspector's snapshot of a frame
    // that has ended, and the snapshots due by then written; true if a
    // snapshot was made.
    bool inspect();
    Inspector& inspector() { return inspector_; }
    const Inspector& inspector() const { return inspector_; }
    // Closes the recording (the PNG folder or the GIF put in place; a GIF of frames it had to
    // approximate said so on stderr) and writes the snapshots due after the
    // program's end from the state it left, saying so; false if any of it
    // could not be written.
    bool finish();

private:
    void keepStill(const Frame& frame);
    void writeStill();
    void writeSnapshot(const Snapshot& snapshot, const ScriptedSnapshot& due);
    bool finishRecording();

    SessionOptions options_;
    ScriptedKeys keys_;
    std::unique_ptr<PngFolderRecorder> pngs_;
    std::unique_ptr<GifRecorder> gif_;
    std::unique_ptr<Screen> still_;  // the frame the still is to show, as far as it is known
    uint64_t stillNs_ = 0;           // when it was presented
    bool stillWritten_ = false;
    std::string recordingError_;
    Inspector inspector_;
    size_t nextSnapshot_ = 0;
    std::string snapshotError_;
};

}  // namespace pc
