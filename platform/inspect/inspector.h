// The inspector of a run: at the end of each frame's vertical retrace, while
// someone looks (a panel open) or a snapshot is due (VGAPC_INSPECT), it makes
// the snapshot of that frame, with the port writes and display-memory
// accesses since the frame before; and it holds the emulated clock for a
// pause and lets one frame through for a step. Closed and with nothing due
// it costs nothing: the trace is off and the frames pass it by.
#pragma once

#include <cstdint>
#include <optional>

#include "inspect/snapshot.h"

namespace pc {

class Inspector {
public:
    // While watching, every frame's end makes a snapshot, with display memory.
    void watch(bool on);
    bool watching() const { return watching_; }
    // A snapshot at the end of the first frame whose retrace ends at or
    // after `ns`, with display memory if `withPlanes`; the earliest of those
    // asked for is the next due.
    void due(std::optional<uint64_t> ns, bool withPlanes);

    // At every poll of input: once a frame's retrace has ended since the
    // last call, and the inspector watches or a snapshot is due, the
    // snapshot of that frame is made; true then. A step ends here.
    bool poll();
    const Snapshot& snapshot() const { return snapshot_; }
    // A snapshot of the PC as it stands, between frames: what the trace has
    // gathered since the last frame's end; the inspector's frames go on as they were.
    Snapshot snapshotNow() const;

    // The clock: a pause takes hold at the end of the frame being drawn,
    // and a step lets one more frame through; resume lets it run.
    void pause();
    void step();
    void resume();
    bool paused() const { return clock_ == Clock::paused; }
    // Paused, or about to be at the next frame's end.
    bool pausing() const { return clock_ != Clock::running; }

private:
    enum class Clock : uint8_t { running, pausing, paused, stepping };
    bool armed() const { return watching_ || dueNs_.has_value(); }
    void arm();
    Snapshot make(bool withPlanes) const;

    bool watching_ = false;
    std::optional<uint64_t> dueNs_;
    bool dueWithPlanes_ = false;
    Clock clock_ = Clock::running;
    uint64_t lastFrame_ = 0;
    bool tracing_ = false;
    bool hasRegisters_ = false;
    Registers registers_;  // at the end of the frame before
    uint64_t readsBefore_ = 0, writesBefore_ = 0;
    Snapshot snapshot_;
};

}  // namespace pc
