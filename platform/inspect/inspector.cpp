// The inspector's frames: the trace is on only while it is armed, and what
// the trace gathered in a frame goes into that frame's snapshot, or is
// dropped, so that it never grows beyond a frame.
#include "inspect/inspector.h"

#include <utility>

#include "machine/clock.h"

namespace pc {

void Inspector::arm() {
    Trace& t = trace();
    if (armed() == tracing_) return;
    tracing_ = armed();
    t.tracing = tracing_;
    countAccesses(tracing_);
    t.portTrace.clear();
    t.imageTrace.clear();
    hasRegisters_ = false;
    readsBefore_ = t.displayMemoryReads;
    writesBefore_ = t.displayMemoryWrites;
}

void Inspector::watch(bool on) {
    watching_ = on;
    arm();
}

void Inspector::due(std::optional<uint64_t> ns, bool withPlanes) {
    dueNs_ = ns;
    dueWithPlanes_ = ns && withPlanes;
    arm();
}

Snapshot Inspector::make(bool withPlanes) const {
    const Trace& t = trace();
    Snapshot s = takeSnapshot(machine(), {hasRegisters_ ? &registers_ : nullptr, withPlanes});
    s.displayMemoryReads = t.displayMemoryReads - readsBefore_;
    s.displayMemoryWrites = t.displayMemoryWrites - writesBefore_;
    return s;
}

Snapshot Inspector::snapshotNow() const {
    Snapshot s = make(watching_ || dueWithPlanes_);
    s.portWrites = trace().portTrace;
    return s;
}

bool Inspector::poll() {
    Machine& m = machine();
    if (m.framesDone == lastFrame_) return false;
    lastFrame_ = m.framesDone;
    if (clock_ == Clock::pausing || clock_ == Clock::stepping) clock_ = Clock::paused;
    if (!armed()) return false;
    Trace& t = trace();
    const bool take = watching_ || m.ns >= *dueNs_;
    if (take) {
        snapshot_ = make(watching_ || dueWithPlanes_);
        snapshot_.portWrites = std::exchange(t.portTrace, {});
        registers_ = snapshot_.registers;
    } else {
        t.portTrace.clear();
        registers_ = readRegisters(m.vga);
    }
    t.imageTrace.clear();
    hasRegisters_ = true;
    readsBefore_ = t.displayMemoryReads;
    writesBefore_ = t.displayMemoryWrites;
    return take;
}

void Inspector::pause() {
    if (clock_ == Clock::running) clock_ = Clock::pausing;
}

void Inspector::step() { clock_ = clock_ == Clock::paused ? Clock::stepping : Clock::pausing; }

void Inspector::resume() { clock_ = Clock::running; }

}  // namespace pc
