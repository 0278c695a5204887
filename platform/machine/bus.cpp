// Port and memory accesses on the emulated PC. Each access to the adapter
// takes its bus time first and acts at the end of it; before a write that
// may change the picture, the beam's lines so far are made as they were.
#include "machine/bus.h"

#include "machine/beam.h"
#include "machine/clock.h"
#include "machine/costs.h"
#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timer.h"
#include "machine/timing.h"
#include "trace/trace.h"
#include "vga/memory_map.h"

namespace {

uint8_t low(uint16_t v) { return static_cast<uint8_t>(v); }
uint8_t high(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint16_t word(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>(hi << 8 | lo); }

// An access that reaches m.nextEventNs: the clock's next event, or any
// access while they are counted (into `counter`, if it is one that is).
[[gnu::noinline]] void chargeSlowly(pc::Machine& m, uint64_t end, uint64_t* counter) {
    if (m.countingAccesses && counter) ++*counter;
    if (end < m.clockEventNs) m.ns = end;
    else pc::advanceTo(end);
}

// One bus access's time passes. Only one that reaches the next event has
// more to do.
inline void charge(pc::Machine& m, uint64_t ns, uint64_t* counter = nullptr) {
    const uint64_t end = m.ns + ns;
    if (end < m.nextEventNs) m.ns = end;
    else chargeSlowly(m, end, counter);
}

// Before a write that may change what the monitor shows.
inline void beforePictureChange(pc::Machine& m) {
    if (m.ns >= m.raster.nextLineNs) pc::makeLinesReached(m);
}

// Input Status 1 is kept with the time it next changes, so that a loop that
// polls it costs the host a comparison a read.
uint8_t readInputStatus1(pc::Machine& m) {
    charge(m, pc::busTiming(m.config.bus).statusReadNs);
    if (m.ns >= m.inputStatusUntilNs) {
        const pc::StatusSpan span =
            pc::inputStatus1Span(pc::timelineAt(m, m.ns), m.ns, pc::vgaVerticalDisplayEnd(m.vga));
        m.inputStatus = span.status;
        m.inputStatusUntilNs = span.untilNs;
    }
    return pc::vgaIn(m.vga, pc::inputStatus1Port, m.inputStatus);
}

// The real-mode address of segment:offset, wrapping at 1 MB.
uint32_t physicalAddress(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & 0xFFFFF;
}

// While tracing, each port write with the register it reaches, as the
// units' indexes and the attribute flip-flop stand before it.
[[gnu::noinline]] void tracePortWrite(pc::Trace& t, const pc::Machine& m, uint16_t port,
                                      uint8_t value) {
    pc::PortWrite w{m.ns, port, value, !m.interruptsEnabled};
    const pc::Vga& v = m.vga;
    switch (port) {
    case pc::sequencerDataPort: w.reg = v.sequencer.index; break;
    case pc::graphicsDataPort: w.reg = v.graphics.index; break;
    case pc::crtcDataPort: w.reg = v.crtc.index; break;
    case pc::attributeAddressDataPort:
        if (v.attribute.dataNext) w.reg = v.attribute.index & pc::AttributeController::registerBits;
        break;
    case pc::dacDataPort:
        w.reg = v.dac.writeIndex;
        w.component = v.dac.writeComponent;
        break;
    default: break;
    }
    t.portTrace.push_back(w);
}

// Only the BIOS's tick count costs time to read (costs.h).
[[gnu::noinline]] uint8_t readBiosData(pc::Machine& m, uint16_t offset) {
    if (offset >= pc::bdaTimerTicks && offset <= pc::bdaMidnightFlag)
        charge(m, pc::biosClockReadNs);
    return m.biosData[offset];
}

}  // namespace

namespace pc {

uint8_t portIn(uint16_t port) {
    Machine& m = machine();
    if (port == inputStatus1Port) return readInputStatus1(m);
    charge(m, busTiming(m.config.bus).portNs);
    return vgaIn(m.vga, port, 0);
}

void portOut(uint16_t port, uint8_t value) {
    Machine& m = machine();
    charge(m, busTiming(m.config.bus).portNs);
    beforePictureChange(m);
    if (port == crtcDataPort) beforeCrtcWrite(m);
    if (Trace& t = trace(); t.tracing) tracePortWrite(t, m, port, value);
    const PictureChange change = vgaOut(m.vga, port, value);
    if (change >= PictureChange::lines) {
        pictureRegistersChanged(m);
        if (port == crtcDataPort) crtcRegisterChanged(m);
        m.inputStatusUntilNs = 0;  // the display end may have moved
    }
    if (change == PictureChange::timing) displayTimingChanged(m);
}

namespace {

// An address outside the map that GC 6 selects is no card's: it reads 0xFF,
// as other memory nothing answers, and costs no adapter time.
inline uint8_t readAt(Machine& m, uint32_t at) {
    if (at >= displayMemoryStart && at < displayMemoryEnd) {
        const int32_t window = vgaMemoryOffset(m.vga, at);
        if (window < 0) return 0xFF;
        charge(m, busTiming(m.config.bus).displayMemoryNs, &trace().displayMemoryReads);
        return vgaReadMemory(m.vga, static_cast<uint16_t>(window));
    }
    if (at >= biosDataStart && at < biosDataStart + m.biosData.size())
        return readBiosData(m, static_cast<uint16_t>(at - biosDataStart));
    return 0xFF;  // nothing else of the PC's memory is modelled
}

inline void writeAt(Machine& m, uint32_t at, uint8_t value) {
    if (at >= displayMemoryStart && at < displayMemoryEnd) {
        const int32_t window = vgaMemoryOffset(m.vga, at);
        if (window < 0) return;
        charge(m, busTiming(m.config.bus).displayMemoryNs, &trace().displayMemoryWrites);
        beforePictureChange(m);
        const auto planeOffset = static_cast<uint16_t>(window);
        if (const uint32_t changed = vgaWriteMemory(m.vga, planeOffset, value))
            displayMemoryChanged(m, planeOffset, changed);
    } else if (at >= biosDataStart && at < biosDataStart + m.biosData.size()) {
        m.biosData[at - biosDataStart] = value;
    }
}

}  // namespace

uint8_t memoryRead(uint16_t segment, uint16_t offset) {
    return readAt(machine(), physicalAddress(segment, offset));
}

void memoryWrite(uint16_t segment, uint16_t offset, uint8_t value) {
    writeAt(machine(), physicalAddress(segment, offset), value);
}

void memoryReadThenWrite(uint16_t segment, uint16_t offset, const uint8_t* values, int count) {
    Machine& m = machine();
    for (int i = 0; i < count; ++i) {
        const uint32_t at = physicalAddress(segment, static_cast<uint16_t>(offset + i));
        readAt(m, at);
        writeAt(m, at, values[i]);
    }
}

uint16_t portInWord(uint16_t port) {
    const uint8_t lo = portIn(port);
    return word(portIn(static_cast<uint16_t>(port + 1)), lo);
}

void portOutWord(uint16_t port, uint16_t value) {
    portOut(port, low(value));
    portOut(static_cast<uint16_t>(port + 1), high(value));
}

uint16_t memoryReadWord(uint16_t segment, uint16_t offset) {
    const uint8_t lo = memoryRead(segment, offset);
    return word(memoryRead(segment, static_cast<uint16_t>(offset + 1)), lo);
}

void memoryWriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
    memoryWrite(segment, offset, low(value));
    memoryWrite(segment, static_cast<uint16_t>(offset + 1), high(value));
}

void writeIndexed(uint16_t indexPort, uint8_t index, uint8_t value) {
    portOutWord(indexPort, word(value, index));
}

void writeSequencer(uint8_t index, uint8_t value) {
    writeIndexed(sequencerIndexPort, index, value);
}

void writeGraphics(uint8_t index, uint8_t value) { writeIndexed(graphicsIndexPort, index, value); }

}  // namespace pc
