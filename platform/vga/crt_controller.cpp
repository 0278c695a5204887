// The CRT controller, 0x3D4 index / 0x3D5 data (the colour addresses that
// Miscellaneous Output bit 0 = 1 selects; the adapter is wired as colour).
// Registers 0x00-0x18 are kept as written; the display's timing comes from
// the horizontal and vertical counts, the scan-out reads the start address,
// the cursor, the addressing mode, and the offset and the vertical counts
// that its counters run against.
#include "vga/vga_units.h"

namespace pc {

namespace {

using Entry = RegisterEntry<Crtc>;
using C = Crtc;
constexpr auto none = PictureChange::none, lines = PictureChange::lines;
constexpr auto timing = PictureChange::timing;

// Every bit is kept. The timing takes the horizontal total and display end,
// the vertical total, display end and retrace, and double scanning (with
// their overflow bits); the scan-out reads the start address (taken once a
// frame, at the start of the vertical retrace), the line width, the display
// end, the line compare, the scan lines per row, the preset row scan, the
// cursor and Mode Control's addressing. The blanking and the horizontal
// retrace shape no picture here.
constexpr std::array<Entry, cr::count> registers{{
    {&C::horizontalTotal, 0xFF, timing},
    {&C::horizontalDisplayEnd, 0xFF, timing},
    {&C::startHorizontalBlanking, 0xFF, none},
    {&C::endHorizontalBlanking, 0xFF, none},
    {&C::startHorizontalRetrace, 0xFF, none},
    {&C::endHorizontalRetrace, 0xFF, none},
    {&C::verticalTotal, 0xFF, timing},
    {&C::overflow, 0xFF, timing},
    {&C::presetRowScan, 0xFF, lines},
    {&C::maximumScanLine, 0xFF, timing},
    {&C::cursorStart, 0xFF, lines},
    {&C::cursorEnd, 0xFF, lines},
    {&C::startAddressHigh, 0xFF, PictureChange::latched},
    {&C::startAddressLow, 0xFF, PictureChange::latched},
    {&C::cursorLocationHigh, 0xFF, lines},
    {&C::cursorLocationLow, 0xFF, lines},
    {&C::verticalRetraceStart, 0xFF, timing},
    {&C::verticalRetraceEnd, 0xFF, timing},
    {&C::verticalDisplayEnd, 0xFF, timing},
    {&C::offset, 0xFF, lines},
    {&C::underlineLocation, 0xFF, none},
    {&C::startVerticalBlanking, 0xFF, none},
    {&C::endVerticalBlanking, 0xFF, none},
    {&C::modeControl, 0xFF, lines},
    {&C::lineCompare, 0xFF, lines},
}};

// Bit 8 or 9 of a vertical count, from its overflow bit.
uint16_t countBit(uint8_t reg, uint8_t bit, int position) {
    return (reg & bit) ? static_cast<uint16_t>(1 << position) : 0;
}

}  // namespace

PictureChange crtcOut(Crtc& c, uint16_t port, uint8_t value) {
    if (port == crtcIndexPort) {
        c.index = value;
        return none;
    }
    const Entry* e = entryAt(registers, c.index);
    if (!e) return none;
    // With CR 0x11 bit 7 set, registers 0-7 keep their bits, but for line
    // compare bit 8 in the overflow.
    uint8_t writable = e->implemented;
    if ((c.verticalRetraceEnd & Crtc::protectRegisters0To7) != 0 && c.index <= cr::overflow)
        writable = c.index == cr::overflow ? Crtc::lineCompare8 : 0x00;
    uint8_t& reg = c.*e->field;
    const uint8_t old = reg;
    reg = static_cast<uint8_t>((old & ~writable) | (value & writable));
    return reg != old ? e->reach : none;
}

uint8_t crtcIn(const Crtc& c, uint16_t port) {
    if (port == crtcIndexPort) return c.index;
    const Entry* e = entryAt(registers, c.index);
    return e ? c.*e->field : 0xFF;
}

uint16_t vgaStartAddress(const Vga& vga) {
    return static_cast<uint16_t>(vga.crtc.startAddressHigh << 8 | vga.crtc.startAddressLow);
}

uint16_t vgaLineBytes(const Vga& vga) { return static_cast<uint16_t>(2 * vga.crtc.offset); }

uint16_t vgaVerticalDisplayEnd(const Vga& vga) {
    const Crtc& c = vga.crtc;
    return static_cast<uint16_t>(c.verticalDisplayEnd |
                                 countBit(c.overflow, Crtc::verticalDisplayEnd8, 8) |
                                 countBit(c.overflow, Crtc::verticalDisplayEnd9, 9));
}

uint16_t vgaLineCompare(const Vga& vga) {
    const Crtc& c = vga.crtc;
    return static_cast<uint16_t>(c.lineCompare | countBit(c.overflow, Crtc::lineCompare8, 8) |
                                 countBit(c.maximumScanLine, Crtc::lineCompare9, 9));
}

uint16_t vgaScanLinesPerRow(const Vga& vga) {
    const Crtc& c = vga.crtc;
    const int scans = (c.maximumScanLine & Crtc::scanLinesPerRow) + 1;
    return static_cast<uint16_t>((c.maximumScanLine & Crtc::doubleScan) ? 2 * scans : scans);
}

}  // namespace pc
