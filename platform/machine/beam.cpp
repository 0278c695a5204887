// The picture as the monitor's beam makes it, and the frames presented at the
// end of each vertical retrace.
#include "machine/beam.h"

#include <algorithm>

#include "machine/machine.h"
#include "machine/timing.h"
#include "trace/trace.h"

namespace pc {

namespace {

const ColourTable& colours(Machine& m) {
    Raster& r = m.raster;
    if (!r.coloursValid) {
        r.colours = colourTable(m.vga);
        r.coloursValid = true;
    }
    return r.colours;
}

// Lines [first, last) of the frame, the first of the frame or the one after
// the last made, that are stale are made as display memory and the registers
// are now, a run of consecutive ones at a time; those whose pixels come out
// otherwise are shown with the frame. The counters start at the top of the
// frame and are moved on only to a line that is made: over lines the
// registers have not changed since, they move on in one step.
void makeLines(Machine& m, int first, int last) {
    if (first >= last) return;
    Raster& r = m.raster;
    if (first == 0) r.counters = countersAtTop(counterRegisters(m.vga), m.latch.startAddress);
    for (int y = first; y < last;) {
        if (!r.stale[y]) {
            ++y;
            continue;
        }
        const int runFirst = y;
        for (; y < last && r.stale[y]; ++y) r.stale[y] = false;
        r.counters = countersAfter(counterRegisters(m.vga), r.counters, runFirst - r.counters.line);
        const LineRange changed = scanOutLines(m.vga, m.latch, colours(m), m.screen, r.counters, y);
        if (changed.first >= changed.last) continue;
        r.changedFirst = std::min(r.changedFirst, changed.first);
        r.changedLast = std::max(r.changedLast, changed.last);
    }
}

void markStale(Raster& r, int first, int last) {
    std::fill(r.stale.begin() + first, r.stale.begin() + last, true);
}

void markAllStale(Raster& r) { r.stale.fill(true); }

const RowMap& rowMap(Machine& m) {
    Raster& r = m.raster;
    if (!r.rowMapValid) {
        r.rowMap = rowMapOf(m.vga, m.latch);
        r.rowMapValid = true;
    }
    return r.rowMap;
}

void latchStartAddress(Machine& m) {
    const uint16_t startAddress = vgaStartAddress(m.vga);
    if (startAddress == m.latch.startAddress) return;
    m.latch.startAddress = startAddress;
    markAllStale(m.raster);
    m.raster.rowMapValid = false;
}

void latchPixelPanning(Machine& m) {
    const uint8_t panning = m.vga.attribute.horizontalPixelPanning;
    if (panning == m.latch.pixelPanning) return;
    m.latch.pixelPanning = panning;
    markAllStale(m.raster);
}

void present(Machine& m, uint64_t ns) {
    Raster& r = m.raster;
    if (r.changedFirst >= r.changedLast) return;
    if (m.frontEnd) m.frontEnd->present({&m.screen, ns, r.changedFirst, r.changedLast});
    ++trace().framesPresented;
    r.changedFirst = screenHeight;
    r.changedLast = 0;
}

}  // namespace

std::optional<ScanOutMode> scanOutModeNamed(std::string_view name) {
    if (name == "beam") return ScanOutMode::beam;
    if (name == "frame") return ScanOutMode::frame;
    return std::nullopt;
}

void makeLinesReached(Machine& m) {
    Raster& r = m.raster;
    if (m.config.scanOut != ScanOutMode::beam) {
        r.nextLineNs = never;
        return;
    }
    // The beam is in frame framesDone: its lines start at or before m.ns,
    // and the retrace that ends it has not been passed.
    const int reached = std::min<int>(beamAt(m.ns).line + 1, screenHeight);
    makeLines(m, r.linesMade, reached);
    r.linesMade = std::max(r.linesMade, reached);
    r.nextLineNs = r.linesMade < screenHeight ? lineStart(m.framesDone, r.linesMade) : never;
}

void pictureRegistersChanged(Machine& m) {
    markAllStale(m.raster);
    m.raster.coloursValid = false;
    m.raster.rowMapValid = false;
}

void beforeCrtcWrite(Machine& m) {
    Raster& r = m.raster;
    const int made = r.linesMade;
    if (made > 0 && made < screenHeight)
        r.counters = countersAfter(counterRegisters(m.vga), r.counters, made - 1 - r.counters.line);
}

void crtcRegisterChanged(Machine& m) {
    const int made = m.raster.linesMade;
    if (made > 0 && made < screenHeight) m.raster.countedFromMidFrame = true;
}

void displayMemoryChanged(Machine& m, uint16_t offset) {
    const LinesShowing shown = linesShowing(rowMap(m), offset);
    if (shown.everyLine) {
        markAllStale(m.raster);
        return;
    }
    for (int i = 0; i < shown.count; ++i)
        markStale(m.raster, shown.ranges[i].first, shown.ranges[i].last);
}

// The beam is below the picture: what it has not made yet it makes now,
// before the new start address can reach a line of this frame.
void verticalRetraceStarts(Machine& m) {
    if (m.config.scanOut == ScanOutMode::beam) makeLinesReached(m);
    latchStartAddress(m);
}

// In frame mode the picture is made now, with the panning just taken; the
// beam has made its lines already and takes the panning for the next frame.
void verticalRetraceEnds(Machine& m, uint64_t ns, uint64_t nextFrame) {
    Raster& r = m.raster;
    const bool beam = m.config.scanOut == ScanOutMode::beam;
    if (beam) {
        makeLines(m, r.linesMade, screenHeight);
    } else {
        latchPixelPanning(m);
        makeLines(m, 0, screenHeight);
    }
    present(m, ns);
    if (beam) latchPixelPanning(m);
    if (r.countedFromMidFrame) markAllStale(r);
    r.countedFromMidFrame = false;
    r.linesMade = 0;
    r.nextLineNs = beam ? lineStart(nextFrame, 0) : never;
}

}  // namespace pc
