// Display memory as the CPU sees it through the Graphics Controller: four
// 64 KB planes at one offset, and the four latches (plane p in bits 8p..8p+7)
// that every read loads and every write combines with; planar, or odd/even
// as text mode uses it. Chain-4 (SR 4 bit 3) and the odd/even page bit
// (Miscellaneous Output bit 5) are not modelled. The masks an access needs
// were expanded when their registers were written.
#include <cstdint>

#include "vga/vga.h"

namespace pc {

namespace {

enum class Function : uint8_t { replace, andLatch, orLatch, xorLatch };

uint8_t laneOf(uint32_t word, int plane) { return static_cast<uint8_t>(word >> (8 * plane)); }

uint8_t rotateRight(uint8_t value, uint8_t count) {
    count &= 7;
    return static_cast<uint8_t>(value >> count | value << ((8 - count) & 7));
}

uint32_t planesAt(const Vga& vga, uint16_t offset) {
    uint32_t planes = 0;
    for (int p = 0; p < 4; ++p) planes |= uint32_t{vga.planes[p][offset]} << (8 * p);
    return planes;
}

// GC 3 bits 3-4: the data against the latches.
uint32_t applyFunction(const GraphicsController& gc, uint32_t data, uint32_t latches) {
    const uint8_t function =
        (gc.dataRotate & GraphicsController::functionSelect) >> GraphicsController::functionShift;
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
    uint32_t data = 0;
    uint32_t mask = gc.bitMaskPlanes;
    switch (gc.graphicsMode & GraphicsController::writeMode) {
    case 0: data = (allPlanes(rotated) & gc.cpuPlanes) | gc.setResetEnabled; break;
    case 1: return latches;
    case 2: data = planeSelection(value); break;  // colour from CPU bits 0-3, no rotation
    case 3:
        data = gc.setResetPlanes;
        mask &= allPlanes(rotated);
        break;
    }
    return (applyFunction(gc, data, latches) & mask) | (latches & ~mask);
}

constexpr uint32_t evenPlanes = 0x00FF00FF, oddPlanes = 0xFF00FF00;

}  // namespace

int32_t vgaMemoryOffset(const Vga& vga, uint32_t physical) {
    switch ((vga.graphics.miscellaneous & GraphicsController::memoryMap) >> 2) {
    case 0: return static_cast<int32_t>((physical - 0xA0000) & 0xFFFF);
    case 1: return physical < 0xB0000 ? static_cast<int32_t>(physical - 0xA0000) : -1;
    case 2:
        return physical >= 0xB0000 && physical < 0xB8000 ? static_cast<int32_t>(physical - 0xB0000)
                                                         : -1;
    default: return physical >= 0xB8000 ? static_cast<int32_t>(physical - 0xB8000) : -1;
    }
}

uint8_t vgaReadMemory(Vga& vga, uint16_t offset) {
    const GraphicsController& gc = vga.graphics;
    const bool oddEven = gc.graphicsMode & GraphicsController::oddEvenReads;
    const uint16_t at = oddEven ? static_cast<uint16_t>(offset & ~1u) : offset;
    const uint32_t latches = vga.latches = planesAt(vga, at);
    if (!(gc.graphicsMode & GraphicsController::readMode1)) {
        const int plane = oddEven ? (gc.readMapSelect & 2) | (offset & 1) : gc.readMapSelect & 3;
        return laneOf(latches, plane);
    }
    // Read mode 1: a 1 for every pixel whose colour matches Color Compare in
    // all the planes that Color Don't Care includes.
    const uint32_t differ = (latches ^ gc.colorComparePlanes) & gc.colorDontCarePlanes;
    return static_cast<uint8_t>(
        ~(laneOf(differ, 0) | laneOf(differ, 1) | laneOf(differ, 2) | laneOf(differ, 3)));
}

uint32_t vgaWriteMemory(Vga& vga, uint16_t offset, uint8_t value) {
    const uint32_t result = writeResult(vga.graphics, vga.latches, value);
    // The Map Mask keeps the planes it leaves out as they are.
    uint32_t written = vga.sequencer.mapMaskPlanes;
    if (!(vga.sequencer.memoryMode & Sequencer::oddEvenDisabled)) {
        written &= offset & 1 ? oddPlanes : evenPlanes;
        offset = static_cast<uint16_t>(offset & ~1u);
    }
    const uint32_t before = planesAt(vga, offset);
    const uint32_t after = (result & written) | (before & ~written);
    for (int p = 0; p < 4; ++p) vga.planes[p][offset] = laneOf(after, p);
    return after ^ before;
}

}  // namespace pc
