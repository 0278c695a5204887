// The display's timelines, and the caches of what depends on them.
#include "machine/frames.h"

#include "machine/machine.h"
#include "machine/timer.h"

namespace pc {

namespace {

// What was worked out from the timeline in force goes: the retrace of the
// frame being drawn, the status bits, the clock's next event.
void timelineReplaced(Machine& m) {
    m.retrace = Retrace{};
    m.inputStatusUntilNs = 0;
    m.nextEventNs = m.clockEventNs = 0;
}

}  // namespace

const Timeline& timelineOf(const Machine& m, uint64_t frame) {
    return frame >= m.timeline.firstFrame ? m.timeline : m.earlierTimeline;
}

const Timeline& timelineAt(const Machine& m, uint64_t ns) {
    return ns >= m.timeline.startNs ? m.timeline : m.earlierTimeline;
}

BeamPosition beamAt(uint64_t ns) { return beamAt(timelineAt(machine(), ns), ns); }

uint64_t frameStart(uint64_t frame) { return frameStart(timelineOf(machine(), frame), frame); }

uint64_t lineStart(uint64_t frame, uint32_t line) {
    return lineStart(timelineOf(machine(), frame), frame, line);
}

void displayTimingChanged(Machine& m) {
    if (!m.displayRunning) return;
    const DisplayTiming timing = displayTiming(m.vga);
    if (timing == m.timeline.timing) return;
    const uint64_t frame = beamAt(timelineAt(m, m.ns), m.ns).frame;
    if (m.timeline.firstFrame > frame) {  // the next frame's timeline, not begun yet
        m.timeline = timelineFrom(m.timeline.firstFrame, m.timeline.startNs, timing);
    } else {
        m.earlierTimeline = m.timeline;
        m.timeline = timelineFrom(frame + 1, frameStart(m.earlierTimeline, frame + 1), timing);
    }
    timelineReplaced(m);
}

void startDisplay(Machine& m) {
    m.ns = 0;
    m.framesDone = 0;
    m.timerInterrupts = 0;
    m.nextTimerInterruptNs = timerInterruptNs(1);
    m.timerInterruptPending = false;
    m.timeline = m.earlierTimeline = timelineFrom(0, 0, displayTiming(m.vga));
    m.latch = {vgaStartAddress(m.vga), m.vga.attribute.horizontalPixelPanning};
    m.raster = Raster{};
    m.displayRunning = true;
    timelineReplaced(m);
}

}  // namespace pc
