// The snapshot: every register read back through its unit's own read path,
// on a copy of the unit whose index is set, so that nothing of the PC moves.
#include "inspect/snapshot.h"

#include <algorithm>

#include "bios/keyboard.h"
#include "bios/video_bios.h"
#include "machine/frames.h"
#include "machine/timer.h"
#include "vga/vga_units.h"

namespace pc {

namespace {

uint16_t wordAt(const std::array<uint8_t, 256>& bytes, uint16_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1u] << 8);
}

template <class Unit, size_t count, class Read>
std::array<uint8_t, count> readIndexed(const Unit& unit, Read read) {
    std::array<uint8_t, count> values{};
    Unit copy = unit;
    for (size_t i = 0; i < count; ++i) {
        copy.index = static_cast<uint8_t>(i);
        values[i] = read(copy);
    }
    return values;
}

}  // namespace

BiosFields biosFields(const std::array<uint8_t, 256>& b) {
    BiosFields f;
    f.videoMode = b[bdaVideoMode];
    f.columns = wordAt(b, bdaColumns);
    f.pageSize = wordAt(b, bdaPageSize);
    f.pageOffset = wordAt(b, bdaPageOffset);
    for (size_t page = 0; page < f.cursorPositions.size(); ++page)
        f.cursorPositions[page] = {b[bdaCursorPositions + 2 * page],
                                   b[bdaCursorPositions + 2 * page + 1]};
    f.cursorStartRow = b[bdaCursorStart];
    f.cursorEndRow = b[bdaCursorEnd];
    f.activePage = b[bdaActivePage];
    f.crtcPort = wordAt(b, bdaCrtcPort);
    f.rowsMinusOne = b[bdaRowsMinusOne];
    f.characterHeight = wordAt(b, bdaCharacterHeight);
    f.videoControl = b[bdaVideoControl];
    f.timerTicks = static_cast<uint32_t>(wordAt(b, bdaTimerTicks) |
                                         wordAt(b, static_cast<uint16_t>(bdaTimerTicks + 2)) << 16);
    f.midnight = b[bdaMidnightFlag];
    return f;
}

uint32_t dacEntryRgb(const std::array<uint8_t, 3>& entry) {
    const auto widen = [](uint8_t v) -> uint32_t {
        v &= 0x3F;
        return static_cast<uint32_t>(v << 2 | v >> 4);
    };
    return widen(entry[0]) << 16 | widen(entry[1]) << 8 | widen(entry[2]);
}

Registers readRegisters(const Vga& vga) {
    Registers r;
    r.miscOutput = vga.miscOutput;
    r.sequencerIndex = vga.sequencer.index;
    r.graphicsIndex = vga.graphics.index;
    r.attributeIndex = vga.attribute.index;
    r.crtcIndex = vga.crtc.index;
    r.attributeDataNext = vga.attribute.dataNext;
    r.sequencer = readIndexed<Sequencer, sr::count>(
        vga.sequencer, [](const Sequencer& s) { return sequencerIn(s, sequencerDataPort); });
    r.graphics = readIndexed<GraphicsController, gc::count>(
        vga.graphics, [](const GraphicsController& g) { return graphicsIn(g, graphicsDataPort); });
    r.attribute = readIndexed<AttributeController, ar::count>(
        vga.attribute,
        [](const AttributeController& a) { return attributeIn(a, attributeDataReadPort); });
    r.crtc = readIndexed<Crtc, cr::count>(vga.crtc,
                                          [](const Crtc& c) { return crtcIn(c, crtcDataPort); });
    r.dac = vga.dac.rgb;
    r.pelMask = vga.dac.pelMask;
    r.dacWriteIndex = vga.dac.writeIndex;
    r.dacReadIndex = vga.dac.readIndex;
    r.dacWriteComponent = vga.dac.writeComponent;
    r.dacReadComponent = vga.dac.readComponent;
    r.dacReadMode = vga.dac.readMode;
    r.latches = vga.latches;
    return r;
}

// The timing of the frame the beam is in, as the monitor took it at the
// frame's start: its picture's size and rates.
PictureTiming pictureTiming(const Machine& m) {
    const DisplayTiming& d = timelineAt(m, m.ns).timing;
    PictureTiming t;
    t.width = d.pictureWidth;
    t.height = d.pictureHeight;
    t.dotsPerLine = static_cast<int>(d.dotsPerLine);
    t.linesPerFrame = static_cast<int>(d.linesPerFrame);
    t.dotClockHz = d.dotClockHz;
    t.lineHz = lineRateHz(d);
    t.frameHz = frameRateHz(d);
    return t;
}

Snapshot takeSnapshot(const Machine& m, const SnapshotRequest& request) {
    Snapshot s;
    s.ns = m.ns;
    const Timeline& timeline = timelineAt(m, m.ns);
    s.beam = beamAt(timeline, m.ns);
    s.frame = s.beam.frame;
    const uint16_t displayEnd = vgaVerticalDisplayEnd(m.vga);
    s.inputStatus1 = inputStatus1At(timeline, m.ns, displayEnd);
    s.registers = readRegisters(m.vga);
    if (request.previous) {
        s.hasPrevious = true;
        s.previous = *request.previous;
    }
    s.latch = {m.latch.startAddress, m.latch.pixelPanning, vgaLineCompare(m.vga),
               displayEnd,           vgaLineBytes(m.vga),  vgaScanLinesPerRow(m.vga)};
    s.timing = pictureTiming(m);
    s.colours = colourTable(m.vga);
    s.biosData = m.biosData;
    const std::deque<uint16_t>& buffer = keyboard().buffer;
    s.keyboardBuffer.assign(buffer.begin(), buffer.end());
    s.mouse = mouse();
    if (request.withPlanes) {
        s.planes.resize(4 * planeSize);
        for (size_t p = 0; p < 4; ++p)
            std::copy(m.vga.planes[p].begin(), m.vga.planes[p].end(),
                      s.planes.begin() + static_cast<std::ptrdiff_t>(p * planeSize));
    }
    return s;
}

}  // namespace pc
