// One record of what there is to see inside the PC at the end of a frame's
// vertical retrace, made in one place (takeSnapshot) and read by every view:
// the JSON files, the window's inspector and the web page's panel. It holds
// the adapter's registers as the CPU reads them back, the DAC and the
// latches, the beam, what the CRT controller latched for the frame, the BIOS
// data area and keyboard buffer, the mouse driver, the port writes and
// display-memory accesses since the snapshot before, and display memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bios/mouse_driver.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "trace/trace.h"
#include "vga/scanout.h"
#include "vga/vga.h"

namespace pc {

// Every register of the adapter as a program reads it back, with the units'
// index registers and the attribute flip-flop, the DAC and the latches.
struct Registers {
    uint8_t miscOutput = 0;
    uint8_t sequencerIndex = 0, graphicsIndex = 0, attributeIndex = 0, crtcIndex = 0;
    bool attributeDataNext = false;  // the next write to 0x3C0 is data
    std::array<uint8_t, sr::count> sequencer{};
    std::array<uint8_t, gc::count> graphics{};
    std::array<uint8_t, ar::count> attribute{};
    std::array<uint8_t, cr::count> crtc{};
    std::array<std::array<uint8_t, 3>, 256> dac{};
    uint8_t pelMask = 0, dacWriteIndex = 0, dacReadIndex = 0;
    uint8_t dacWriteComponent = 0, dacReadComponent = 0;
    bool dacReadMode = false;
    uint32_t latches = 0;  // plane p in bits 8p..8p+7
    bool operator==(const Registers&) const = default;
};
Registers readRegisters(const Vga& vga);

// What the CRT controller and the Attribute Controller took at this retrace
// (the start address at its start, the pixel panning at its end), and the
// vertical counts and line width the beam's frame runs against.
struct FrameLatch {
    uint16_t startAddress = 0;
    uint8_t pixelPanning = 0;
    uint16_t lineCompare = 0, displayEnd = 0;  // scan lines
    uint16_t lineBytes = 0, scanLinesPerRow = 0;
    bool operator==(const FrameLatch&) const = default;
};

// The BIOS data area's video and timer fields (segment 0x40), read out.
struct BiosFields {
    uint8_t videoMode = 0;
    uint16_t columns = 0, pageSize = 0, pageOffset = 0;
    std::array<std::array<uint8_t, 2>, 8> cursorPositions{};  // column and row of each page
    uint8_t cursorStartRow = 0, cursorEndRow = 0, activePage = 0;
    uint16_t crtcPort = 0;
    uint8_t rowsMinusOne = 0;
    uint16_t characterHeight = 0;
    uint8_t videoControl = 0;
    uint32_t timerTicks = 0;
    uint8_t midnight = 0;
};
BiosFields biosFields(const std::array<uint8_t, 256>& biosData);

// A DAC entry's 6-bit components as 0x00RRGGBB, each widened as v << 2 | v >> 4.
uint32_t dacEntryRgb(const std::array<uint8_t, 3>& entry);

// The picture's size and rate, from the display timing the machine has.
struct PictureTiming {
    int width = 0, height = 0;
    int dotsPerLine = 0, linesPerFrame = 0;
    uint64_t dotClockHz = 0;
    double lineHz = 0, frameHz = 0;
};
PictureTiming pictureTiming(const Machine& m);

struct Snapshot {
    uint64_t frame = 0;  // of the beam, from 0 at power-on: at a frame's end, the frame just ended
    uint64_t ns = 0;     // emulated time
    BeamPosition beam{};
    uint8_t inputStatus1 = 0;  // bits 0 and 3 as a read of 0x3DA finds them now
    Registers registers;
    // The registers at the snapshot before, of the frame before, for what changed.
    bool hasPrevious = false;
    Registers previous;
    FrameLatch latch;
    PictureTiming timing;
    ColourTable colours{};  // what each colour number becomes as the registers stand
    std::array<uint8_t, 256> biosData{};
    std::vector<uint16_t> keyboardBuffer;  // scan code and ASCII, the next to be read first
    Mouse mouse;
    // Since the snapshot before (or since the inspector began watching).
    std::vector<PortWrite> portWrites;
    uint64_t displayMemoryReads = 0, displayMemoryWrites = 0;
    // The four planes, 64 KB each, plane p from p x 64 KB; empty unless asked for.
    std::vector<uint8_t> planes;
};

// The PC as it stands. `previous`: the registers of the snapshot before, if
// any; the trace's port writes since then are the caller's to hand over.
struct SnapshotRequest {
    const Registers* previous = nullptr;
    bool withPlanes = false;
};
Snapshot takeSnapshot(const Machine& m, const SnapshotRequest& request);

}  // namespace pc
