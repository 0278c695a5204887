// The Graphics Controller, 0x3CE index / 0x3CF data: the registers of the
// CPU's path into display memory (see vga_memory.cpp for their use).
#include "vga_units.h"

namespace pc {

namespace {

constexpr uint8_t gcSetReset = 0x00;
constexpr uint8_t gcEnableSetReset = 0x01;
constexpr uint8_t gcColorCompare = 0x02;
constexpr uint8_t gcDataRotate = 0x03;
constexpr uint8_t gcReadMapSelect = 0x04;
constexpr uint8_t gcGraphicsMode = 0x05;
constexpr uint8_t gcMiscellaneous = 0x06;
constexpr uint8_t gcColorDontCare = 0x07;
constexpr uint8_t gcBitMask = 0x08;

// Register `index`, or null for an index the Graphics Controller does not decode.
template <class Unit>
auto registerAt(Unit& gc, uint8_t index) -> decltype(&gc.setReset) {
    switch (index) {
    case gcSetReset: return &gc.setReset;
    case gcEnableSetReset: return &gc.enableSetReset;
    case gcColorCompare: return &gc.colorCompare;
    case gcDataRotate: return &gc.dataRotate;
    case gcReadMapSelect: return &gc.readMapSelect;
    case gcGraphicsMode: return &gc.graphicsMode;
    case gcMiscellaneous: return &gc.miscellaneous;
    case gcColorDontCare: return &gc.colorDontCare;
    case gcBitMask: return &gc.bitMask;
    default: return nullptr;
    }
}

// The bits each register implements; the others read back as 0. The plane
// registers have one bit per plane; Data Rotate has the count (bits 0-2) and
// the function (bits 3-4); Graphics Mode has no bit 2 and no bit 7.
uint8_t implementedBits(uint8_t index) {
    switch (index) {
    case gcSetReset:
    case gcEnableSetReset:
    case gcColorCompare:
    case gcMiscellaneous:
    case gcColorDontCare: return 0x0F;
    case gcDataRotate: return 0x1F;
    case gcReadMapSelect: return 0x03;
    case gcGraphicsMode: return 0x7B;
    case gcBitMask: return 0xFF;
    default: return 0x00;
    }
}

}  // namespace

void graphicsOut(GraphicsController& gc, uint16_t port, uint8_t value) {
    if (port == graphicsIndexPort) {
        gc.index = value;
        return;
    }
    if (uint8_t* reg = registerAt(gc, gc.index)) *reg = value & implementedBits(gc.index);
}

uint8_t graphicsIn(const GraphicsController& gc, uint16_t port) {
    if (port == graphicsIndexPort) return gc.index;
    const uint8_t* reg = registerAt(gc, gc.index);
    return reg ? *reg : 0xFF;
}

}  // namespace pc
