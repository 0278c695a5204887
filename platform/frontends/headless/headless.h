// The headless front end: a virtual clock, keystrokes typed by a script at
// given emulated times, and the presented frames optionally recorded as PNG
// files or one animated GIF, and kept for inspection when a test asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/run/session.h"
#include "frontends/scripts/mouse_script.h"
#include "machine/front_end.h"

namespace pc {

struct HeadlessOptions : SessionOptions {
    std::vector<ScriptedMouse> mouse;  // the pointer's path, in time order
    // Keep every presented frame with a copy of its picture, for tests: a
    // run's memory then grows with its length, by 1.5 MB a frame.
    bool keepFrames = false;
};

struct PresentedFrame {
    uint64_t ns;
    int firstDirtyLine, lastDirtyLine;
    uint64_t hash;  // of the DAC indexes and colours of all pixels
    std::shared_ptr<const Screen> screen;
};

// A hash of every pixel's DAC index and colour (FNV-1a over 64-bit words, in lanes).
uint64_t screenHash(const Screen& screen);

class HeadlessFrontEnd : public FrontEnd {
public:
    explicit HeadlessFrontEnd(HeadlessOptions options);

    void present(const Frame& frame) override;
    bool pollInput() override;
    void waitUntil(uint64_t) override {}
    bool realTime() const override { return false; }
    void finish() override;

    // The frames presented so far, with keepFrames; none without.
    const std::vector<PresentedFrame>& frames() const { return frames_; }
    // False once writing a PNG or the GIF has failed.
    bool recordingOk() const { return session_.recordingError().empty(); }
    Session& session() { return session_; }

private:
    bool keepFrames_;
    ScriptedMousePlayer mouse_;
    Session session_;
    std::vector<PresentedFrame> frames_;
};

}  // namespace pc
