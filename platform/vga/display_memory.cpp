// Display memory as the CPU sees it through the Graphics Controller: four
// 64 KB planes at one offset, and the four latches (plane p in bits 8p..8p+7)
// that every read loads and every write combines with. Planar addressing only:
// the odd/even and chain-4 modes of SR 4 and GC 5 bit 4 are not modelled.
#include <array>
#include <cstdint>

#include "vga.h"

namespace pc {

namespace {

enum class Function : uint8_t { replace, andLatch, orLatch, xorLatch };

// A byte in every plane's lane of a 32-bit plane word.
constexpr uint32_t allPlanes(uint8_t byte) { return byte * 0x01010101u; }

// A plane selection (bits 0-3) spread to 0xFF/0x00 in each plane's lane.
constexpr std::array<uint32_t, 16> planeMasks = [] {
    std::array<uint32_t, 16> masks{};
    for (int planes = 0; planes < 16; ++planes)
        for (int p = 0; p < 4; ++p)
            if (planes & (1 << p)) masks[planes] |= 0xFFu << (8 * p);
    return masks;
}();

uint32_t planeMask(uint8_t planes) { return planeMasks[planes & 0x0F]; }

uint8_t laneOf(uint32_t word, int plane) { return static_cast<uint8_t>(word >> (8 * plane)); }

uint8_t rotateRight(uint8_t value, uint8_t count) {
    count &= 7;
    return static_cast<uint8_t>(value >> count | value << ((8 - count) & 7));
}

uint32_t loadLatches(Vga& vga, uint16_t offset) {
    uint32_t latches = 0;
    for (int p = 0; p < 4; ++p) latches |= uint32_t{vga.planes[p][offset]} << (8 * p);
    vga.latches = latches;
    return latches;
}

// GC 3 bits 3-4: the data against the latches.
uint32_t applyFunction(const GraphicsController& gc, uint32_t data, uint32_t latches) {
    const uint8_t function = (gc.dataRotate & GraphicsController::functionSelect) >>
                             GraphicsController::functionShift;
    switch (static_cast<Function>(function)) {
    case Function::andLatch: return data & latches;
    case Function::orLatch: return data | latches;
    case Function::xorLatch: return data ^ latches;
    case Function::replace: break;
    }
    return data;
}

// The four plane bytes a write produces before the Map Mask picks the planes.
uint32_t writeResult(const GraphicsController& gc, uint32_t latches, uint8_t value) {
    const uint8_t rotated = rotateRight(value, gc.dataRotate & GraphicsController::rotateCount);
    const uint32_t setReset = planeMask(gc.setReset);
    uint32_t data = 0;
    uint8_t bitMask = gc.bitMask;
    switch (gc.graphicsMode & GraphicsController::writeMode) {
    case 0: {
        const uint32_t enable = planeMask(gc.enableSetReset);
        data = (allPlanes(rotated) & ~enable) | (setReset & enable);
        break;
    }
    case 1: return latches;
    case 2: data = planeMask(value); break;  // colour from CPU bits 0-3, no rotation
    case 3:
        data = setReset;
        bitMask &= rotated;
        break;
    }
    const uint32_t mask = allPlanes(bitMask);
    return (applyFunction(gc, data, latches) & mask) | (latches & ~mask);
}

}  // namespace

uint8_t vgaReadMemory(Vga& vga, uint16_t offset) {
    const uint32_t latches = loadLatches(vga, offset);
    const GraphicsController& gc = vga.graphics;
    if (!(gc.graphicsMode & GraphicsController::readMode1)) return laneOf(latches, gc.readMapSelect & 3);
    // Read mode 1: a 1 for every pixel whose colour matches Color Compare in
    // all the planes that Color Don't Care includes.
    const uint32_t differ = (latches ^ planeMask(gc.colorCompare)) & planeMask(gc.colorDontCare);
    return static_cast<uint8_t>(
        ~(laneOf(differ, 0) | laneOf(differ, 1) | laneOf(differ, 2) | laneOf(differ, 3)));
}

bool vgaWriteMemory(Vga& vga, uint16_t offset, uint8_t value) {
    const uint32_t result = writeResult(vga.graphics, vga.latches, value);
    // The Map Mask keeps the planes it leaves out as they are.
    const uint32_t written = planeMask(vga.sequencer.mapMask);
    uint32_t before = 0;
    for (int p = 0; p < 4; ++p) before |= uint32_t{vga.planes[p][offset]} << (8 * p);
    const uint32_t after = (result & written) | (before & ~written);
    for (int p = 0; p < 4; ++p) vga.planes[p][offset] = laneOf(after, p);
    return after != before;
}

}  // namespace pc
