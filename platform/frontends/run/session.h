// What either front end does besides showing the screen: keys typed by a
// script at emulated times, a time limit, a recording of the presented
// frames as numbered PNG files or as one animated GIF, and the inspector,
// with the snapshots a script asks for written as JSON files or as the
// inspector's pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/recording/gif_recorder.h"
#include "frontends/scripts/key_script.h"
#include "frontends/scripts/scripted_keys.h"
#include "frontends/scripts/snapshot_script.h"
#include "inspect/inspector.h"
#include "machine/front_end.h"

namespace pc {

struct SessionOptions {
    std::vector<ScriptedKey> keys;  // in any order
    std::string pngDirectory;       // non-empty: frame_0000000.png, frame_0000001.png, ...
    std::string gifPath;            // non-empty: one animated GIF
    // Non-zero: at this emulated time `stopKey` is typed; a program that has
    // not ended a second later is stopped with exitStatus::timeLimit.
    uint64_t stopAfterNs = 0;
    KeyStroke stopKey{scan::esc, 0x1B};
    bool announceStop = false;  // say so when the stop key is typed (a limit nobody set)
    std::vector<ScriptedSnapshot> snapshots;  // in time order
};

class Session {
public:
    // Opens the recording: the PNG folder made (in a folder that exists),
    // earlier frames in it removed, or the GIF file begun beside its path.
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
    // Closes the recording (the GIF put in place; a GIF of frames it had to
    // approximate said so on stderr) and writes the snapshots due after the
    // program's end from the state it left, saying so; false if any of it
    // could not be written.
    bool finish();

private:
    void preparePngDirectory();
    void writeSnapshot(const Snapshot& snapshot, const ScriptedSnapshot& due);
    bool finishRecording();

    SessionOptions options_;
    ScriptedKeys keys_;
    size_t pngFrames_ = 0;
    std::unique_ptr<GifRecorder> gif_;
    std::string recordingError_;
    Inspector inspector_;
    size_t nextSnapshot_ = 0;
    std::string snapshotError_;
};

}  // namespace pc
