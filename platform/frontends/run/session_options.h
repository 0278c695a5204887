// What a run's session is asked for by the VGAPC_* settings: the keys a
// script types, the recording, the time limit and the inspector's snapshots.
// Apart from the session itself, so that the settings are read where
// nothing is recorded (the web page).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontends/scripts/key_script.h"
#include "frontends/scripts/snapshot_script.h"

namespace pc {

struct SessionOptions {
    std::vector<ScriptedKey> keys;  // in any order
    std::string pngDirectory;       // non-empty: frame_0000000.png, frame_0000001.png, ...
    std::string gifPath;            // non-empty: one animated GIF
    // Non-empty: one PNG still, the frame on the screen at stillAtNs (the
    // last presented by then, or the first after it when none was), or
    // without a time the last frame presented.
    std::string stillPath;
    std::optional<uint64_t> stillAtNs;
    // Non-zero: at this emulated time `stopKey` is typed; a program that has
    // not ended a second later is stopped with exitStatus::timeLimit.
    uint64_t stopAfterNs = 0;
    KeyStroke stopKey{scan::esc, 0x1B};
    bool announceStop = false;  // say so when the stop key is typed (a limit nobody set)
    std::vector<ScriptedSnapshot> snapshots;  // in time order
};

}  // namespace pc
