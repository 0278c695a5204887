// The Graphics Controller, 0x3CE index / 0x3CF data: the registers of the
// CPU's path into display memory (see display_memory.cpp for their use).
// None of them reaches the picture of the planar mode.
#include "vga/vga_units.h"

namespace pc {

namespace {

using Entry = RegisterEntry<GraphicsController>;
using G = GraphicsController;
constexpr auto none = PictureChange::none;

// The plane registers have one bit per plane; Data Rotate has the count
// (bits 0-2) and the function (bits 3-4); Graphics Mode has no bit 2 and no bit 7.
constexpr std::array<Entry, gc::count> registers{{
    {&G::setReset, 0x0F, none},
    {&G::enableSetReset, 0x0F, none},
    {&G::colorCompare, 0x0F, none},
    {&G::dataRotate, G::rotateCount | G::functionSelect, none},
    {&G::readMapSelect, 0x03, none},
    {&G::graphicsMode, 0x7B, none},
    {&G::miscellaneous, 0x0F, none},
    {&G::colorDontCare, 0x0F, none},
    {&G::bitMask, 0xFF, none},
}};

void expandMasks(GraphicsController& g) {
    g.setResetPlanes = planeSelection(g.setReset);
    const uint32_t enabled = planeSelection(g.enableSetReset);
    g.cpuPlanes = ~enabled;
    g.setResetEnabled = g.setResetPlanes & enabled;
    g.bitMaskPlanes = allPlanes(g.bitMask);
    g.colorComparePlanes = planeSelection(g.colorCompare);
    g.colorDontCarePlanes = planeSelection(g.colorDontCare);
}

}  // namespace

PictureChange graphicsOut(GraphicsController& g, uint16_t port, uint8_t value) {
    if (port == graphicsIndexPort) {
        g.index = value;
        return none;
    }
    const Entry* e = entryAt(registers, g.index);
    if (e && storeRegister(g.*e->field, value, e->implemented)) expandMasks(g);
    return none;
}

uint8_t graphicsIn(const GraphicsController& g, uint16_t port) {
    if (port == graphicsIndexPort) return g.index;
    const Entry* e = entryAt(registers, g.index);
    return e ? g.*e->field : 0xFF;
}

}  // namespace pc
