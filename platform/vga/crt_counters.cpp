// The CRT controller's row address, row scan and line counters, moved on over
// many scan lines at once: while the registers stand, the counters' course is
// plain arithmetic, so the scan-out need not step through lines it does not make.
#include "vga/crt_counters.h"

namespace pc {

CounterRegisters counterRegisters(const Vga& vga) {
    const Crtc& c = vga.crtc;
    return {vgaLineBytes(vga), static_cast<uint8_t>(c.maximumScanLine & Crtc::scanLinesPerRow),
            (c.maximumScanLine & Crtc::doubleScan) != 0, vgaLineCompare(vga),
            static_cast<uint8_t>(c.presetRowScan & Crtc::startingRowScan)};
}

CrtcCounters countersAtTop(const CounterRegisters& regs, uint16_t startAddress) {
    return {0, startAddress, regs.presetRowScan, false, false};
}

uint32_t countsToRowEnd(const CounterRegisters& regs, uint8_t rowScan) {
    return ((regs.maximumScanLine - rowScan) & rowScanBits) + 1u;
}

CrtcCounters countersAfter(const CounterRegisters& regs, CrtcCounters at, int lines) {
    if (lines <= 0) return at;
    const int end = at.line + lines;
    // An equality: a compare value the line counter has passed acts in the next frame.
    if (regs.lineCompare >= at.line && regs.lineCompare < end) {
        at = {regs.lineCompare + 1, 0, 0, false, true};
        lines = end - at.line;
    }
    uint32_t counts = static_cast<uint32_t>(lines);
    if (regs.doubleScan) {
        const uint32_t halves = counts + (at.secondScan ? 1 : 0);
        counts = halves / 2;
        at.secondScan = halves % 2 != 0;
    } else {
        at.secondScan = false;
    }
    const uint32_t toRowEnd = countsToRowEnd(regs, at.rowScan);
    if (counts < toRowEnd) {
        at.rowScan = static_cast<uint8_t>((at.rowScan + counts) & rowScanBits);
    } else if (counts == toRowEnd) {  // a line at a time, the common step: no division
        at.rowScan = 0;
        at.rowAddress = static_cast<uint16_t>(at.rowAddress + regs.rowBytes);
    } else {
        const uint32_t scansPerRow = regs.maximumScanLine + 1u;
        const uint32_t rows = 1 + (counts - toRowEnd) / scansPerRow;
        at.rowScan = static_cast<uint8_t>((counts - toRowEnd) % scansPerRow);
        at.rowAddress = static_cast<uint16_t>(at.rowAddress + rows * regs.rowBytes);
    }
    at.line = end;
    return at;
}

}  // namespace pc
