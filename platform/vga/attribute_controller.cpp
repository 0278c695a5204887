// The Attribute Controller at 0x3C0. Index and data share the port; a
// flip-flop tells them apart and a read of Input Status 1 (0x3DA) sets it back
// to "index". Index bit 5, Palette Address Source, hands the palette to the
// display (1) or to the CPU (0, the picture shows the overscan colour). Every
// register and that bit reach the picture.
#include "vga/vga_units.h"

namespace pc {

namespace {

using Entry = RegisterEntry<AttributeController>;
using A = AttributeController;
constexpr auto lines = PictureChange::lines;

constexpr uint8_t indexBits = A::registerBits | A::paletteAddressSource;

// The palette registers 0x00-0x0F are one array of the record: their entries
// name no field. They are 6 bits wide, Mode Control has no bit 4, Color Plane
// Enable bits 4-5 are the video status mux, panning and colour select 4 bits;
// the panning is taken once a frame, after the vertical retrace.
constexpr Entry paletteEntry{nullptr, 0x3F, lines};
// clang-format off
constexpr std::array<Entry, ar::count> registers{{
    paletteEntry, paletteEntry, paletteEntry, paletteEntry,
    paletteEntry, paletteEntry, paletteEntry, paletteEntry,
    paletteEntry, paletteEntry, paletteEntry, paletteEntry,
    paletteEntry, paletteEntry, paletteEntry, paletteEntry,
    {&A::modeControl, 0xEF, lines},
    {&A::overscanColor, 0xFF, lines},
    {&A::colorPlaneEnable, 0x3F, lines},
    {&A::horizontalPixelPanning, 0x0F, PictureChange::latched},
    {&A::colorSelect, 0x0F, lines},
}};
// clang-format on

template <class Unit>
auto registerOf(Unit& a, const Entry& e, uint8_t index) -> decltype(&a.modeControl) {
    return e.field ? &(a.*e.field) : &a.palette[index];
}

}  // namespace

PictureChange attributeOut(AttributeController& a, uint8_t value) {
    PictureChange change = PictureChange::none;
    if (!a.dataNext) {
        // Of the index, only the palette address source reaches the picture.
        const uint8_t source = a.index & A::paletteAddressSource;
        a.index = value & indexBits;
        if ((a.index & A::paletteAddressSource) != source) change = lines;
    } else {
        const uint8_t index = a.index & A::registerBits;
        const Entry* e = entryAt(registers, index);
        if (e && storeRegister(*registerOf(a, *e, index), value, e->implemented)) change = e->reach;
    }
    a.dataNext = !a.dataNext;
    return change;
}

uint8_t attributeIn(const AttributeController& a, uint16_t port) {
    if (port == attributeAddressDataPort) return a.index;
    const uint8_t index = a.index & A::registerBits;
    const Entry* e = entryAt(registers, index);
    return e ? *registerOf(a, *e, index) : 0x00;
}

void attributeResetFlipFlop(AttributeController& a) { a.dataNext = false; }

}  // namespace pc
