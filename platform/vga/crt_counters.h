// The CRT controller's running counters, which address display memory as the
// beam draws: the row address, loaded with the latched start address at the
// top of the frame and moved on by 2 x Offset (CR 0x13) at each row's end;
// the row scan counter, from Preset Row Scan (CR 8) on the first row, counted
// against Maximum Scan Line (CR 9); and the line counter, compared with Line
// Compare (CR 0x18). A register changed while the picture is being drawn acts
// from where the counters stand.
#pragma once

#include <cstdint>

#include "vga/vga.h"

namespace pc {

inline constexpr uint8_t rowScanBits = 0x1F;  // the row scan counter is five bits wide

// The registers the counters run against.
struct CounterRegisters {
    uint16_t rowBytes;        // CR 0x13 x 2: how far the row address moves at a row's end
    uint8_t maximumScanLine;  // CR 9 bits 0-4: the row scan count that ends a row
    bool doubleScan;          // CR 9 bit 7: the row scan counter counts every second line
    uint16_t lineCompare;     // CR 0x18 with CR 7 bit 4 and CR 9 bit 6
    uint8_t presetRowScan;    // CR 8 bits 0-4: the row scan count of the frame's first line
};
CounterRegisters counterRegisters(const Vga& vga);

// The counters at the start of scan line `line` of the frame.
struct CrtcCounters {
    int line;
    uint16_t rowAddress;  // display memory offset of the row being shown
    uint8_t rowScan;      // 0-31
    bool secondScan;      // double scanning: the line repeats the one before it
    bool split;           // the line counter has met the Line Compare in this frame
};

// Line 0: the row address holds the latched start address, the row scan
// counter Preset Row Scan.
CrtcCounters countersAtTop(const CounterRegisters& regs, uint16_t startAddress);

// The counts of the row scan counter, from `rowScan`, until the row address
// moves on: the count that finds it equal to Maximum Scan Line is the last.
uint32_t countsToRowEnd(const CounterRegisters& regs, uint8_t rowScan);

// The counters `lines` scan lines later, the registers as given throughout.
// At the end of each line the row scan counter counts (at the second line of
// each pair when doubling), and when it has been equal to Maximum Scan Line
// it returns to 0 and the row address moves on; a row scan count above it
// counts on to 31 and wraps. At the end of the line the line counter finds
// equal to Line Compare, the row address and row scan counter restart at 0.
CrtcCounters countersAfter(const CounterRegisters& regs, CrtcCounters at, int lines);

// The same one line later, the scan-out's step: inline for its common case,
// a line neither doubled nor the Line Compare's.
inline CrtcCounters countersAfterLine(const CounterRegisters& regs, CrtcCounters at) {
    if (regs.doubleScan || at.line == regs.lineCompare) return countersAfter(regs, at, 1);
    ++at.line;
    at.secondScan = false;
    if (at.rowScan == regs.maximumScanLine) {
        at.rowScan = 0;
        at.rowAddress = static_cast<uint16_t>(at.rowAddress + regs.rowBytes);
    } else {
        at.rowScan = static_cast<uint8_t>((at.rowScan + 1) & rowScanBits);
    }
    return at;
}

}  // namespace pc
