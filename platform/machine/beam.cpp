// The picture as the monitor's beam makes it, and the frames presented at the
// end of each vertical retrace.
#include "machine/beam.h"

#include <algorithm>

#include "machine/frames.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "trace/trace.h"

namespace pc {

namespace {

constexpr uint32_t fontPlane = 0x00FF0000;  // plane 2's lane of a plane word

const ColourTable& colours(Machine& m) {
    Raster& r = m.raster;
    if (!r.coloursValid) {
        r.colours = colourTable(m.vga);
        r.coloursValid = true;
    }
    return r.colours;
}

constexpr int rowsAWord = 64;

bool isStale(const Raster& r, int row) { return r.stale[row / rowsAWord] >> (row % rowsAWord) & 1; }

void markMade(Raster& r, int row) {
    r.stale[row / rowsAWord] &= ~(uint64_t{1} << (row % rowsAWord));
}

void markStale(Raster& r, int first, int last) {
    for (int row = first; row < last;) {
        const int bit = row % rowsAWord, count = std::min(rowsAWord - bit, last - row);
        const uint64_t bits = count == rowsAWord ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
        r.stale[row / rowsAWord] |= bits << bit;
        row += count;
    }
}

void markAllStale(Raster& r) { r.stale.fill(~uint64_t{0}); }

bool textMode(const Vga& vga) {
    return !(vga.attribute.modeControl & AttributeController::graphicsMode);
}

// Frame `number` begins: the monitor takes its picture's size from the
// frame's timing (a new size is a new, black picture, every row of it
// changed), and in text mode a new phase of the blink makes every row again.
void beginFrame(Machine& m, uint64_t number) {
    Raster& r = m.raster;
    r.frame = pictureFrame(timelineOf(m, number).timing, number);
    Screen& s = m.screen;
    if (s.width != r.frame.width || s.height != r.frame.height) {
        resizeScreen(s, r.frame.width, r.frame.height);
        markAllStale(r);
        r.rowMapValid = false;
        r.changedFirst = 0;
        r.changedLast = s.height;
    }
    const bool cursor = cursorShown(number), blinking = blinkingShown(number);
    if (textMode(m.vga) && (cursor != r.textCursorShown || blinking != r.textBlinkShown))
        markAllStale(r);
    r.textCursorShown = cursor;
    r.textBlinkShown = blinking;
}

// Rows [first, last) of frame `number`, the first of the frame or the one
// after the last made, that are stale are made as display memory and the
// registers are now, a run of consecutive ones at a time; those whose pixels
// come out otherwise are shown with the frame. The counters start at the top
// of the frame and are moved on only to a row that is made: over rows the
// registers have not changed since, they move on in one step.
void makeLines(Machine& m, uint64_t number, int first, int last) {
    if (first >= last) return;
    Raster& r = m.raster;
    if (first == 0) {
        beginFrame(m, number);
        r.counters = countersAtTop(counterRegisters(m.vga), m.latch.startAddress);
    }
    last = std::min(last, r.frame.height);
    const int perRow = r.frame.linesPerRow;
    for (int y = first; y < last;) {
        if (!isStale(r, y)) {
            ++y;
            continue;
        }
        const int runFirst = y;
        for (; y < last && isStale(r, y); ++y) markMade(r, y);
        r.counters =
            countersAfter(counterRegisters(m.vga), r.counters, runFirst * perRow - r.counters.line);
        const LineRange changed =
            scanOutLines(m.vga, m.latch, colours(m), m.screen, r.frame, r.counters, y);
        if (changed.first >= changed.last) continue;
        r.changedFirst = std::min(r.changedFirst, changed.first);
        r.changedLast = std::max(r.changedLast, changed.last);
    }
}

const RowMap& rowMap(Machine& m) {
    Raster& r = m.raster;
    if (!r.rowMapValid) {
        r.rowMap = rowMapOf(m.vga, m.latch, r.frame);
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
    const int last = std::min(r.changedLast, m.screen.height);
    if (r.changedFirst >= last) return;
    const double rate = frameRateHz(timelineOf(m, r.frame.number).timing);
    if (m.frontEnd) m.frontEnd->present({&m.screen, ns, r.changedFirst, last, rate});
    ++trace().framesPresented;
    r.changedFirst = maxPictureHeight;
    r.changedLast = 0;
}

// The row the beam has reached in frame `frame`, and when it reaches the
// row after the last made.
int rowsReached(const Machine& m, uint64_t ns) {
    const Raster& r = m.raster;
    return std::min<int>(
        static_cast<int>(beamAt(timelineAt(m, ns), ns).line) / r.frame.linesPerRow + 1,
        r.frame.height);
}

}  // namespace

std::optional<ScanOutMode> scanOutModeNamed(std::string_view name) {
    if (name == "beam") return ScanOutMode::beam;
    if (name == "frame") return ScanOutMode::frame;
    return std::nullopt;
}

// The beam is in frame framesDone: its lines start at or before m.ns, and
// the retrace that ends it has not been passed.
void makeLinesReached(Machine& m) {
    Raster& r = m.raster;
    if (m.config.scanOut != ScanOutMode::beam || !m.displayRunning) {
        r.nextLineNs = never;
        return;
    }
    const uint64_t frame = m.framesDone;
    if (r.linesMade == 0) beginFrame(m, frame);
    const int reached = rowsReached(m, m.ns);
    makeLines(m, frame, r.linesMade, reached);
    r.linesMade = std::max(r.linesMade, reached);
    r.nextLineNs = r.linesMade < r.frame.height
                       ? lineStart(timelineOf(m, frame), frame,
                                   static_cast<uint32_t>(r.linesMade * r.frame.linesPerRow))
                       : never;
}

void pictureRegistersChanged(Machine& m) {
    markAllStale(m.raster);
    m.raster.coloursValid = false;
    m.raster.rowMapValid = false;
}

void beforeCrtcWrite(Machine& m) {
    Raster& r = m.raster;
    const int made = r.linesMade;
    if (made > 0 && made < r.frame.height)
        r.counters = countersAfter(counterRegisters(m.vga), r.counters,
                                   (made - 1) * r.frame.linesPerRow - r.counters.line);
}

void crtcRegisterChanged(Machine& m) {
    const int made = m.raster.linesMade;
    if (made > 0 && made < m.raster.frame.height) m.raster.countedFromMidFrame = true;
}

void displayMemoryChanged(Machine& m, uint16_t offset, uint32_t changed) {
    Raster& r = m.raster;
    if ((changed & fontPlane) && textMode(m.vga)) {
        markAllStale(r);
        return;
    }
    const LinesShowing shown = linesShowing(rowMap(m), offset);
    if (shown.everyLine) {
        markAllStale(r);
        return;
    }
    const int perRow = r.frame.linesPerRow;
    for (int i = 0; i < shown.count; ++i) {
        const int first = std::min(shown.ranges[i].first / perRow, r.frame.height);
        const int last = std::min((shown.ranges[i].last + perRow - 1) / perRow, r.frame.height);
        markStale(r, first, last);
    }
}

// The beam is below the picture: what it has not made yet it makes now,
// before the new start address can reach a line of this frame.
void verticalRetraceStarts(Machine& m) {
    if (m.config.scanOut == ScanOutMode::beam) makeLinesReached(m);
    latchStartAddress(m);
}

// In frame mode the picture is made now, with the panning just taken; the
// beam has made its lines already and takes the panning for the next frame.
// A frame in which the registers' timing changed is not shown: the monitor
// resyncs, and the first picture it shows is the next frame's, in the new
// timing; the rows that changed meanwhile are shown with it.
void verticalRetraceEnds(Machine& m, uint64_t ns, uint64_t nextFrame) {
    Raster& r = m.raster;
    const bool beam = m.config.scanOut == ScanOutMode::beam;
    const uint64_t frame = nextFrame - 1;
    if (beam) {
        if (r.linesMade == 0) beginFrame(m, frame);
        makeLines(m, frame, r.linesMade, r.frame.height);
    } else {
        latchPixelPanning(m);
        makeLines(m, frame, 0, maxPictureHeight);
    }
    if (timelineOf(m, nextFrame).timing == timelineOf(m, frame).timing) present(m, ns);
    if (beam) latchPixelPanning(m);
    if (r.countedFromMidFrame) markAllStale(r);
    r.countedFromMidFrame = false;
    r.linesMade = 0;
    r.nextLineNs = beam ? frameStart(timelineOf(m, nextFrame), nextFrame) : never;
}

}  // namespace pc
