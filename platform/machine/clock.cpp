// The machine's clock: the retraces and the timer's interrupts that emulated
// time passes, and in real time the host's clock that it is held to.
#include "machine/clock.h"

#include <algorithm>
#include <atomic>

#include "machine/beam.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timer.h"
#include "machine/timing.h"

namespace {

// In real time emulated time may lag the host by this much before it is
// pulled forward: a host sleep that wakes late must not make a program that
// polls 0x3DA miss the 64 us retrace pulse.
constexpr uint64_t hostLagAllowanceNs = 5'000'000;

// A stop the host asked for, from a signal handler. The host's request, not
// the PC's state: it outlives a reset of the machine.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

const pc::Retrace& retraceOf(pc::Machine& m, uint64_t frame) {
    pc::Retrace& r = m.retrace;
    if (r.frame != frame) {
        const pc::Timeline& t = pc::timelineOf(m, frame);
        r.frame = frame;
        r.startNs = pc::lineStart(t, frame, t.timing.retraceStartLine);
        r.endNs = pc::lineStart(t, frame, t.timing.retraceEndLine);
    }
    return r;
}

// The next retrace edge: its start unless the clock has passed it, else its
// end; none before the display runs.
uint64_t nextRetraceEdge(pc::Machine& m) {
    if (!m.displayRunning) return pc::never;
    const pc::Retrace& r = retraceOf(m, m.framesDone);
    return r.startNs > m.ns ? r.startNs : r.endNs;
}

// The next moment a bus access has to stop at: a retrace edge, at whose end
// in real time the host catches up, or the timer's interrupt. Always later
// than m.ns.
void scheduleNextEvent(pc::Machine& m) {
    m.clockEventNs = std::min(nextRetraceEdge(m), m.nextTimerInterruptNs);
    m.nextEventNs = m.countingAccesses ? 0 : m.clockEventNs;
}

}  // namespace

namespace pc {

uint64_t now() { return machine().ns; }

uint64_t framesDone() { return machine().framesDone; }

void countAccesses(bool on) {
    Machine& m = machine();
    m.countingAccesses = on;
    scheduleNextEvent(m);
}

void advance(uint64_t ns) { advanceTo(machine().ns + ns); }

void advanceTo(uint64_t target) {
    Machine& m = machine();
    const bool realTime = m.frontEnd && m.frontEnd->realTime();
    if (realTime) {
        const uint64_t host = m.frontEnd->hostNow();
        if (host > hostLagAllowanceNs) target = std::max(target, host - hostLagAllowanceNs);
    }
    // Invariant: the retrace of frame framesDone has not ended by m.ns; its
    // start has been latched if m.ns is past it; the next timer interrupt is
    // later than m.ns. The events up to the target come in their order.
    for (;;) {
        const uint64_t edgeNs = nextRetraceEdge(m);
        if (m.nextTimerInterruptNs <= std::min(edgeNs, target)) {
            m.ns = m.nextTimerInterruptNs;
            raiseTimerInterrupt(m);
            continue;
        }
        if (edgeNs > target) break;
        const Retrace& r = retraceOf(m, m.framesDone);
        if (edgeNs == r.startNs) {
            m.ns = edgeNs;
            verticalRetraceStarts(m);
            continue;
        }
        if (realTime) m.frontEnd->waitUntil(edgeNs);
        m.ns = edgeNs;
        ++m.framesDone;
        verticalRetraceEnds(m, edgeNs, m.framesDone);
        // The front end may feed the mouse driver, whose pointer costs bus time.
        scheduleNextEvent(m);
        pollInput();
    }
    m.ns = std::max(m.ns, target);
    if (realTime) m.frontEnd->waitBetweenRetraces(m.ns);
    scheduleNextEvent(m);
}

// The timer keeps time while the monitor settles, so that the clock's events
// stay in their order.
void presentFinalPicture() {
    Machine& m = machine();
    const auto timerUntil = [&m](uint64_t ns) {
        for (; m.nextTimerInterruptNs <= ns; raiseTimerInterrupt(m)) m.ns = m.nextTimerInterruptNs;
    };
    constexpr int framesToSettle = 2;
    for (int k = 0; k < framesToSettle && m.displayRunning; ++k) {
        const Retrace& r = retraceOf(m, m.framesDone);
        const uint64_t startNs = r.startNs, endNs = r.endNs;
        if (startNs > m.ns) {
            timerUntil(startNs);
            m.ns = startNs;
            verticalRetraceStarts(m);
        }
        timerUntil(endNs);
        m.ns = endNs;
        ++m.framesDone;
        verticalRetraceEnds(m, m.ns, m.framesDone);
    }
    scheduleNextEvent(m);
}

void pollInput() {
    if (const int signal = stopSignal.exchange(0, std::memory_order_relaxed))
        throw ProgramStopped{128 + signal, signal};
    Machine& m = machine();
    if (m.frontEnd && !m.frontEnd->pollInput()) throw WindowClosed{};
}

void requestStop(int signal) { stopSignal.store(signal, std::memory_order_relaxed); }

bool stopRequested() { return stopSignal.load(std::memory_order_relaxed) != 0; }

}  // namespace pc
