// The Attribute Controller at 0x3C0. Index and data share the port; a
// flip-flop tells them apart and a read of Input Status 1 (0x3DA) sets it back
// to "index". Index bit 5, Palette Address Source, hands the palette to the
// display (1) or to the CPU (0, the picture shows the overscan colour).
#include "vga_units.h"

namespace pc {

namespace {

constexpr uint8_t arIndexBits = 0x3F;  // bits 0-4 register, bit 5 palette address source
constexpr uint8_t arRegisterBits = 0x1F;
constexpr uint8_t arPaletteCount = 0x10;
constexpr uint8_t arModeControl = 0x10;
constexpr uint8_t arOverscanColor = 0x11;
constexpr uint8_t arColorPlaneEnable = 0x12;
constexpr uint8_t arHorizontalPixelPanning = 0x13;
constexpr uint8_t arColorSelect = 0x14;

// Register `index` (0x00-0x14), or null above.
template <class Unit>
auto registerAt(Unit& ar, uint8_t index) -> decltype(&ar.modeControl) {
    if (index < arPaletteCount) return &ar.palette[index];
    switch (index) {
    case arModeControl: return &ar.modeControl;
    case arOverscanColor: return &ar.overscanColor;
    case arColorPlaneEnable: return &ar.colorPlaneEnable;
    case arHorizontalPixelPanning: return &ar.horizontalPixelPanning;
    case arColorSelect: return &ar.colorSelect;
    default: return nullptr;
    }
}

// Palette registers are 6 bits wide, Mode Control has no bit 4, Color Plane
// Enable bits 4-5 are the video status mux, panning and colour select 4 bits.
uint8_t implementedBits(uint8_t index) {
    if (index < arPaletteCount) return 0x3F;
    switch (index) {
    case arModeControl: return 0xEF;
    case arOverscanColor: return 0xFF;
    case arColorPlaneEnable: return 0x3F;
    case arHorizontalPixelPanning:
    case arColorSelect: return 0x0F;
    default: return 0x00;
    }
}

}  // namespace

void attributeOut(AttributeController& ar, uint8_t value) {
    if (!ar.dataNext) {
        ar.index = value & arIndexBits;
    } else {
        const uint8_t index = ar.index & arRegisterBits;
        if (uint8_t* reg = registerAt(ar, index)) *reg = value & implementedBits(index);
    }
    ar.dataNext = !ar.dataNext;
}

uint8_t attributeIn(const AttributeController& ar, uint16_t port) {
    if (port == attributeAddressDataPort) return ar.index;
    const uint8_t* reg = registerAt(ar, ar.index & arRegisterBits);
    return reg ? *reg : 0x00;
}

void attributeResetFlipFlop(AttributeController& ar) { ar.dataNext = false; }

}  // namespace pc
